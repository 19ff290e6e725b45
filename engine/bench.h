#pragma once
// The drive test engine of cdspindrel: access to the test disc and the timed
// measurements. The engine has no window of its own; it reports through two
// hooks (a status text and a progress percentage) and reads one flag,
// CancelRequested, which the application owns. All state is module-level and
// exists once, as the program has exactly one test file open at a time.

#include "win/types.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// A block is one CD-ROM data sector; positions in the test file are block numbers.
inline constexpr win::DWORD kBlockSize = 2048;
// The read buffer holds 16 blocks; the engine never reads more than 8 at once.
inline constexpr std::size_t kReadBufferSize = 32768;
// Where the test file lives on the disc, below the drive root ("D:").
inline constexpr std::string_view kTestFolder = "\\BENCHMARKS\\CDSPINDREL\\";
inline constexpr std::string_view kTestFileName = "CDDEMO.DAT";
// The one fatal error: a positioned read that the drive refuses.
inline constexpr std::string_view kReadErrorText = "Error reading from CD-ROM.";
inline constexpr std::string_view kReadErrorCaption = "CD Spindrel";

// ---- Module state -------------------------------------------------------

// Candidate drives in letter order ("D:"), CD-ROM drives first, then network
// drives when the program was started with NET. Built once by ScanCdDrives.
extern std::vector<std::string> CdDriveList;
// "Prefetch" of the CD file system key; 0 when absent.
extern win::DWORD readAheadSetting;
// "CacheSize" minus "Prefetch", wrapping as unsigned 32-bit arithmetic.
extern win::DWORD cacheSizeSetting;
// The open test file; INVALID_HANDLE_VALUE when none is open.
extern win::HANDLE TestFile;
// The full name of the test file that FindTestDisc opened ("D:\BENCHMARKS\...").
extern std::string TestFileName;
// Counter ticks per second and per millisecond.
extern std::int64_t TimerFrequency;
extern double TicksPerMs;
// Set by the Cancel button; checked at every progress point.
extern bool CancelRequested;
// Told the name of the test that is starting.
extern std::function<void(const std::string&)> StatusHook;
// Told the progress of the test in hand, a whole percentage 0 to 100.
extern std::function<void(int)> ProgressHook;
// Milliseconds of a read without seek, subtracted by the access tests.
extern double osOverhead;
// Polls per millisecond of the idle processor, measured by the calibration.
extern double cpuBaseline;

// ---- Hooks the application installs ---------------------------------------

// Processes all pending window messages; ProcessPending calls it and then
// yields. Empty by default (nothing to process without a user interface).
extern std::function<void()> MessagePumpHook;
// Shows the fatal read error (text and caption) and ends the program. The
// default prints the message to stderr and exits with status 1. Should an
// installed hook return, the engine ends the program itself with status 1;
// tests install a hook that leaves the engine's flow by other means.
extern std::function<void(std::string_view text, std::string_view caption)> ReadErrorHook;

// ---- Operations -----------------------------------------------------------

// Start-up step: lists the CD-ROM drives (and the network drives when a
// parameter equals "NET" in any case) and reads the CD file system settings.
// params are the program's command-line parameters without the program name.
void ScanCdDrives(std::span<const std::string> params);
// The same with the program's argv (argv[0], the program name, is skipped).
void ScanCdDrives(int argc, const char* const* argv);
// 0: no disc found or the test file could not be opened; 1: more than one
// disc found (nothing is opened); 2: exactly one found and TestFile is open.
int FindTestDisc();
void CloseTestDisc();
// Reads n blocks (1 to 16) at the current position; false when the read failed.
bool ReadNext(int n);
// Reads one block at the given block number; a failure is fatal (ReadErrorHook).
void ReadAt(win::DWORD block);
// Lets the user interface run (MessagePumpHook), then gives up the time slice.
void ProcessPending();
bool IsWindowsNT();
// Polls the performance counter until ms milliseconds have passed.
void BusyWait(double ms);
// One outlier is dropped at each end of the four round results and the better
// of the two middle values is returned.
double SecondHighest(double r1, double r2, double r3, double r4);
double SecondHighest(const std::array<double, 4>& rounds);

// Sequential read speed in KB/s from the start block, 16 KB and 2 KB reads.
double TestRead16k(win::DWORD startBlock);
double TestRead2k(win::DWORD startBlock);
// Milliseconds of a one-block read that needs no seek.
double TestOsOverhead();
// Milliseconds per random / full-stroke access, osOverhead subtracted.
double TestRandomAccess();
double TestFullStroke();
// Burst speed in KB/s of reads of n blocks (1, 4 or 8) served from the drive's buffer.
double TestBurst(int n);
// Calibrate (returns polls per millisecond) or measure (returns the processor
// share in percent, at least 1) while reading blocksPerRead blocks at a pace of
// blocksPerSecond.
double TestCpu(win::DWORD startBlock, int blocksPerRead, int blocksPerSecond, bool calibrate);

// ---- Helpers shared with the application and the tests --------------------

// The status texts of the tests.
std::string BurstStatusText(int n);
std::string CpuStatusText(int blocksPerSecond, bool calibrate);
// The 200 block numbers of the random access test, in the order they are read.
std::vector<win::DWORD> RandomPositions();
// Slot length in milliseconds and reads per round of the processor test.
double CpuSlotMs(int blocksPerRead, int blocksPerSecond);
int CpuReadsPerRound(double slotMs);
// The arithmetic of the tests, on the module's TimerFrequency: the speed of a
// 512 KB round, the mean of the eight overhead reads, an access time per read
// less osOverhead, the burst speed of the best try, and the processor test's
// polls per millisecond (calibration) and utilization (against cpuBaseline).
double RoundSpeed(std::int64_t roundTicks);
double OverheadMs(std::int64_t totalTicks);
double AccessTimeMs(std::int64_t ticks, int reads);
double BurstSpeed(std::int64_t bestTicks, int n);
double CpuCalibration(const std::array<double, 4>& counts, int readsPerRound, double slotMs);
double CpuUtilization(const std::array<double, 4>& counts, int readsPerRound, double slotMs);
// Puts the module state back to what it is when the program starts (tests).
void ResetEngineState();

}  // namespace bench
