#pragma once
// The test run sequencer: the passes over the enabled tests in their fixed
// order, each value shown as it comes in, then the averages, the statistics
// and the log file.

#include "core/DriveEngine.h"
#include "core/ResultsView.h"
#include "core/TestResults.h"
#include "core/TestSettings.h"

#include <functional>

namespace spindrel {

// The left axis maximum after AdjustSpeedAxis with the speed c: raised to c
// (or past it to the next whole 600 with room) and never lowered.
int AdjustedSpeedAxisMaximum(int current, std::int64_t c);

// The CPU utilization tests in their order.
struct CpuTestRow {
    const char* message;
    std::uint32_t startBlock;
    int row;
};

class TestSequencer {
public:
    TestSequencer(const TestSettings& settings, TestResults& results, DriveEngine& engine, ResultsView& view)
        : s_(settings), r_(results), engine_(engine), view_(view)
    {
    }

    // Called when a complete run wants its log written (the log name is set).
    std::function<void()> writeResultsLog;
    // Called at the start of a run (clears TesterInfoShown).
    std::function<void()> runStarting;

    void RunTest();

    // Statistics of index 0 and the axis; also the statistics labels.
    void UpdateReadStatistics();
    void SetStatisticsLabels();

private:
    bool cancelled() { return engine_.CancelRequested(); }
    bool SpinUpDrive();
    bool RunPass();
    void ShowAverages();
    // The CPU tests that run for this drive, each with its bar text and speed.
    struct CpuTest {
        const char* message;
        std::uint32_t startBlock;
        int blocksPerSecond;
        int row;
        std::string barText;
    };
    std::vector<CpuTest> cpuTestsThatRun() const;
    void AdjustSpeedAxis();

    const TestSettings& s_;
    TestResults& r_;
    DriveEngine& engine_;
    ResultsView& view_;
};

}  // namespace spindrel
