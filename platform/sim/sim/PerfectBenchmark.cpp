/*
 * Plays the benchmark's tests on a private OpticalDrive driven by a virtual clock, so every figure
 * comes from modelled time alone. Every read goes through readAt() or readNext(), which move
 * position_, a byte offset in the test file. stopwatch() reads the counter, paying the poll cost,
 * and returns the clock's time. The tests share the drive, its clock and position_, so each one
 * starts from the state the previous one left. all() runs them in a fixed order, with overhead()
 * before randomAccess() and fullStroke(), which subtract its result.
 */
#include "sim/PerfectBenchmark.h"

#include "win/Rounding.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>

namespace sim {
namespace {

constexpr const char* kTestFile = "\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT";
// Where a disc without the test file would have it, so that a drive holding
// some other disc can still state its figures.
constexpr std::uint32_t kDefaultFirstBlock = 24;
constexpr std::uint32_t kDefaultBlocks = 330000;

// Takes the array by value and sorts it descending: {3, 5, 4, 1} gives 4, so the single best round
// is dropped.
double secondHighest(std::array<double, 4> v) {
    std::sort(v.begin(), v.end(), std::greater<>());
    return v[1];
}

}  // namespace

PerfectBenchmark::PerfectBenchmark(const DriveModel& model, std::shared_ptr<const Disc> disc,
                                   std::int64_t counterFrequency, double pollCostSeconds)
    : clock_(makeVirtualClock(counterFrequency, pollCostSeconds)),
      drive_(model, *clock_, disc) {
    // Without a disc, or when lookup finds nothing, the file is assumed at fixed blocks so the
    // tests still run.
    std::optional<DiscEntry> entry = disc ? disc->lookup(kTestFile) : std::nullopt;
    if (entry) {
        file_ = *entry;
    } else {
        file_.firstBlock = kDefaultFirstBlock;
        file_.size = std::uint64_t{kDefaultBlocks} * kBlockSize;
    }
}

void PerfectBenchmark::readAt(std::uint32_t block) {
    position_ = std::uint64_t{block} * kBlockSize;
    readNext(1);
}

void PerfectBenchmark::readNext(std::uint32_t blocks) {
    // The buffer holds 16 blocks; the callers here ask for 8 or fewer.
    std::array<std::byte, 16 * kBlockSize> buffer;
    const auto r = drive_.read(file_, position_, std::span(buffer).first(blocks * kBlockSize));
    // A read error or the end of the file delivers 0 bytes, and then the position stays where it
    // was.
    position_ += r.bytes;
}

double PerfectBenchmark::stopwatch() {
    clock_->readCounter();
    return clock_->now();
}

double PerfectBenchmark::sequential(std::uint32_t startBlock, std::uint32_t blocksPerRead,
                                    int readsPerRound) {
    readAt(startBlock);
    // Four untimed reads let the stream settle before the rounds are measured.
    for (int i = 0; i < 4; ++i) readNext(blocksPerRead);
    std::array<double, 4> speeds{};
    double t0 = stopwatch();
    for (auto& speed : speeds) {
        for (int j = 0; j < readsPerRound; ++j) readNext(blocksPerRead);
        const double t1 = stopwatch();
        // Each round moves 512 KB: 8 blocks × 32 reads × 2 KB, or 1 block × 256 reads × 2 KB.
        speed = 512.0 / (t1 - t0);
        t0 = t1;
    }
    return secondHighest(speeds);
}

double PerfectBenchmark::overhead() {
    readAt(1);
    double total = 0;
    for (std::uint32_t i = 1; i <= 8; ++i) {
        const std::uint32_t a = i * 1234;
        // Jumps far away and back, so that the timed read of the very next block shows the cost of
        // a command without a seek. For i = 1 these are blocks 131234, 26234 and then 26235.
        readAt(a + 130000);
        readAt(a + 25000);
        const double t0 = stopwatch();
        readAt(a + 25001);
        total += stopwatch() - t0;
    }
    return total * 1000.0 / 8.0;
}

std::vector<std::uint32_t> PerfectBenchmark::randomPositions() {
    std::vector<std::uint32_t> out;
    std::uint32_t s = 349862688u;
    for (int n = 0; n < 200; ++n) {
        s = s * 134775813u + 1u;
        // A 32-bit linear congruential step that wraps at 2^32; s / 2^32 lies in [0, 1), so the
        // block lies in 0..269999.
        out.push_back(static_cast<std::uint32_t>(s / 4294967296.0 * 270000.0));
    }
    return out;
}

double PerfectBenchmark::randomAccess(double overheadMs) {
    const auto positions = randomPositions();
    readAt(1);
    const double t0 = stopwatch();
    for (auto p : positions) readAt(p);
    return (stopwatch() - t0) * 1000.0 / 200.0 - overheadMs;
}

double PerfectBenchmark::fullStroke(double overheadMs) {
    readAt(1);
    const double t0 = stopwatch();
    for (std::uint32_t i = 1; i <= 32; ++i) {
        // Alternates between blocks near 320000 and near the start, giving 64 long seeks; the mean
        // over 64 is taken below.
        readAt(320000 + 32 * i);
        readAt(32 * i);
    }
    return (stopwatch() - t0) * 1000.0 / 64.0 - overheadMs;
}

double PerfectBenchmark::burst(std::uint32_t n) {
    double best = std::numeric_limits<double>::infinity();
    for (std::uint32_t i = 1; i <= 16; ++i) {
        readAt(50000 + 1190 * i);
        readNext(1);
        readNext(1);
        // A quarter second of idling lets the read-ahead fill the buffer, so the timed read is
        // served from it.
        clock_->spend(0.250);
        const double t0 = stopwatch();
        readNext(n);
        best = std::min(best, stopwatch() - t0);
    }
    // 2 KB a block: with n = 8 and a best time of 0.01 s this gives 1600 KB/s.
    return 2.0 * n / best;
}

double PerfectBenchmark::cpuShare(std::uint32_t startBlock, int blocksPerSecond) {
    constexpr std::uint32_t kBlocksPerRead = 8;
    // One slot is the time n blocks take at the paced rate plus 1 ms. At 300 blocks/s it is 8 ×
    // 3.333 + 1 = 27.67 ms, and round(1250 / 27.67) = 45 reads.
    const double slotMs = kBlocksPerRead * (1000.0 / blocksPerSecond) + 1.0;
    const auto reads = win::RoundHalfEven(1250.0 / slotMs);
    const double slot = slotMs / 1000.0;
    readAt(startBlock);
    clock_->spend(1.5);
    // The share of a round the poll loop loses is one minus the share it
    // polls; the benchmark keeps the round with the second-most polls.
    std::array<double, 4> idleShare{};
    for (auto& share : idleShare) {
        const double t0 = stopwatch();
        double idle = 0;
        double deadline = slot;
        for (std::int64_t k = 0; k < reads; ++k) {
            readNext(kBlocksPerRead);
            const double afterRead = stopwatch();  // every slot polls at least once
            const double until = std::max(afterRead, t0 + deadline);
            // Idle time is the wait up to the slot deadline plus the cost of the counter reading
            // itself; a read that overran its slot waits nothing.
            idle += until - afterRead + clock_->pollCost();
            clock_->spend(until - afterRead);
            deadline += slot;
        }
        share = idle / (reads * slot);
    }
    // The result is floored at 1 percent.
    return std::max(1.0, (1.0 - secondHighest(idleShare)) * 100.0);
}

ExpectedFigures PerfectBenchmark::all() {
    ExpectedFigures f{};
    for (int i = 0; i < 9; ++i) {
        // Nine start blocks 40250 apart, from 0 to 322000.
        f.read16k[i] = sequential(static_cast<std::uint32_t>(i) * 40250, 8, 32);
        f.read2k[i] = sequential(static_cast<std::uint32_t>(i) * 40250, 1, 256);
    }
    const double ovh = overhead();
    f.randomAccessMs = randomAccess(ovh);
    f.fullStrokeMs = fullStroke(ovh);
    f.burst2k = burst(1);
    f.burst8k = burst(4);
    f.burst16k = burst(8);
    f.cpu4x = cpuShare(283000, 300);
    f.cpu8x = cpuShare(286000, 600);
    f.cpu12x = cpuShare(290000, 900);
    return f;
}

}  // namespace sim
