#pragma once
// The benchmark's access patterns played on a twin of a simulated drive, with
// a flawless stopwatch: nothing happens between the reads but the counter
// readings that the benchmark takes itself (which cost the clock's poll cost,
// as they do in the real program). What it measures is the figure a perfect
// implementation of the benchmark reports on the drive.

#include "sim/Clock.h"
#include "sim/Disc.h"
#include "sim/DriveModel.h"
#include "sim/OpticalDrive.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace sim {

class PerfectBenchmark {
public:
    PerfectBenchmark(const DriveModel& model, std::shared_ptr<const Disc> disc,
                     std::int64_t counterFrequency, double pollCostSeconds);

    // KB/s of the sequential test from a start block: blocks per read and reads
    // per round as the 16 KB (8, 32) and 2 KB (1, 256) tests use them.
    double sequential(std::uint32_t startBlock, std::uint32_t blocksPerRead, int readsPerRound);
    // Milliseconds of a one-block read following the block just read.
    double overhead();
    // Milliseconds per access, overhead subtracted.
    double randomAccess(double overheadMs);
    double fullStroke(double overheadMs);
    // KB/s of the best of sixteen reads of n blocks served from the buffer.
    double burst(std::uint32_t n);
    // Percent of a round spent inside paced 16 KB reads (at least 1).
    double cpuShare(std::uint32_t startBlock, int blocksPerSecond);

    // The 200 block numbers of the benchmark's random access test.
    static std::vector<std::uint32_t> randomPositions();

    // Everything at once, as OpticalDrive::expected() states it.
    ExpectedFigures all();

private:
    void readAt(std::uint32_t block);
    void readNext(std::uint32_t blocks);
    double stopwatch();  // one counter reading: seconds on the twin's clock

    std::unique_ptr<Clock> clock_;
    OpticalDrive drive_;
    DiscEntry file_;
    std::uint64_t position_ = 0;
};

}  // namespace sim
