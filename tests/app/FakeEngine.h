/*
 * Stands in for the drive engine with scripted results. Each engine call appends a text record to
 * calls, and measurement calls return the script's value for the current pass and location. The
 * pass counter advances when a read is positioned at block 210016, so scripts can vary results by
 * pass. Each recorded call is also checked against cancelAt, which sets the cancel flag that the
 * code under test reads through CancelRequested. Tests change script before the application is
 * built.
 */
#pragma once
// A scripted drive test engine: every test returns a value from the script,
// every call is recorded in order, and the Cancel button can be "pressed" at
// a chosen call, so that the sequencer and the windows can be checked against
// exact figures.

#include "core/DriveEngine.h"

#include <functional>
#include <string>
#include <vector>

namespace spindreltest {

struct EngineScript {
    // Speeds by pass (1-based) and location.
    std::function<double(int pass, int location)> read16k = [](int, int) { return 1000.0; };
    std::function<double(int pass, int location)> read2k = [](int, int) { return 500.0; };
    // The default burst speed grows linearly with the block count: 8 blocks give 8000.
    std::function<double(int pass, int blocks)> burst = [](int, int blocks) { return 1000.0 * blocks; };
    double osOverhead = 0.5;
    std::function<double(int pass)> randomAccess = [](int) { return 100.0; };
    std::function<double(int pass)> fullStroke = [](int) { return 200.0; };
    double cpuBaseline = 5000;
    // Percent by blocks per second.
    std::function<double(int pass, int blocksPerSecond)> cpu = [](int, int bps) { return bps / 30.0; };
    int findResult = 2;
    bool windowsNT = false;
    unsigned readAhead = 0;
    unsigned cacheSize = 0;
    spindrel::OsVersion version{4, 10, 1998, 1};
};

class FakeEngine : public spindrel::DriveEngine {
public:
    EngineScript script;
    std::vector<std::string> calls;
    // Sets CancelRequested when the call with this text is made for the
    // cancelAtOccurrence-th time (counting from 1).
    std::string cancelAt;
    int cancelAtOccurrence = 1;
    int pass = 0;  // follows the spin-ups
    bool cancel = false;
    // These hold the values the engine hands out by reference, separate from the script's returned
    // measurements.
    double osOverhead = 0;
    double cpuBaseline = 0;
    int findCalls = 0;
    int closeCalls = 0;
    spindrel::LocalDateTime now{1998, 3, 14, 15, 9, 26};
    std::function<void()> onProcessPending;

    int FindTestDisc() override { ++findCalls; record("FindTestDisc"); return script.findResult; }
    void CloseTestDisc() override { ++closeCalls; record("CloseTestDisc"); }
    void ReadAt(std::uint32_t block) override
    {
        // Each positioned read at this block starts a pass, so script functions see pass 1 after
        // the first such read.
        if (block == 210016)
            ++pass;
        record("ReadAt " + std::to_string(block));
    }
    bool ReadNext(int blocks) override { record("ReadNext " + std::to_string(blocks)); return true; }
    double TestRead16k(std::uint32_t start) override
    {
        record("TestRead16k " + std::to_string(start));
        // The location is found by integer division: start 80500 gives location 2, and 80499 gives
        // 1.
        return script.read16k(pass, static_cast<int>(start / 40250));
    }
    double TestRead2k(std::uint32_t start) override
    {
        record("TestRead2k " + std::to_string(start));
        return script.read2k(pass, static_cast<int>(start / 40250));
    }
    double TestBurst(int blocks) override { record("TestBurst " + std::to_string(blocks)); return script.burst(pass, blocks); }
    double TestOsOverhead() override { record("TestOsOverhead"); return script.osOverhead; }
    double TestRandomAccess() override { record("TestRandomAccess"); return script.randomAccess(pass); }
    double TestFullStroke() override { record("TestFullStroke"); return script.fullStroke(pass); }
    double TestCpu(std::uint32_t start, int perRead, int bps, bool calibrate) override
    {
        record("TestCpu " + std::to_string(start) + " " + std::to_string(perRead) + " " + std::to_string(bps) +
               (calibrate ? " calibrate" : " measure"));
        // Calibration returns the fixed baseline. A measurement uses the cpu function: by default
        // 300 blocks per second gives 10 percent.
        return calibrate ? script.cpuBaseline : script.cpu(pass, bps);
    }
    bool IsWindowsNT() override { return script.windowsNT; }
    spindrel::OsVersion Version() override { return script.version; }
    unsigned ReadAheadSetting() override { return script.readAhead; }
    unsigned CacheSizeSetting() override { return script.cacheSize; }
    double& OsOverhead() override { return osOverhead; }
    double& CpuBaseline() override { return cpuBaseline; }
    bool& CancelRequested() override { return cancel; }
    void ReadTimerFrequency() override { record("ReadTimerFrequency"); }
    void SetHooks(std::function<void(const std::string&)>, std::function<void(int)> progress) override
    {
        // Only the progress hook is kept; the message hook is dropped.
        progressHook = std::move(progress);
    }
    void ProcessPending() override
    {
        record("ProcessPending");
        if (onProcessPending)
            onProcessPending();
    }
    void Sleep(unsigned ms) override { record("Sleep " + std::to_string(ms)); }
    spindrel::LocalDateTime Now() override { return now; }

    std::function<void(int)> progressHook;

    int count(const std::string& prefix) const
    {
        int n = 0;
        // rfind(prefix, 0) == 0 is a starts-with test, so "ReadAt" counts every ReadAt record
        // whatever its block.
        for (const auto& c : calls)
            n += c.rfind(prefix, 0) == 0;
        return n;
    }

private:
    void record(const std::string& call)
    {
        calls.push_back(call);
        // Only matching calls count down. With cancelAtOccurrence 2, the second match sets cancel.
        // Later matches drive the counter below zero, and cancel is never cleared again. An empty
        // cancelAt turns this off.
        if (!cancelAt.empty() && call == cancelAt && --cancelAtOccurrence == 0)
            cancel = true;
    }
};

}  // namespace spindreltest
