// The real clock: the counter follows CLOCK_MONOTONIC, scaled to the
// machine's counter frequency, and modelled durations are waited out.

#include "sim/Clock.h"

#include <chrono>
#include <thread>

namespace sim {
namespace {

class RealClock final : public Clock {
public:
    explicit RealClock(std::int64_t frequency)
        : frequency_(frequency), start_(std::chrono::steady_clock::now()) {}

    std::int64_t frequency() const override { return frequency_; }

    std::int64_t readCounter() override {
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now() - start_)
                            .count();
        // Whole seconds and the rest apart: both products fit in 64 bits at
        // any frequency up to 10^9, and the divisions by a constant are cheap
        // (the benchmark's poll loop reads the counter millions of times).
        constexpr std::int64_t kNs = 1'000'000'000;
        return ns / kNs * frequency_ + ns % kNs * frequency_ / kNs;
    }

    void sleep(double seconds) override {
        if (seconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        else
            std::this_thread::yield();
    }

    // A simulated device must keep its timing to well under a millisecond,
    // which a plain sleep does not promise: sleep for most of the duration and
    // spin for the rest.
    void spend(double seconds) override {
        if (seconds <= 0) return;
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                               std::chrono::duration<double>(seconds));
        constexpr auto kSpinMargin = std::chrono::microseconds(1500);
        if (seconds > 0.002) std::this_thread::sleep_until(until - kSpinMargin);
        while (std::chrono::steady_clock::now() < until) {
        }
    }

    double now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    bool isVirtual() const override { return false; }

private:
    std::int64_t frequency_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

std::unique_ptr<Clock> makeRealClock(std::int64_t frequency) {
    return std::make_unique<RealClock>(frequency);
}

}  // namespace sim
