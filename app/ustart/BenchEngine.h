/*
 * Declares the engine adapter that the application hands to its windows, with each DriveEngine
 * call bound to the bench module or to the machine.
 */
#pragma once
// The application's view of the engine, bound to the engine module and the
// machine it runs on.

#include "core/DriveEngine.h"

namespace spindrel {

class BenchEngine : public DriveEngine {
public:
    int FindTestDisc() override;
    void CloseTestDisc() override;
    void ReadAt(std::uint32_t block) override;
    bool ReadNext(int blocks) override;
    double TestRead16k(std::uint32_t startBlock) override;
    double TestRead2k(std::uint32_t startBlock) override;
    double TestBurst(int blocks) override;
    double TestOsOverhead() override;
    double TestRandomAccess() override;
    double TestFullStroke() override;
    double TestCpu(std::uint32_t startBlock, int blocksPerRead, int blocksPerSecond, bool calibrate) override;
    bool IsWindowsNT() override;
    OsVersion Version() override;
    unsigned ReadAheadSetting() override;
    unsigned CacheSizeSetting() override;
    // These three return references to the engine module's own variables, so callers can both read
    // and set them; CancelRequested is how the Cancel button stops a run.
    double& OsOverhead() override;
    double& CpuBaseline() override;
    bool& CancelRequested() override;
    void ReadTimerFrequency() override;
    void SetHooks(std::function<void(const std::string&)> status, std::function<void(int)> progress) override;
    void ProcessPending() override;
    void Sleep(unsigned milliseconds) override;
    LocalDateTime Now() override;
};

}  // namespace spindrel
