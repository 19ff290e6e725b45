// The counter, Sleep and the tick count on the machine's virtual clock.

#include "MachineFixture.h"

#include "win/PerformanceCounter.h"

namespace {

class CounterTest : public testsupport::MachineFixture {
protected:
    win::LONGLONG counter() {
        win::LARGE_INTEGER c{};
        EXPECT_TRUE(win::QueryPerformanceCounter(&c));
        return c.QuadPart;
    }
};

TEST_F(CounterTest, FrequencyIsTheProfiles) {
    win::LARGE_INTEGER f{};
    ASSERT_TRUE(win::QueryPerformanceFrequency(&f));
    EXPECT_EQ(f.QuadPart, 1193180);
    setProfile("System", "counterFrequency", "3579545");
    ASSERT_TRUE(win::QueryPerformanceFrequency(&f));
    EXPECT_EQ(f.QuadPart, 3579545);
}

TEST_F(CounterTest, SleepMovesVirtualTimeByItsDuration) {
    win::LONGLONG before = counter();
    win::DWORD ticksBefore = win::GetTickCount();
    win::Sleep(2500);
    win::LONGLONG after = counter();
    // 2.5 s at 1,193,180 Hz, and at most a few poll costs (1 us each) more.
    EXPECT_GE(after - before, 2982950);
    EXPECT_LE(after - before, 2982950 + 10);
    EXPECT_GE(win::GetTickCount() - ticksBefore, 2500u);
    EXPECT_LE(win::GetTickCount() - ticksBefore, 2501u);
}

TEST_F(CounterTest, PollingTheCounterMovesTimeSoABusyWaitEnds) {
    // A busy wait of 5 ms as the benchmark engine makes it: read until the
    // difference is large enough. On the virtual clock each read costs the
    // poll cost, so the loop ends after a bounded number of reads.
    win::LARGE_INTEGER f{};
    win::QueryPerformanceFrequency(&f);
    double ticksPerMs = static_cast<double>(f.QuadPart) / 1000.0;
    win::LONGLONG t0 = counter();
    long reads = 0;
    while ((static_cast<double>(counter() - t0)) / ticksPerMs < 5.0) ASSERT_LT(++reads, 100000);
    EXPECT_GE(reads, 4000);  // 5 ms / 1 us per read, give or take
    EXPECT_LE(reads, 5100);

    // Sleep(0) only yields: no virtual time passes.
    win::LONGLONG before = counter();
    win::Sleep(0);
    EXPECT_LE(counter() - before, 2);
}

TEST_F(CounterTest, NullArgumentsAreRefused) {
    EXPECT_FALSE(win::QueryPerformanceCounter(nullptr));
    EXPECT_FALSE(win::QueryPerformanceFrequency(nullptr));
}

}  // namespace
