// The virtual clock: time is a count of picoseconds that moves only when
// something spends it. Integer picoseconds keep long runs exact and make
// every run produce the same counter readings.

#include "sim/Clock.h"

#include <cmath>

namespace sim {
namespace {

// 128-bit intermediate products; __extension__ keeps -Wpedantic quiet about them.
__extension__ typedef __int128 Int128;

constexpr double kPicosPerSecond = 1e12;

std::int64_t toPicos(double seconds) {
    return seconds > 0 ? std::llround(seconds * kPicosPerSecond) : 0;
}

class VirtualClock final : public Clock {
public:
    VirtualClock(std::int64_t frequency, double pollCostSeconds)
        : frequency_(frequency), pollCostPicos_(toPicos(pollCostSeconds)) {}

    std::int64_t frequency() const override { return frequency_; }

    std::int64_t readCounter() override {
        picos_ += pollCostPicos_;
        return static_cast<std::int64_t>(static_cast<Int128>(picos_) * frequency_ /
                                         static_cast<Int128>(1'000'000'000'000));
    }

    void sleep(double seconds) override { picos_ += toPicos(seconds); }
    void spend(double seconds) override { picos_ += toPicos(seconds); }
    double now() const override { return static_cast<double>(picos_) / kPicosPerSecond; }
    bool isVirtual() const override { return true; }
    double pollCost() const override {
        return static_cast<double>(pollCostPicos_) / kPicosPerSecond;
    }

private:
    std::int64_t frequency_;
    std::int64_t pollCostPicos_;
    std::int64_t picos_ = 0;
};

}  // namespace

std::unique_ptr<Clock> makeVirtualClock(std::int64_t frequency, double pollCostSeconds) {
    return std::make_unique<VirtualClock>(frequency, pollCostSeconds);
}

}  // namespace sim
