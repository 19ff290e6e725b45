// The access time tests: the overhead of a read without seek, 200 reads at
// pseudo-random places and 64 reads alternating between the ends of the test
// file. Both access times are given with the overhead subtracted.

#include "bench.h"

#include "EngineCalls.h"

namespace bench {
namespace {

// The generator of the random positions: s = s x 134,775,813 + 1 modulo 2^32.
constexpr std::uint32_t kRandomSeed = 349'862'688u;
constexpr std::uint32_t kRandomFactor = 134'775'813u;
constexpr double kTwoTo32 = 4294967296.0;
// Positions lie among the first 270,000 blocks.
constexpr double kRandomSpan = 270'000.0;
constexpr int kRandomReads = 200;
// The full stroke goes between block 32 x i and 320,000 + 32 x i.
constexpr win::DWORD kFarEnd = 320'000;

double TicksToMs(std::int64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(TimerFrequency) * 1000.0;
}

}  // namespace

double OverheadMs(std::int64_t totalTicks) { return TicksToMs(totalTicks) / 8.0; }

double AccessTimeMs(std::int64_t ticks, int reads) { return TicksToMs(ticks) / reads - osOverhead; }

std::vector<win::DWORD> RandomPositions() {
    std::vector<win::DWORD> positions;
    positions.reserve(kRandomReads);
    std::uint32_t s = kRandomSeed;
    for (int n = 0; n < kRandomReads; ++n) {
        s = s * kRandomFactor + 1u;
        positions.push_back(static_cast<win::DWORD>(s / kTwoTo32 * kRandomSpan));
    }
    return positions;
}

double TestOsOverhead() {
    detail::BeginTest("Current Test: Seek Overhead");
    ReadAt(1);
    std::int64_t total = 0;
    for (int i = 1; i <= 8; ++i) {
        if (detail::ProgressPoint(i / 8.0)) break;
        const win::DWORD a = static_cast<win::DWORD>(i) * 1234;
        // Move the head away and back, untimed; then time the very next block.
        ReadAt(a + 130'000);
        ReadAt(a + 25'000);
        const std::int64_t t0 = detail::Counter();
        ReadAt(a + 25'001);
        const std::int64_t t1 = detail::Counter();
        total += t1 - t0;
    }
    return OverheadMs(total);
}

double TestRandomAccess() {
    const std::vector<win::DWORD> positions = RandomPositions();
    detail::BeginTest("Current Test: Random Seek");
    ReadAt(1);
    const std::int64_t t0 = detail::Counter();
    for (int n = 1; n <= kRandomReads; ++n) {
        if (n % 10 == 0 && detail::ProgressPoint(static_cast<double>(n) / kRandomReads)) break;
        ReadAt(positions[static_cast<std::size_t>(n - 1)]);
    }
    const std::int64_t t1 = detail::Counter();
    return AccessTimeMs(t1 - t0, kRandomReads);
}

double TestFullStroke() {
    detail::BeginTest("Current Test: Full Stroke Seek");
    ReadAt(1);
    const std::int64_t t0 = detail::Counter();
    for (win::DWORD i = 1; i <= 32; ++i) {
        if (detail::ProgressPoint(i / 32.0)) break;
        ReadAt(kFarEnd + 32 * i);
        ReadAt(32 * i);
    }
    const std::int64_t t1 = detail::Counter();
    return AccessTimeMs(t1 - t0, 64);
}

}  // namespace bench
