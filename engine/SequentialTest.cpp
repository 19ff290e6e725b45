// The sequential read test: 2 MB read straight on from a start block in four
// timed rounds of 512 KB; the second-highest round speed counts.

#include "bench.h"

#include "EngineCalls.h"

namespace bench {
namespace {

struct SequentialShape {
    const char* status;
    int blocksPerRead;
    int readsPerRound;
    int progressEvery;
    int readsInAll;
};

constexpr SequentialShape kRead16k{"Current Test: Read 16k", 8, 32, 16, 128};
constexpr SequentialShape kRead2k{"Current Test: Read 2k", 1, 256, 128, 1024};
// Every round reads 512 KB whatever the read size.
constexpr double kRoundKB = 512.0;

double Sequential(win::DWORD startBlock, const SequentialShape& shape) {
    detail::BeginTest(shape.status);
    ReadAt(startBlock);
    for (int i = 0; i < 4; ++i) ReadNext(shape.blocksPerRead);

    std::array<double, 4> speeds{};
    std::int64_t t0 = detail::Counter();
    int count = 0;
    for (auto& speed : speeds) {
        for (int j = 1; j <= shape.readsPerRound; ++j) {
            ++count;
            // Progress reporting happens inside the round and its time counts
            // in it, as the rounds follow one another without a gap.
            if (j % shape.progressEvery == 0 &&
                detail::ProgressPoint(static_cast<double>(count) / shape.readsInAll))
                break;
            ReadNext(shape.blocksPerRead);
        }
        const std::int64_t t1 = detail::Counter();
        speed = RoundSpeed(t1 - t0);
        t0 = t1;
    }
    return SecondHighest(speeds);
}

}  // namespace

double RoundSpeed(std::int64_t roundTicks) {
    return kRoundKB / (static_cast<double>(roundTicks) / static_cast<double>(TimerFrequency));
}

double TestRead16k(win::DWORD startBlock) { return Sequential(startBlock, kRead16k); }
double TestRead2k(win::DWORD startBlock) { return Sequential(startBlock, kRead2k); }

}  // namespace bench
