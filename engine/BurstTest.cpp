// The interface burst test: the drive reads a few blocks at a place, fills
// its buffer during a pause, and the read that follows comes from the buffer.
// The best of sixteen tries counts.

#include "bench.h"

#include "EngineCalls.h"

namespace bench {
namespace {

// The best time starts here, which presumes a counter of about a megahertz.
constexpr std::int64_t kInitialBestTicks = 1'000'000;
// Reported when the counter is too coarse to see the read.
constexpr double kCounterTooCoarse = 9999.0;
constexpr double kPauseMs = 250.0;

}  // namespace

double BurstSpeed(std::int64_t bestTicks, int n) {
    // Ticks per block of the best try; blocks per second times 2 KB.
    const double perBlock = static_cast<double>(bestTicks) / n;
    if (perBlock > 0) return static_cast<double>(TimerFrequency) / perBlock * 2.0;
    return kCounterTooCoarse;
}

std::string BurstStatusText(int n) { return "Current Test: " + std::to_string(2 * n) + "k Burst"; }

double TestBurst(int n) {
    detail::BeginTest(BurstStatusText(n));
    std::int64_t best = kInitialBestTicks;
    for (int i = 1; i <= 16; ++i) {
        if (detail::ProgressPoint(i / 16.0)) break;
        ReadAt(50'000 + 1'190 * static_cast<win::DWORD>(i));
        ReadNext(1);
        ReadNext(1);
        BusyWait(kPauseMs);
        const std::int64_t t0 = detail::Counter();
        ReadNext(n);
        const std::int64_t t1 = detail::Counter();
        if (t1 - t0 < best) best = t1 - t0;
    }
    return BurstSpeed(best, n);
}

}  // namespace bench
