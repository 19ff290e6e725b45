/*
 * Runs the benchmark passes against a DriveEngine and shows each result on a ResultsView as it
 * arrives. RunTest first resets the engine's shared calibration and cancel state. It then runs a
 * spin-up and a full pass for each configured pass count, and after pass k copies slot 0 of every
 * row into slot k. A cancel returns at once without averaging. After the last pass, slots 1 to n
 * are averaged into slot 0, the view is redrawn from them, and the optional log hook runs. The
 * first processor calibration of a run sets driveSpeed and autoCpuSpeed, and these decide which
 * CPU tests run.
 */
#include "core/TestSequencer.h"

#include "core/ProductText.h"
#include "core/ReportContext.h"
#include "core/ReportFormat.h"

#include "win/Rounding.h"

#include <algorithm>

namespace spindrel {

namespace {

// The sequential tests read at nine places 40,250 blocks apart.
constexpr std::uint32_t kLocationStride = 40250;
// The spin-up walks the head back from block 210,016 in 30,000-block steps.
constexpr std::uint32_t kSpinUpStride = 30000;
constexpr std::uint32_t kSpinUpOffset = 16;
constexpr unsigned kSpinUpSleepMs = 500;
// Processor speed calibration: start block, blocks per read, blocks per second.
constexpr std::uint32_t kCalibrateStart = 280000;
constexpr int kBlocksPerCpuRead = 8;
constexpr int kCalibrateBlocksPerSecond = 300;
// The automatic CPU test runs between 13X and 60X only.
constexpr int kMinAutoSpeed = 13;
constexpr int kMaxAutoSpeed = 60;

}  // namespace

// Raises the axis maximum to fit c, rounding up by a step when c is more than 400 past a multiple
// of 600. For example, 1750 (remainder 550) becomes (2 + 2) × 600 = 2400, while 1500 (remainder
// 300) stays 1500. The axis never shrinks: the result is the larger of this value and current.
int AdjustedSpeedAxisMaximum(int current, std::int64_t c)
{
    if (c % 600 > 400)
        c = (c / 600 + 2) * 600;
    return c > current ? static_cast<int>(c) : current;
}

// Lists the CPU tests that run, in bar order 4X, 8X, 12X, user, auto. Each has its own start block
// and a rate of 75 blocks per second per X, so 4X is 300.
std::vector<TestSequencer::CpuTest> TestSequencer::cpuTestsThatRun() const
{
    std::vector<CpuTest> tests;
    const int d = r_.driveSpeed;
    if (s_.test4x && CpuRowFastEnough(0, d))
        tests.push_back({"Testing 4X CPU utilization.", 283000, 300, 0, "4X"});
    if (s_.test8x && CpuRowFastEnough(1, d))
        tests.push_back({"Testing 8X CPU utilization.", 286000, 600, 1, "8X"});
    if (s_.test12x && CpuRowFastEnough(2, d))
        tests.push_back({"Testing 12X CPU utilization.", 290000, 900, 2, "12X"});
    if (s_.testUser && UserCpuFastEnough(d, s_.userCpuSpeed))
        tests.push_back({"Testing user CPU utilization.", 297000, s_.userCpuSpeed * 75, kUserOrAutoCpuRow,
                         std::to_string(s_.userCpuSpeed) + "X"});
    // The automatic test needs a calibrated speed in the 13X to 60X range, so autoCpuSpeed > 0,
    // and a drive at least that fast.
    if (s_.testAuto && r_.autoCpuSpeed > 0 && d >= r_.autoCpuSpeed * 150)
        tests.push_back({"Testing auto CPU utilization.", 297000, r_.autoCpuSpeed * 75, kUserOrAutoCpuRow,
                         std::to_string(r_.autoCpuSpeed) + "X"});
    return tests;
}

void TestSequencer::RunTest()
{
    if (runStarting)
        runStarting();
    view_.SetRunning(true);
    engine_.CpuBaseline() = 0;
    engine_.OsOverhead() = 0;
    engine_.ReadTimerFrequency();
    view_.FormCreate();
    // Status texts from the engine are dropped; progress percentages go to the view.
    engine_.SetHooks([](const std::string&) {}, [this](int percent) { view_.SetProgress(percent); });
    engine_.CancelRequested() = false;
    // A zero drive speed fails every CPU speed check until the calibration in the first pass sets
    // it again.
    r_.driveSpeed = 0;
    r_.testStarted = engine_.Now();

    for (int k = 1; k <= s_.passCount; ++k) {
        view_.SetCaption(std::string(kVersionTitle) + " - Executing test pass " + std::to_string(k) + " of " +
                         std::to_string(s_.passCount));
        engine_.ProcessPending();
        if (!SpinUpDrive())
            return;
        if (!RunPass())
            return;
        // Slot 0 holds the pass just measured; this copy keeps it as pass k before the next pass
        // overwrites slot 0.
        r_.forEachRow([k](Row& row) { row[k] = row[0]; });
    }

    r_.testFinished = engine_.Now();
    if (cancelled())
        return;
    // Each pass value is divided by n before it is added; for example, passes of 600 and 620 with
    // n = 2 give 610.
    r_.forEachRow([n = s_.passCount](Row& row) {
        row[0] = 0;
        for (int k = 1; k <= n; ++k)
            row[0] += row[k] / n;
    });
    ShowAverages();
    view_.SetCaption(std::string(kVersionTitle) + " - " + std::to_string(s_.passCount) + " pass averages");
    view_.SetRunning(false);
    // The log is written only when a file name is set and a writer hook is bound.
    if (!s_.logFileName.empty() && writeResultsLog)
        writeResultsLog();
}

bool TestSequencer::SpinUpDrive()
{
    view_.ShowProgress("Initializing Tests", ProgressArea::Chart1);
    for (int i = 1; i <= 8; ++i) {
        // i = 1 reads at 7 × 30000 + 16 = 210016 and i = 8 at block 16, so the head steps back
        // toward the start. Each seek is followed by four 8-block reads.
        engine_.ReadAt(static_cast<std::uint32_t>(8 - i) * kSpinUpStride + kSpinUpOffset);
        for (int j = 0; j < 4; ++j)
            engine_.ReadNext(8);
        // Progress runs 12.5 → 12, 25, 37.5 → 38, up to 100, rounding half to even.
        view_.SetProgress(static_cast<int>(win::RoundHalfEven(i / 8.0 * 100)));
        engine_.Sleep(kSpinUpSleepMs);
        engine_.ProcessPending();
        if (cancelled())
            return false;
    }
    return true;
}

bool TestSequencer::RunPass()
{
    view_.ClearSeries(kSeries16k);
    if (s_.test16k) {
        for (int i = 0; i < kLocations; ++i) {
            view_.ShowProgress("Testing 16k sequential reads at " + LocationNumber(i) + "mb.", ProgressArea::Chart1);
            // Location i starts at block i × 40250, from 0 to 322000.
            r_.read16k[i][0] = engine_.TestRead16k(static_cast<std::uint32_t>(i) * kLocationStride);
            if (cancelled())
                return false;
            // The chart's x axis is in blocks, and each point is labelled with its megabyte mark.
            view_.AddPoint(kSeries16k, i * static_cast<double>(kLocationStride), r_.read16k[i][0], LocationText(i));
        }
    }
    view_.ClearSeries(kSeries2k);
    if (s_.test2k) {
        for (int i = 0; i < kLocations; ++i) {
            view_.ShowProgress("Testing 2k sequential reads at " + LocationNumber(i) + "mb.", ProgressArea::Chart1);
            r_.read2k[i][0] = engine_.TestRead2k(static_cast<std::uint32_t>(i) * kLocationStride);
            if (cancelled())
                return false;
            view_.AddPoint(kSeries2k, i * static_cast<double>(kLocationStride), r_.read2k[i][0], LocationText(i));
        }
    }
    // Computed after both read tests, so the statistics, the axis and the labels reflect this
    // pass.
    UpdateReadStatistics();
    SetStatisticsLabels();

    if (s_.testBurst) {
        static constexpr int kSizes[] = {2, 8, 16};
        static constexpr const char* kLabels[] = {"l2burst", "l8burst", "l16burst"};
        for (int j = 0; j < 3; ++j) {
            view_.ShowProgress("Testing " + std::to_string(kSizes[j]) + "k read burst.", ProgressArea::GroupBox2);
            // The argument is in 2k blocks: 2k is 1, 8k is 4, 16k is 8.
            r_.burst[j][0] = engine_.TestBurst(kSizes[j] / 2);
            if (cancelled())
                return false;
            view_.SetLabel(kLabels[j], std::to_string(kSizes[j]) + "k read: " + WholeNumber(r_.burst[j][0]) + "kps");
        }
    }

    view_.ClearSeries(kSeriesAccess);
    // Measured once per run, because RunTest resets it to 0, and only when an access test will use
    // it.
    if ((s_.testRandom || s_.testFullStroke) && engine_.OsOverhead() == 0) {
        view_.ShowProgress("Testing operating system overhead.", ProgressArea::Chart2);
        engine_.OsOverhead() = engine_.TestOsOverhead();
        if (cancelled())
            return false;
    }
    if (s_.testRandom) {
        view_.ShowProgress("Testing random access time.", ProgressArea::Chart2);
        r_.randomAccess[0] = engine_.TestRandomAccess();
        if (cancelled())
            return false;
        view_.AddBar(kSeriesAccess, 0, r_.randomAccess[0], "Random");
    }
    if (s_.testFullStroke) {
        view_.ShowProgress("Testing full stroke access time.", ProgressArea::Chart2);
        r_.fullStroke[0] = engine_.TestFullStroke();
        if (cancelled())
            return false;
        view_.AddBar(kSeriesAccess, 1, r_.fullStroke[0], "Full Stroke");
    }

    if (s_.anyCpuTest() && engine_.CpuBaseline() == 0) {
        view_.ShowProgress("Testing processor speed.", ProgressArea::Chart3);
        // Runs only on the first pass, because CpuBaseline starts at 0. The drive speed comes from
        // this pass's 16k maximum. Example: 3000 kps gives 20X for the automatic test, while 1800
        // gives 12X, which is below 13 and so turns the automatic test off.
        engine_.CpuBaseline() = engine_.TestCpu(kCalibrateStart, kBlocksPerCpuRead, kCalibrateBlocksPerSecond, true);
        if (cancelled())
            return false;
        r_.driveSpeed = static_cast<int>(win::RoundHalfEven(r_.max16k));
        r_.autoCpuSpeed = r_.driveSpeed / 150;
        if (r_.autoCpuSpeed < kMinAutoSpeed || r_.autoCpuSpeed > kMaxAutoSpeed)
            r_.autoCpuSpeed = 0;
    }

    view_.ClearSeries(kSeriesCpu);
    int position = 0;
    for (const CpuTest& t : cpuTestsThatRun()) {
        view_.ShowProgress(t.message, ProgressArea::Chart3);
        r_.cpu[t.row][0] = engine_.TestCpu(t.startBlock, kBlocksPerCpuRead, t.blocksPerSecond, false);
        // The bar is added before the cancel check, so a cancelled test still shows its bar.
        view_.AddBar(kSeriesCpu, position++, r_.cpu[t.row][0], t.barText);
        if (cancelled())
            return false;
    }
    view_.HideProgress();
    return true;
}

void TestSequencer::UpdateReadStatistics()
{
    if (!s_.test16k && !s_.test2k)
        return;
    // The minimums start at 100000 so that the first measured value replaces them.
    r_.max16k = r_.max2k = r_.avg16k = r_.avg2k = r_.weighted16k = 0;
    r_.min16k = r_.min2k = 100000;
    for (int i = 0; i < kLocations; ++i) {
        if (s_.test16k) {
            const double v = r_.read16k[i][0];
            r_.avg16k += v / 9;
            // Location 0 has weight 9 and location 8 has weight 1; nine equal values of 1500 give
            // 1500 × 45 / 45 = 1500.
            r_.weighted16k += (9 - i) * v;
            r_.max16k = std::max(r_.max16k, v);
            r_.min16k = std::min(r_.min16k, v);
        }
        if (s_.test2k) {
            const double v = r_.read2k[i][0];
            r_.avg2k += v / 9;
            r_.max2k = std::max(r_.max2k, v);
            r_.min2k = std::min(r_.min2k, v);
        }
    }
    r_.weighted16k /= 45;  // the weights 9 + 8 + ... + 1
    AdjustSpeedAxis();
}

void TestSequencer::AdjustSpeedAxis()
{
    double top = 0;
    if (s_.test16k && s_.test2k)
        top = std::max(r_.max16k, r_.max2k);
    else if (s_.test16k)
        top = r_.max16k;
    else if (s_.test2k)
        top = r_.max2k;
    else
        return;
    // The top speed is rounded to a whole number before the axis rule is applied.
    view_.SetSpeedAxisMaximum(AdjustedSpeedAxisMaximum(view_.SpeedAxisMaximum(), win::RoundHalfEven(top)));
}

void TestSequencer::SetStatisticsLabels()
{
    if (s_.test16k) {
        view_.SetLabel("l16max", "16k maximum: " + WholeNumber(r_.max16k) + "kps");
        view_.SetLabel("l16min", "16k minimum: " + WholeNumber(r_.min16k) + "kps");
        view_.SetLabel("l16avg", "16k average: " + WholeNumber(r_.avg16k) + "kps");
        view_.SetLabel("lrating", "Drive rating: " + RatingText(r_.weighted16k) + "X");
    } else {
        view_.SetLabel("l16max", "16k maximum: n/a");
        view_.SetLabel("l16min", "16k minimum: n/a");
        view_.SetLabel("l16avg", "16k average: n/a");
        view_.SetLabel("lrating", "Drive rating: n/a");
    }
    if (s_.test2k) {
        view_.SetLabel("l2max", "2k maximum: " + WholeNumber(r_.max2k) + "kps");
        view_.SetLabel("l2min", "2k minimum: " + WholeNumber(r_.min2k) + "kps");
        view_.SetLabel("l2avg", "2k average: " + WholeNumber(r_.avg2k) + "kps");
    } else {
        view_.SetLabel("l2max", "2k maximum: n/a");
        view_.SetLabel("l2min", "2k minimum: n/a");
        view_.SetLabel("l2avg", "2k average: n/a");
    }
}

void TestSequencer::ShowAverages()
{
    // Redraws every chart and label from slot 0, which now holds the averages rather than the last
    // pass.
    view_.ClearSeries(kSeries16k);
    if (s_.test16k)
        for (int i = 0; i < kLocations; ++i)
            view_.AddPoint(kSeries16k, i * static_cast<double>(kLocationStride), r_.read16k[i][0], LocationText(i));
    view_.ClearSeries(kSeries2k);
    if (s_.test2k)
        for (int i = 0; i < kLocations; ++i)
            view_.AddPoint(kSeries2k, i * static_cast<double>(kLocationStride), r_.read2k[i][0], LocationText(i));
    UpdateReadStatistics();
    SetStatisticsLabels();
    if (s_.testBurst) {
        static constexpr int kSizes[] = {2, 8, 16};
        static constexpr const char* kLabels[] = {"l2burst", "l8burst", "l16burst"};
        for (int j = 0; j < 3; ++j)
            view_.SetLabel(kLabels[j], std::to_string(kSizes[j]) + "k read: " + WholeNumber(r_.burst[j][0]) + "kps");
    }
    view_.ClearSeries(kSeriesAccess);
    if (s_.testRandom)
        view_.AddBar(kSeriesAccess, 0, r_.randomAccess[0], "Random");
    if (s_.testFullStroke)
        view_.AddBar(kSeriesAccess, 1, r_.fullStroke[0], "Full Stroke");
    view_.ClearSeries(kSeriesCpu);
    int position = 0;
    // The bars follow cpuTestsThatRun, so the positions match the order used during the passes.
    for (const CpuTest& t : cpuTestsThatRun())
        view_.AddBar(kSeriesCpu, position++, r_.cpu[t.row][0], t.barText);
}

}  // namespace spindrel
