// The timed tests on the default machine's simulated 24X drive, in virtual
// time: what they report through the hooks, how cancellation cuts them
// short (counted in blocks read), and that runs repeat exactly.

#include "EngineTestSupport.h"

#include "sim/Clock.h"
#include "win/Machine.h"

#include <functional>

namespace {

using enginetest::EngineFixture;

struct Call {
    const char* name;
    std::function<double()> run;
    const char* status;
    std::vector<int> progress;
};

const std::vector<int> kEighths = {0, 12, 25, 38, 50, 62, 75, 88, 100};

std::vector<Call> allTests() {
    std::vector<int> twentieths{0};
    for (int p = 5; p <= 100; p += 5) twentieths.push_back(p);
    return {
        {"16k", [] { return bench::TestRead16k(40'250); }, "Current Test: Read 16k", kEighths},
        {"2k", [] { return bench::TestRead2k(40'250); }, "Current Test: Read 2k", kEighths},
        {"overhead", [] { return bench::TestOsOverhead(); }, "Current Test: Seek Overhead", kEighths},
        {"random", [] { return bench::TestRandomAccess(); }, "Current Test: Random Seek", twentieths},
        {"full stroke", [] { return bench::TestFullStroke(); }, "Current Test: Full Stroke Seek",
         {0,  3,  6,  9,  12, 16, 19, 22, 25, 28, 31, 34, 38, 41, 44, 47, 50,
          53, 56, 59, 62, 66, 69, 72, 75, 78, 81, 84, 88, 91, 94, 97, 100}},
        {"burst 16k", [] { return bench::TestBurst(8); }, "Current Test: 16k Burst",
         {0, 6, 12, 19, 25, 31, 38, 44, 50, 56, 62, 69, 75, 81, 88, 94, 100}},
        {"calibration", [] { return bench::TestCpu(280'000, 8, 300, true); }, "Current Test: CPU Spindrel",
         {0, 25, 50, 75, 100}},
        {"cpu 8x", [] { return bench::TestCpu(286'000, 8, 600, false); }, "Current Test: CPU Test 1200kps",
         {0, 25, 50, 75, 100}},
    };
}

class EngineTimed : public EngineFixture {};

TEST_F(EngineTimed, EveryTestReportsItsStatusAndProgress) {
    openTestDisc();
    for (const auto& call : allTests()) {
        SCOPED_TRACE(call.name);
        std::vector<std::string> status;
        std::vector<int> progress;
        int pumps = 0;
        bench::StatusHook = [&](const std::string& s) { status.push_back(s); };
        bench::ProgressHook = [&](int p) { progress.push_back(p); };
        bench::MessagePumpHook = [&] { ++pumps; };
        call.run();
        EXPECT_EQ(status, std::vector<std::string>{call.status});
        EXPECT_EQ(progress, call.progress);
        // Messages are processed once at the start and at every progress point.
        EXPECT_EQ(pumps, static_cast<int>(call.progress.size()));
    }
}

TEST_F(EngineTimed, CancellationBeforeTheCallStopsEveryLoopAtItsFirstPoint) {
    openTestDisc();
    const auto positions = bench::RandomPositions();
    struct Row {
        const char* name;
        std::function<double()> run;
        win::DWORD endBlock;  // where the file position stands afterwards
    };
    const Row rows[] = {
        // Positioning read, four untimed reads, then 15 of 16k (or 127 of 2k) per round.
        {"16k", [] { return bench::TestRead16k(1000); }, 1000 + 1 + 4 * 8 + 4 * 15 * 8},
        {"2k", [] { return bench::TestRead2k(1000); }, 1000 + 1 + 4 + 4 * 127},
        {"overhead", [] { return bench::TestOsOverhead(); }, 2},
        {"random: nine reads before the first point", [] { return bench::TestRandomAccess(); },
         positions[8] + 1},
        {"full stroke", [] { return bench::TestFullStroke(); }, 2},
        {"cpu", [] { return bench::TestCpu(283'000, 8, 300, false); }, 283'001},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bench::CancelRequested = true;
        row.run();
        EXPECT_EQ(currentBlock(), row.endBlock);
    }
    // The burst test positions only inside its loop: nothing is read.
    bench::ReadAt(7);
    bench::TestBurst(8);
    EXPECT_EQ(currentBlock(), 8u);
}

TEST_F(EngineTimed, CancellationDuringARoundEndsItAtTheNextPoint) {
    openTestDisc();
    // Cancel at the progress point of read 64 (50 percent), the end of round
    // two: round two makes 31 reads, rounds three and four 15 each.
    bench::ProgressHook = [](int p) {
        if (p == 50) bench::CancelRequested = true;
    };
    bench::TestRead16k(2000);
    EXPECT_EQ(currentBlock(), 2000u + 1 + 4 * 8 + (32 + 31 + 15 + 15) * 8);
}

TEST_F(EngineTimed, BusyWaitPollsWithoutSleepingAndRefreshesTheFrequency) {
    bench::TimerFrequency = 0;
    const double before = win::Machine::current().clock().now();
    bench::BusyWait(250);
    const double waited = win::Machine::current().clock().now() - before;
    EXPECT_EQ(bench::TimerFrequency, 1'193'180);
    EXPECT_DOUBLE_EQ(bench::TicksPerMs, 1193.18);
    EXPECT_GE(waited, 0.250);
    EXPECT_LT(waited, 0.2501);
}

// Every figure of one pass, in the sequencer's order.
std::vector<double> onePass() {
    std::vector<double> figures;
    for (int i = 0; i < 9; ++i) figures.push_back(bench::TestRead16k(static_cast<win::DWORD>(i) * 40'250));
    for (int i = 0; i < 9; ++i) figures.push_back(bench::TestRead2k(static_cast<win::DWORD>(i) * 40'250));
    for (int n : {1, 4, 8}) figures.push_back(bench::TestBurst(n));
    bench::osOverhead = bench::TestOsOverhead();
    figures.push_back(bench::osOverhead);
    figures.push_back(bench::TestRandomAccess());
    figures.push_back(bench::TestFullStroke());
    bench::cpuBaseline = bench::TestCpu(280'000, 8, 300, true);
    figures.push_back(bench::cpuBaseline);
    figures.push_back(bench::TestCpu(283'000, 8, 300, false));
    return figures;
}

TEST_F(EngineTimed, TwoRunsInVirtualTimeGiveIdenticalFigures) {
    openTestDisc();
    const auto first = onePass();
    bench::CloseTestDisc();
    reopen();  // the machine starts again from time zero
    bench::osOverhead = bench::cpuBaseline = 0;
    openTestDisc();
    const auto second = onePass();
    EXPECT_EQ(first, second);
    for (double v : first) EXPECT_GT(v, 0);
}

}  // namespace
