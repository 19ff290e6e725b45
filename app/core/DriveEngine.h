#pragma once
// What the application asks of the drive test engine. The program binds it to
// the engine module; tests bind it to a scripted engine, so that the sequencer
// and the windows can be checked figure by figure.

#include "core/ReportContext.h"

#include <cstdint>
#include <functional>
#include <string>

namespace spindrel {

class DriveEngine {
public:
    virtual ~DriveEngine() = default;

    // 0: no disc, 1: more than one disc, 2: exactly one and the test file is open.
    virtual int FindTestDisc() = 0;
    virtual void CloseTestDisc() = 0;
    virtual void ReadAt(std::uint32_t block) = 0;
    virtual bool ReadNext(int blocks) = 0;

    virtual double TestRead16k(std::uint32_t startBlock) = 0;
    virtual double TestRead2k(std::uint32_t startBlock) = 0;
    virtual double TestBurst(int blocks) = 0;
    virtual double TestOsOverhead() = 0;
    virtual double TestRandomAccess() = 0;
    virtual double TestFullStroke() = 0;
    virtual double TestCpu(std::uint32_t startBlock, int blocksPerRead, int blocksPerSecond, bool calibrate) = 0;

    virtual bool IsWindowsNT() = 0;
    virtual OsVersion Version() = 0;
    virtual unsigned ReadAheadSetting() = 0;
    virtual unsigned CacheSizeSetting() = 0;

    virtual double& OsOverhead() = 0;
    virtual double& CpuBaseline() = 0;
    virtual bool& CancelRequested() = 0;
    // Reads TimerFrequency afresh and sets TicksPerMs.
    virtual void ReadTimerFrequency() = 0;
    virtual void SetHooks(std::function<void(const std::string&)> status, std::function<void(int)> progress) = 0;
    // Lets the windows process pending messages, then yields.
    virtual void ProcessPending() = 0;
    virtual void Sleep(unsigned milliseconds) = 0;
    // The current local date and time.
    virtual LocalDateTime Now() = 0;
};

}  // namespace spindrel
