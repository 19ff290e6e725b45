// The engine's figures from given counts and tick totals.

#include "bench.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Fixes the timer at 1,193,180 ticks per second (1,193.18 per ms) and clears the engine's globals
// before and after each test, since the functions read this shared state.
class EngineArithmetic : public ::testing::Test {
protected:
    void SetUp() override {
        bench::ResetEngineState();
        bench::TimerFrequency = 1'193'180;
        bench::TicksPerMs = 1193.18;
    }
    // TearDown undoes values a test sets, such as osOverhead and cpuBaseline, so they cannot leak
    // into the next test.
    void TearDown() override { bench::ResetEngineState(); }
};

TEST_F(EngineArithmetic, SecondHighestDropsOneOutlierAtEachEnd) {
    struct Row {
        std::array<double, 4> rounds;
        double expected;
    };
    // Sorting the four rounds and taking the second from the top drops the best one: {500, 400,
    // 450, 450} sorts to 400, 450, 450, 500 and gives 450; {−1, 0, 3, 2} gives 2.
    const Row rows[] = {
        {{500, 400, 450, 450}, 450}, {{300, 300, 300, 300}, 300}, {{600, 640, 580, 610}, 610},
        {{1, 2, 3, 4}, 3},           {{4, 3, 2, 1}, 3},           {{5, 5, 1, 1}, 5},
        {{1, 1, 1, 2}, 1},           {{2, 1, 1, 1}, 1},           {{7, 7, 7, 1}, 7},
        {{-1, 0, 3, 2}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.rounds));
        EXPECT_EQ(bench::SecondHighest(row.rounds), row.expected);
        // The array overload and the four-argument overload must agree on every row.
        EXPECT_EQ(bench::SecondHighest(row.rounds[0], row.rounds[1], row.rounds[2], row.rounds[3]),
                  row.expected);
    }
}

TEST_F(EngineArithmetic, RandomPositionsAreFixedAndInRange) {
    const auto positions = bench::RandomPositions();
    ASSERT_EQ(positions.size(), 200u);
    // The list starts with these values every time, and every value lies below 270,000.
    const win::DWORD firstFive[] = {245'482, 76'182, 166'201, 97'480, 110'369};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(positions[static_cast<std::size_t>(i)], firstFive[i]) << i;
    for (auto p : positions) EXPECT_LT(p, 270'000u);
    EXPECT_EQ(bench::RandomPositions(), positions);
}

TEST_F(EngineArithmetic, StatusTexts) {
    EXPECT_EQ(bench::BurstStatusText(1), "Current Test: 2k Burst");
    EXPECT_EQ(bench::BurstStatusText(4), "Current Test: 8k Burst");
    EXPECT_EQ(bench::BurstStatusText(8), "Current Test: 16k Burst");
    // The figure is blocks per second × 2 KB: 300 → 600kps.
    EXPECT_EQ(bench::CpuStatusText(300, false), "Current Test: CPU Test 600kps");
    EXPECT_EQ(bench::CpuStatusText(600, false), "Current Test: CPU Test 1200kps");
    EXPECT_EQ(bench::CpuStatusText(300, true), "Current Test: CPU Spindrel");
}

TEST_F(EngineArithmetic, CpuScheduleSlotsAndReadsPerRound) {
    struct Row {
        int blocksPerSecond;
        double slotMs;
        int reads;
    };
    // The slot is 8 × 1,000 / blocks per second + 1 ms: 8,000 / 300 + 1 = 27.667.
    const Row rows[] = {
        {300, 27.667, 45}, {600, 14.333, 87}, {900, 9.889, 126},
        {75 * 14, 8 * 1000.0 / 1050 + 1, 145}, {75 * 20, 8 * 1000.0 / 1500 + 1, 197},
        {75 * 80, 8 * 1000.0 / 6000 + 1, 536},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.blocksPerSecond);
        const double slot = bench::CpuSlotMs(8, row.blocksPerSecond);
        EXPECT_NEAR(slot, row.slotMs, 0.0005);
        EXPECT_EQ(bench::CpuReadsPerRound(slot), row.reads);
    }
}

// Ticks turn into times through the SetUp frequency: 596,590 is half of 1,193,180, and 23,863,600
// / 1,193.18 = 20,000 ms, which over 200 reads is 100 ms.
TEST_F(EngineArithmetic, TimedFiguresFromTicks) {
    // A round of exactly half a second is 1,024 KB/s.
    EXPECT_DOUBLE_EQ(bench::RoundSpeed(596'590), 1024.0);
    // 200 random reads in 20 seconds, no overhead measured: 100 ms.
    EXPECT_DOUBLE_EQ(bench::AccessTimeMs(23'863'600, 200), 100.0);
    // 64 full strokes in 6.4 seconds with an overhead of 2 ms: 98 ms.
    bench::osOverhead = 2.0;
    // osOverhead is subtracted from each access: 7,636,352 ticks = 6,400 ms, 6,400 / 64 = 100, and
    // 100 − 2 = 98.
    EXPECT_NEAR(bench::AccessTimeMs(7'636'352, 64), 98.0, 1e-9);
    // A best 16 KB read of 8,000 ticks: 2,386.36 KB/s; a best of 0 ticks: 9,999.
    EXPECT_NEAR(bench::BurstSpeed(8'000, 8), 2386.36, 0.005);
    EXPECT_EQ(bench::BurstSpeed(0, 8), 9999.0);
    // No try faster than the starting best time: computed from it.
    EXPECT_NEAR(bench::BurstSpeed(1'000'000, 1), 2.38636, 1e-5);
}

TEST_F(EngineArithmetic, OverheadIsTheMeanOfTheEightReads) {
    // At a million ticks per second one tick is a microsecond, so 16,000 ticks over eight reads is
    // 2 ms.
    bench::TimerFrequency = 1'000'000;
    const double readsMs[] = {1.5, 2.5, 2, 2, 2, 2, 2, 2};
    std::int64_t total = 0;
    for (double ms : readsMs) total += static_cast<std::int64_t>(ms * 1000);
    EXPECT_DOUBLE_EQ(bench::OverheadMs(total), 2.0);
}

TEST_F(EngineArithmetic, CalibrationAndUtilization) {
    const double slot = bench::CpuSlotMs(8, 300);
    const std::array<double, 4> calibration = {60'000, 61'000, 59'000, 60'500};
    // The baseline is the second-highest count / reads / slot: 60,500 / (45 × 27.667) = 48.594.
    const double baseline = bench::CpuCalibration(calibration, 45, slot);
    EXPECT_NEAR(baseline, 48.594, 0.0005);
    // Utilization is measured against this stored baseline.
    bench::cpuBaseline = baseline;
    struct Row {
        std::array<double, 4> counts;
        double percent;
    };
    // The percentage is the share of the baseline's polls that were lost: 48,400 against 60,500
    // loses 20 percent and 30,250 loses 50; results under 1 percent, negative ones included, read
    // as 1.
    const Row rows[] = {
        {{48'400, 48'000, 48'500, 48'300}, 20.0},  // second-highest 48,400 against 60,500
        {{62'000, 61'000, 63'000, 61'500}, 1.0},   // more polls than idle
        {{60'000, 60'100, 59'990, 60'050}, 1.0},   // loses less than 1 percent
        {{30'250, 30'250, 30'250, 30'250}, 50.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.counts));
        EXPECT_NEAR(bench::CpuUtilization(row.counts, 45, slot), row.percent, 1e-9);
    }
}

}  // namespace
