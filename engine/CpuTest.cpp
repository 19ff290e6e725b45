// The processor utilization test: a loop that only polls the counter runs on
// a fixed schedule; the polls it loses while 16 KB reads are issued at a
// steady pace, against the same loop without reads, are the share of the
// processor the reads cost.

#include "bench.h"

#include "EngineCalls.h"
#include "win/Rounding.h"

namespace bench {
namespace {

constexpr double kRoundMs = 1250.0;
constexpr double kSettleMs = 1500.0;

}  // namespace

double CpuCalibration(const std::array<double, 4>& counts, int readsPerRound, double slotMs) {
    const auto polls = static_cast<double>(win::RoundHalfEven(SecondHighest(counts)));
    return polls / (readsPerRound * slotMs);
}

double CpuUtilization(const std::array<double, 4>& counts, int readsPerRound, double slotMs) {
    const auto polls = static_cast<double>(win::RoundHalfEven(SecondHighest(counts)));
    // The polls an idle processor would make in a round.
    const auto idle = static_cast<double>(win::RoundHalfEven(readsPerRound * slotMs * cpuBaseline));
    double utilization = polls < idle ? (idle - polls) / idle * 100.0 : 1.0;
    if (utilization < 1.0) utilization = 1.0;
    return utilization;
}

std::string CpuStatusText(int blocksPerSecond, bool calibrate) {
    if (calibrate) return "Current Test: CPU Spindrel";
    return "Current Test: CPU Test " + std::to_string(2 * blocksPerSecond) + "kps";
}

double CpuSlotMs(int blocksPerRead, int blocksPerSecond) {
    return blocksPerRead * (1000.0 / blocksPerSecond) + 1.0;
}

int CpuReadsPerRound(double slotMs) {
    return static_cast<int>(win::RoundHalfEven(kRoundMs / slotMs));
}

double TestCpu(win::DWORD startBlock, int blocksPerRead, int blocksPerSecond, bool calibrate) {
    detail::BeginTest(CpuStatusText(blocksPerSecond, calibrate));
    ReadAt(startBlock);
    const double slot = CpuSlotMs(blocksPerRead, blocksPerSecond);
    const int reads = CpuReadsPerRound(slot);
    BusyWait(kSettleMs);
    // The calibration runs the identical schedule without reading.
    if (calibrate) blocksPerRead = 0;

    std::array<double, 4> counts{};
    for (int r = 1; r <= 4; ++r) {
        if (detail::ProgressPoint(r / 4.0)) break;
        std::int64_t polls = 0;
        double deadline = slot;
        const std::int64_t t0 = detail::Counter();
        for (int k = 0; k < reads; ++k) {
            if (blocksPerRead != 0) ReadNext(blocksPerRead);
            // The measuring stick: one reading, one increment, one comparison.
            // The deadlines run on from t0, so an overrunning read shortens
            // the following slots instead of shifting the schedule.
            std::int64_t t;
            do {
                t = detail::Counter();
                ++polls;
            } while (static_cast<double>(t - t0) / TicksPerMs < deadline);
            deadline += slot;
        }
        counts[static_cast<std::size_t>(r - 1)] = static_cast<double>(polls);
    }

    return calibrate ? CpuCalibration(counts, reads, slot) : CpuUtilization(counts, reads, slot);
}

}  // namespace bench
