/*
 * Runs TestSequencer directly against a FakeEngine and a RecordingView, with no windows.
 * SequencerRun builds a new sequencer for each call to go, hooks its log and run-start callbacks
 * to counters and keeps the engine's recorded calls and the view's progress messages, captions,
 * labels and series for checking. The tests pin down the exact engine call order, the progress
 * texts and the controls they name, averaging across passes, cancelling at chosen calls, how the
 * drive speed decides which CPU tests run, the rating and statistics, and the rule for raising the
 * speed axis. Results are indexed as read16k[location][pass], where pass 0 holds the average.
 */
#include "core/TestSequencer.h"

#include "FakeEngine.h"
#include "RecordingView.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using spindrel::TestResults;
using spindrel::TestSequencer;
using spindrel::TestSettings;
using spindreltest::FakeEngine;
using spindreltest::RecordingView;
using spindreltest::ShownPoint;

// Enables every test and sets a user CPU speed of 14, which the sequencer measures at 14 × 75 =
// 1,050 blocks per second.
TestSettings allTests(int passes)
{
    TestSettings s;
    s.test16k = s.test2k = s.testRandom = s.testFullStroke = s.testBurst = true;
    s.test4x = s.test8x = s.test12x = true;
    s.testUser = true;
    s.userCpuSpeed = 14;
    s.passCount = passes;
    s.logFileName = "RESULT.TXT";
    return s;
}

// Fields of SequencerRun outlive the sequencer, so a test can inspect them after go returns.
struct SequencerRun {
    FakeEngine engine;
    RecordingView view;
    TestResults results;
    int logsWritten = 0;
    int runStarts = 0;

    void go(const TestSettings& s)
    {
        // A new sequencer per run writes into the shared results, engine and view.
        TestSequencer seq(s, results, engine, view);
        seq.writeResultsLog = [this] { ++logsWritten; };
        seq.runStarting = [this] { ++runStarts; };
        seq.RunTest();
    }
};

// Compares the recorded calls with the expected ones and names the first
// difference, so a failure shows where the order went wrong.
void expectCalls(const std::vector<std::string>& actual, const std::vector<std::string>& expected)
{
    // Runs to the longer list and fills the shorter side with "(none)", so a missing or extra call
    // also fails at its index.
    for (std::size_t i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const std::string a = i < actual.size() ? actual[i] : "(none)";
        const std::string e = i < expected.size() ? expected[i] : "(none)";
        ASSERT_EQ(a, e) << "call " << i;
    }
}

TEST(TestSequencer, OnePassCallsTheEngineInTheFixedOrder)
{
    SequencerRun run;
    run.engine.script.read16k = [](int, int) { return 2100.0; };  // fast enough for 4X, 8X, 12X and 14X
    run.go(allTests(1));

    std::vector<std::string> expected = {"ReadTimerFrequency", "ProcessPending"};
    for (int i = 1; i <= 8; ++i) {
        // The eight spin-up steps read from (8 − i) × 30,000 + 16, from 210,016 for i = 1 down to
        // 16 for i = 8, each followed by four reads, a 500 ms sleep and event processing.
        expected.push_back("ReadAt " + std::to_string((8 - i) * 30000 + 16));
        for (int j = 0; j < 4; ++j)
            expected.push_back("ReadNext 8");
        expected.push_back("Sleep 500");
        expected.push_back("ProcessPending");
    }
    // Nine locations 40,250 blocks apart, from 0 to 322,000.
    for (int i = 0; i < 9; ++i)
        expected.push_back("TestRead16k " + std::to_string(i * 40250));
    for (int i = 0; i < 9; ++i)
        expected.push_back("TestRead2k " + std::to_string(i * 40250));
    // Bursts of 1, 4 and 8 blocks are the 2k, 8k and 16k tests; the CPU tests run at 75 blocks per
    // second per X: calibration and 4X at 300, 8X at 600, 12X at 900, user 14X at 1,050.
    const std::vector<std::string> rest = {
        "TestBurst 1", "TestBurst 4", "TestBurst 8", "TestOsOverhead", "TestRandomAccess", "TestFullStroke",
        "TestCpu 280000 8 300 calibrate", "TestCpu 283000 8 300 measure", "TestCpu 286000 8 600 measure",
        "TestCpu 290000 8 900 measure", "TestCpu 297000 8 1050 measure",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    expectCalls(run.engine.calls, expected);

    EXPECT_EQ(run.view.captions, (std::vector<std::string>{"CD Spindrel 98 version 2.00 - Executing test pass 1 of 1",
                                                           "CD Spindrel 98 version 2.00 - 1 pass averages"}));
    EXPECT_FALSE(run.view.running);
    EXPECT_FALSE(run.view.progressVisible);
    EXPECT_EQ(run.logsWritten, 1);
    EXPECT_EQ(run.runStarts, 1);
    // One pass: index 1 and the average agree.
    EXPECT_EQ(run.results.read16k[4][0], run.results.read16k[4][1]);
    // The drive speed is the 16k maximum, here the constant 2,100.
    EXPECT_EQ(run.results.driveSpeed, 2100);
    // 2,100 / 150 = 14, which falls in the automatic range even though the user speed is the one
    // tested.
    EXPECT_EQ(run.results.autoCpuSpeed, 14);
}

TEST(TestSequencer, ProgressMessagesNameTheTestAndTheControlTheyCover)
{
    SequencerRun run;
    run.engine.script.read16k = [](int, int) { return 2000.0; };
    TestSettings s = allTests(1);
    s.test2k = false;
    s.test8x = s.test12x = s.testUser = false;
    run.go(s);
    // The mb labels are blocks × 2 / 1,000, with halves going to the even number: 120,750 → 241.5
    // → 242 and 201,250 → 402.5 → 402. Only the 4X CPU test runs, because 8X, 12X and the user
    // speed are off.
    const std::vector<std::string> expected = {
        "Initializing Tests @Chart1",
        "Testing 16k sequential reads at 0mb. @Chart1", "Testing 16k sequential reads at 80mb. @Chart1",
        "Testing 16k sequential reads at 161mb. @Chart1", "Testing 16k sequential reads at 242mb. @Chart1",
        "Testing 16k sequential reads at 322mb. @Chart1", "Testing 16k sequential reads at 402mb. @Chart1",
        "Testing 16k sequential reads at 483mb. @Chart1", "Testing 16k sequential reads at 564mb. @Chart1",
        "Testing 16k sequential reads at 644mb. @Chart1",
        "Testing 2k read burst. @GroupBox2", "Testing 8k read burst. @GroupBox2", "Testing 16k read burst. @GroupBox2",
        "Testing operating system overhead. @Chart2", "Testing random access time. @Chart2",
        "Testing full stroke access time. @Chart2", "Testing processor speed. @Chart3",
        "Testing 4X CPU utilization. @Chart3",
    };
    expectCalls(run.view.progress, expected);
}

TEST(TestSequencer, AveragesOverThreePassesAndMeasuresOverheadAndBaselineOnce)
{
    SequencerRun run;
    const double firstLocation[] = {0, 900, 960, 930};
    // Pass 1 reads 900 at location 0, pass 2 reads 960 and pass 3 reads 930; all other locations
    // read 800.
    run.engine.script.read16k = [&](int pass, int location) { return location == 0 ? firstLocation[pass] : 800.0; };
    run.engine.script.randomAccess = [](int pass) { return 100.0 + pass; };
    run.go(allTests(3));

    // The average of 900, 960 and 930 is 930.
    EXPECT_DOUBLE_EQ(run.results.read16k[0][0], 930);
    EXPECT_DOUBLE_EQ(run.results.read16k[0][1], 900);
    EXPECT_DOUBLE_EQ(run.results.read16k[0][3], 930);
    // Pass n gives 100 + n, so the mean over three passes is 102.
    EXPECT_NEAR(run.results.randomAccess[0], 102, 1e-9);
    // The overhead and the CPU calibration are measured in pass 1 only.
    EXPECT_EQ(run.engine.count("TestOsOverhead"), 1);
    EXPECT_EQ(run.engine.count("TestCpu 280000 8 300 calibrate"), 1);
    // The processor speed step runs in pass 1 only, so pass 1's 16k maximum
    // is the drive speed of the whole run.
    EXPECT_EQ(run.results.driveSpeed, 900);
    // Only pass 1's 900 counts for the gate: 900 × 1.02 = 918 passes 4X (600) in every pass but
    // not 8X (1,200).
    EXPECT_EQ(run.engine.count("TestCpu 283000"), 3) << "4X runs in every pass: 900 x 1.02 > 600";
    EXPECT_EQ(run.engine.count("TestCpu 286000"), 0) << "8X needs 1,177 KB/s";
    EXPECT_EQ(run.view.captions.back(), "CD Spindrel 98 version 2.00 - 3 pass averages");
    // The chart shows the averages at the end.
    ASSERT_EQ(run.view.series[spindrel::kSeries16k].size(), 9u);
    // After the last pass the chart shows the averages, labelled with their mb positions.
    EXPECT_EQ(run.view.series[spindrel::kSeries16k][0], (ShownPoint{0, 930, "0mb"}));
    EXPECT_EQ(run.view.series[spindrel::kSeries16k][8], (ShownPoint{322000, 800, "644mb"}));
    EXPECT_EQ(run.view.labels["l16max"], "16k maximum: 930kps");
}

TEST(TestSequencer, CancelInTheSpinUpOfPassTwoKeepsPassOneAndWritesNoLog)
{
    SequencerRun run;
    // Each pass reads 1,000 × pass number, so 1,000 in index 1 can only come from pass 1.
    run.engine.script.read16k = [](int pass, int) { return 1000.0 * pass; };
    run.engine.cancelAt = "ReadAt 150016";  // third spin-up step
    run.engine.cancelAtOccurrence = 2;       // of pass 2
    run.go(allTests(3));

    // The fake engine's cancel flag was raised at the chosen call.
    EXPECT_TRUE(run.engine.cancel);
    EXPECT_EQ(run.engine.count("TestRead16k"), 9) << "nothing is measured after the cancel";
    // Cancel is checked after the step's ProcessPending, so nothing else is called afterwards.
    EXPECT_EQ(run.engine.calls.back(), "ProcessPending") << "the check follows the step's message processing";
    EXPECT_DOUBLE_EQ(run.results.read16k[3][1], 1000);
    // Index 0 still holds the value copied from pass 1, because no average was formed.
    EXPECT_DOUBLE_EQ(run.results.read16k[3][0], 1000) << "no average formed";
    EXPECT_EQ(run.logsWritten, 0);
    // The view is still marked running, since the normal end of the run never happened.
    EXPECT_TRUE(run.view.running);
    EXPECT_EQ(run.view.captions.back(), "CD Spindrel 98 version 2.00 - Executing test pass 2 of 3");
}

TEST(TestSequencer, CancelInsideACpuTestKeepsItsBarAndStopsAtOnce)
{
    SequencerRun run;
    run.engine.script.read16k = [](int, int) { return 2000.0; };
    // Cancelling at the first occurrence stops inside pass 1's 8X test.
    run.engine.cancelAt = "TestCpu 286000 8 600 measure";
    run.go(allTests(2));
    EXPECT_EQ(run.engine.calls.back(), "TestCpu 286000 8 600 measure");
    const auto& bars = run.view.series[spindrel::kSeriesCpu];
    // The 8X bar was added for the test that was running when the cancel came, so 4X and 8X
    // remain.
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[1].text, "8X");
    EXPECT_TRUE(run.view.progressVisible) << "the progress panel is left as it was";
    EXPECT_EQ(run.logsWritten, 0);
    // Per-pass figures are only stored when a pass completes, so the 16k reads already taken leave
    // index 1 at 0.
    EXPECT_DOUBLE_EQ(run.results.read16k[0][1], 0) << "pass 1 never completed";
}

TEST(TestSequencer, DriveSpeedGatesTheCpuTests)
{
    struct Case {
        double max16k;
        std::vector<std::string> bars;
        int autoSpeed;
    };
    // Each fixed test runs when max × 1.02 beats its speed: 589 × 1.02 = 600.8 > 600 but 588 ×
    // 1.02 = 599.8 does not. The automatic speed is max / 150 rounded down and shows only from 13
    // to 60: 1,950 gives 13, 1,949 gives 12 and 9,150 gives 61, so both of those give none.
    const Case cases[] = {
        {588, {}, 0},
        {589, {"4X"}, 0},
        {1176, {"4X"}, 0},
        {1177, {"4X", "8X"}, 0},
        {1765, {"4X", "8X", "12X"}, 0},
        {1949, {"4X", "8X", "12X"}, 0},
        {1950, {"4X", "8X", "12X", "13X"}, 13},
        {9000, {"4X", "8X", "12X", "60X"}, 60},
        {9150, {"4X", "8X", "12X"}, 0},
    };
    for (const auto& c : cases) {
        SequencerRun run;
        // Location 4 carries the maximum and every other location reads 100.
        run.engine.script.read16k = [&](int, int location) { return location == 4 ? c.max16k : 100.0; };
        TestSettings s = allTests(1);
        s.testUser = false;
        s.testAuto = true;
        run.go(s);
        std::vector<std::string> bars;
        for (const auto& b : run.view.series[spindrel::kSeriesCpu])
            bars.push_back(b.text);
        EXPECT_EQ(bars, c.bars) << "16k maximum " << c.max16k;
        EXPECT_EQ(run.results.autoCpuSpeed, c.autoSpeed) << "16k maximum " << c.max16k;
        // A positive automatic speed is measured once, at 75 blocks per second per X.
        if (c.autoSpeed > 0) {
            EXPECT_EQ(run.engine.count("TestCpu 297000 8 " + std::to_string(c.autoSpeed * 75) + " measure"), 1);
        }
    }
}

TEST(TestSequencer, BarsKeepTheirPositions)
{
    SequencerRun run;
    run.engine.script.read16k = [](int, int) { return 2000.0; };
    TestSettings s = allTests(1);
    s.testRandom = false;
    s.test4x = false;
    s.testUser = false;
    run.go(s);
    // With the random test off, the full-stroke bar keeps slot 1.
    EXPECT_EQ(run.view.series[spindrel::kSeriesAccess], (std::vector<ShownPoint>{{1, 200, "Full Stroke"}}));
    const auto& cpu = run.view.series[spindrel::kSeriesCpu];
    ASSERT_EQ(cpu.size(), 2u);
    // The CPU bars are packed instead: with 4X off, 8X takes slot 0.
    EXPECT_EQ(cpu[0].x, 0);
    EXPECT_EQ(cpu[0].text, "8X");
    EXPECT_EQ(cpu[1].x, 1);
    EXPECT_EQ(cpu[1].text, "12X");
}

TEST(TestSequencer, StatisticsAndRating)
{
    struct Case {
        std::function<double(int, int)> speeds;
        double weighted;
        const char* rating;
    };
    // The rating is the weighted average / 150 to one decimal: 1,000 → 6.7 and 1,533.33 → 10.2.
    const Case cases[] = {
        {[](int, int) { return 1000.0; }, 1000, "Drive rating: 6.7X"},
        {[](int, int i) { return 1800.0 - 100 * i; }, 1533.333333, "Drive rating: 10.2X"},
    };
    for (const auto& c : cases) {
        SequencerRun run;
        run.engine.script.read16k = c.speeds;
        TestSettings s = allTests(1);
        run.go(s);
        EXPECT_NEAR(run.results.weighted16k, c.weighted, 1e-5);
        EXPECT_EQ(run.view.labels["lrating"], c.rating);
    }
}

TEST(TestSequencer, OnlyTwoKReadsShowNotApplicableSixteenKLabelsAndFollowTheTwoKMaximum)
{
    SequencerRun run;
    // Location 2 of the 2k reads is 5,900; the 16k test is off, so no 16k figure exists.
    run.engine.script.read2k = [](int, int i) { return i == 2 ? 5900.0 : 1000.0; };
    TestSettings s = allTests(1);
    s.test16k = false;
    s.test4x = s.test8x = s.test12x = s.testUser = false;
    s.testBurst = false;
    run.go(s);
    EXPECT_TRUE(run.view.series[spindrel::kSeries16k].empty());
    EXPECT_EQ(run.view.labels["l16max"], "16k maximum: n/a");
    EXPECT_EQ(run.view.labels["lrating"], "Drive rating: n/a");
    EXPECT_EQ(run.view.labels["l2max"], "2k maximum: 5900kps");
    // With no 16k reads the axis follows the 2k maximum: 5,900 raises it to 6,600.
    EXPECT_EQ(run.view.axisMaximum, 6600);
}

TEST(TestSequencer, NoAccessTestMeansNoOverheadMeasurement)
{
    SequencerRun run;
    TestSettings s = allTests(1);
    s.testRandom = s.testFullStroke = false;
    run.go(s);
    // No access test is run, so the overhead is never measured and stays 0.
    EXPECT_EQ(run.engine.count("TestOsOverhead"), 0);
    EXPECT_EQ(run.engine.osOverhead, 0);
}

TEST(AdjustSpeedAxis, RaisesWithRoomAndNeverLowers)
{
    struct Case {
        int current;
        std::int64_t c;
        int expected;
    };
    // Each row is the current maximum, the new figure and the result; {6600, 1000} shows that a
    // smaller figure never lowers the axis.
    const Case cases[] = {
        {4800, 5900, 6600}, {4800, 5000, 5000}, {4800, 4700, 5400}, {4800, 4500, 4800},
        {6600, 1000, 6600}, {4800, 4801, 4801}, {4800, 4600, 4800}, {4800, 4601, 5400},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spindrel::AdjustedSpeedAxisMaximum(c.current, c.c), c.expected) << c.current << " " << c.c;
}

}  // namespace
