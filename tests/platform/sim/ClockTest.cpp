/*
 * Checks sim's clocks. A virtual clock advances only through counter reads, each costing the poll
 * cost, and through spend and sleep. Its counter is elapsed seconds times the frequency, in whole
 * ticks. A real clock's spend must take wall time.
 */
#include "sim/Clock.h"

#include <gtest/gtest.h>

namespace {

TEST(VirtualClock, CounterReadsCostThePollCostAndNothingElseMovesTime) {
    auto clock = sim::makeVirtualClock(1'193'180, 1e-6);
    EXPECT_TRUE(clock->isVirtual());
    EXPECT_EQ(clock->now(), 0.0);
    EXPECT_EQ(clock->frequency(), 1'193'180);
    EXPECT_EQ(clock->now(), 0.0);  // asking the time is free
    for (int i = 0; i < 1000; ++i) clock->readCounter();
    EXPECT_DOUBLE_EQ(clock->now(), 1e-3);
    clock->spend(0.5);
    clock->sleep(0.499);
    // 1 s plus one more reading's microsecond, in whole ticks.
    EXPECT_EQ(clock->readCounter(), 1'193'181);
    EXPECT_DOUBLE_EQ(clock->pollCost(), 1e-6);
}

TEST(VirtualClock, TwoClocksGiveTheSameReadings) {
    auto a = sim::makeVirtualClock(1'193'180, 7e-7);
    auto b = sim::makeVirtualClock(1'193'180, 7e-7);
    for (int i = 0; i < 100; ++i) {
        a->spend(0.0123 * i);
        b->spend(0.0123 * i);
        ASSERT_EQ(a->readCounter(), b->readCounter());
    }
}

TEST(VirtualClock, LongRunsDoNotOverflowAtTheHighestFrequency) {
    auto clock = sim::makeVirtualClock(100'000'000, 0);
    clock->spend(86400.0 * 30);
    // The LL suffix keeps the expected product, about 2.6e14, in 64-bit arithmetic.
    EXPECT_EQ(clock->readCounter(), 100'000'000LL * 86400 * 30);
}

TEST(RealClock, SpendWaitsAtLeastTheDuration) {
    auto clock = sim::makeRealClock(1'000'000);
    EXPECT_FALSE(clock->isVirtual());
    const auto t0 = clock->readCounter();
    clock->spend(0.003);
    const auto t1 = clock->readCounter();
    // 3 ms at 1,000,000 ticks per second is 3000 ticks.
    EXPECT_GE(t1 - t0, 3000);
}

}  // namespace
