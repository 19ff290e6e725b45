/*
 * Forwards each DriveEngine call to the bench module's functions and variables, and reads the
 * clock and operating-system version from the machine. The accessors that return references hand
 * out bench's own variables, so a write through them changes the state the bench tests read.
 */
#include "ustart/BenchEngine.h"

#include "bench.h"

#include "win/PerformanceCounter.h"
#include "win/SystemInfo.h"

#include <ctime>

namespace spindrel {

int BenchEngine::FindTestDisc() { return bench::FindTestDisc(); }
void BenchEngine::CloseTestDisc() { bench::CloseTestDisc(); }
void BenchEngine::ReadAt(std::uint32_t block) { bench::ReadAt(block); }
bool BenchEngine::ReadNext(int blocks) { return bench::ReadNext(blocks); }
double BenchEngine::TestRead16k(std::uint32_t startBlock) { return bench::TestRead16k(startBlock); }
double BenchEngine::TestRead2k(std::uint32_t startBlock) { return bench::TestRead2k(startBlock); }
double BenchEngine::TestBurst(int blocks) { return bench::TestBurst(blocks); }
double BenchEngine::TestOsOverhead() { return bench::TestOsOverhead(); }
double BenchEngine::TestRandomAccess() { return bench::TestRandomAccess(); }
double BenchEngine::TestFullStroke() { return bench::TestFullStroke(); }

double BenchEngine::TestCpu(std::uint32_t startBlock, int blocksPerRead, int blocksPerSecond, bool calibrate)
{
    return bench::TestCpu(startBlock, blocksPerRead, blocksPerSecond, calibrate);
}

bool BenchEngine::IsWindowsNT() { return bench::IsWindowsNT(); }

OsVersion BenchEngine::Version()
{
    win::OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    // dwOSVersionInfoSize must hold the structure's size before the call; if the call fails, the
    // result is a value-initialized OsVersion.
    if (!win::GetVersionExA(&info))
        return {};
    return {info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber, info.dwPlatformId};
}

unsigned BenchEngine::ReadAheadSetting() { return bench::readAheadSetting; }
unsigned BenchEngine::CacheSizeSetting() { return bench::cacheSizeSetting; }
double& BenchEngine::OsOverhead() { return bench::osOverhead; }
double& BenchEngine::CpuBaseline() { return bench::cpuBaseline; }
bool& BenchEngine::CancelRequested() { return bench::CancelRequested; }

void BenchEngine::ReadTimerFrequency()
{
    win::LARGE_INTEGER frequency{};
    win::QueryPerformanceFrequency(&frequency);
    bench::TimerFrequency = frequency.QuadPart;
    // A counter at 1,000,000 Hz gives 1000 ticks per millisecond.
    bench::TicksPerMs = static_cast<double>(bench::TimerFrequency) / 1000.0;
}

void BenchEngine::SetHooks(std::function<void(const std::string&)> status, std::function<void(int)> progress)
{
    // The hooks are moved into bench's variables, replacing any set before.
    bench::StatusHook = std::move(status);
    bench::ProgressHook = std::move(progress);
}

void BenchEngine::ProcessPending() { bench::ProcessPending(); }
void BenchEngine::Sleep(unsigned milliseconds) { win::Sleep(milliseconds); }

LocalDateTime BenchEngine::Now()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar values; a tm_mon
    // of 0 becomes month 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

}  // namespace spindrel
