// The engine's access layer: the drive list, the CD file system settings, the
// test disc, the two read primitives and the small utilities the timed tests
// are built on.

#include "bench.h"

#include "EngineCalls.h"
#include "win/Codepage.h"
#include "win/FileApi.h"
#include "win/KernelObjects.h"
#include "win/Volumes.h"
#include "win/RegistryApi.h"
#include "win/Rounding.h"
#include "win/SystemInfo.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench {

std::vector<std::string> CdDriveList;
win::DWORD readAheadSetting = 0;
win::DWORD cacheSizeSetting = 0;
win::HANDLE TestFile = win::INVALID_HANDLE_VALUE;
std::string TestFileName;
// TimerFrequency and TicksPerMs are filled in only by BusyWait, so they stay 0 until BusyWait has
// run at least once; the speed, access-time and polling arithmetic all divides by them.
std::int64_t TimerFrequency = 0;
double TicksPerMs = 0;
bool CancelRequested = false;
std::function<void(const std::string&)> StatusHook;
std::function<void(int)> ProgressHook;
double osOverhead = 0;
double cpuBaseline = 0;
std::function<void()> MessagePumpHook;

namespace {

// Prints "caption: text" to stderr and ends the program with status 1.
void DefaultReadErrorHook(std::string_view text, std::string_view caption) {
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    std::exit(1);
}

// Every read lands here. Unbuffered reads need a buffer aligned to the
// sector size; a page covers every device.
alignas(4096) std::byte readBuffer[kReadBufferSize];

// The CD file system's settings key under HKEY_LOCAL_MACHINE.
constexpr const char* kCdfsKey = "System\\CurrentControlSet\\Control\\FileSystem\\CDFS";
constexpr win::UINT kDriveCdrom = 5;
constexpr win::UINT kDriveRemote = 4;
constexpr win::DWORD kNoError = 0;

// Reached from ReadAt when positioning or reading fails; an empty ReadErrorHook skips straight to
// the exit.
[[noreturn]] void FatalReadError() {
    if (ReadErrorHook) ReadErrorHook(kReadErrorText, kReadErrorCaption);
    // The program ends here whatever the hook did.
    std::exit(1);
}

// Tries every letter A to Z as a root such as "D:\", but stores the two-character "D:" form, so
// the list stays in letter order within each drive type.
void AppendDrivesOfType(win::UINT type) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root{letter, ':', '\\'};
        if (win::GetDriveTypeA(root.c_str()) == type) CdDriveList.push_back(root.substr(0, 2));
    }
}

}  // namespace

std::function<void(std::string_view, std::string_view)> ReadErrorHook = DefaultReadErrorHook;

void ScanCdDrives(std::span<const std::string> params) {
    // Cleared first so that calling the scan again does not add drives twice; CD-ROM drives always
    // come before network drives.
    CdDriveList.clear();
    AppendDrivesOfType(kDriveCdrom);
    bool net = false;
    for (const auto& p : params)
        if (win::ansiUpper(p) == "NET") net = true;
    if (net) AppendDrivesOfType(kDriveRemote);

    win::HKEY key = 0;
    // When the key cannot be opened, the function returns without touching readAheadSetting or
    // cacheSizeSetting, so they keep whatever they held before.
    if (win::RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, kCdfsKey, 0, win::KEY_READ, &key) !=
        win::ERROR_SUCCESS)
        return;
    readAheadSetting = 0;
    cacheSizeSetting = 0;
    win::DWORD size = sizeof(win::DWORD);
    win::RegQueryValueExA(key, "Prefetch", nullptr, nullptr,
                          reinterpret_cast<win::LPBYTE>(&readAheadSetting), &size);
    // RegQueryValueExA overwrites size with the length it stored, so the size is set again before
    // the second query.
    size = sizeof(win::DWORD);
    win::RegQueryValueExA(key, "CacheSize", nullptr, nullptr,
                          reinterpret_cast<win::LPBYTE>(&cacheSizeSetting), &size);
    // Example: with Prefetch 64 and no CacheSize value, 0 - 64 wraps to 4,294,967,232.
    cacheSizeSetting -= readAheadSetting;  // unsigned: wraps when CacheSize is missing
    win::RegCloseKey(key);
}

void ScanCdDrives(int argc, const char* const* argv) {
    std::vector<std::string> params;
    for (int i = 1; i < argc; ++i) params.emplace_back(argv[i]);
    ScanCdDrives(params);
}

// Each drive is first opened plainly, to count the drives holding the test file and keep the last
// name found. The file is reopened for the tests only when exactly one drive matched. That reopen
// uses FILE_FLAG_NO_BUFFERING, which is why every read uses the aligned readBuffer and a whole
// number of 2048-byte blocks.
int FindTestDisc() {
    CloseTestDisc();
    int found = 0;
    std::string name;
    for (const auto& root : CdDriveList) {
        const std::string candidate = root + std::string(kTestFolder) + std::string(kTestFileName);
        const win::HANDLE h = win::CreateFileA(candidate.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ,
                                               nullptr, win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, 0);
        if (h == win::INVALID_HANDLE_VALUE) continue;
        ++found;
        name = candidate;
        win::CloseHandle(h);
    }
    if (found == 0) return 0;
    // Nothing is opened here, and the earlier CloseTestDisc has left TestFile invalid.
    if (found > 1) return 1;
    TestFile = win::CreateFileA(name.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ, nullptr,
                                win::OPEN_EXISTING,
                                win::FILE_FLAG_NO_BUFFERING | win::FILE_ATTRIBUTE_NORMAL, 0);
    if (TestFile == win::INVALID_HANDLE_VALUE) return 0;
    TestFileName = name;
    return 2;
}

void CloseTestDisc() {
    if (TestFile != win::INVALID_HANDLE_VALUE) win::CloseHandle(TestFile);
    TestFile = win::INVALID_HANDLE_VALUE;
}

bool ReadNext(int n) {
    win::DWORD got = 0;
    const auto bytes = static_cast<win::DWORD>(n) * kBlockSize;
    // The buffer holds 32768 / 2048 = 16 blocks, so for example n = 17 asks for 34,816 bytes and
    // returns false without reading.
    if (n < 1 || bytes > kReadBufferSize) return false;
    return win::ReadFile(TestFile, readBuffer, bytes, &got, nullptr) != 0;
}

void ReadAt(win::DWORD block) {
    // Example: block 320,032 gives an offset of 655,425,536, which fits in the low 32 bits, so
    // high is 0.
    const std::uint64_t offset = std::uint64_t{block} * kBlockSize;
    win::LONG high = static_cast<win::LONG>(offset >> 32);
    // INVALID_SET_FILE_POINTER can also be a valid low half of a large offset. The last error is
    // therefore cleared first, and only a nonzero GetLastError counts as a failure.
    win::SetLastError(kNoError);
    const win::DWORD low = win::SetFilePointer(TestFile, static_cast<win::LONG>(offset & 0xFFFFFFFFu),
                                               &high, win::FILE_BEGIN);
    if (low == win::INVALID_SET_FILE_POINTER && win::GetLastError() != kNoError)
        FatalReadError();
    win::DWORD got = 0;
    if (!win::ReadFile(TestFile, readBuffer, kBlockSize, &got, nullptr)) FatalReadError();
}

void ProcessPending() {
    if (MessagePumpHook) MessagePumpHook();
    win::Sleep(0);
}

bool IsWindowsNT() {
    win::OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof(info);
    if (!win::GetVersionExA(&info)) return false;
    return info.dwPlatformId == win::VER_PLATFORM_WIN32_NT;
}

// Refreshes the counter frequency on every call and spins without sleeping, so the processor stays
// busy for the whole wait.
void BusyWait(double ms) {
    win::LARGE_INTEGER frequency;
    win::QueryPerformanceFrequency(&frequency);
    TimerFrequency = frequency.QuadPart;
    TicksPerMs = static_cast<double>(TimerFrequency) / 1000.0;
    const std::int64_t t0 = detail::Counter();
    while (static_cast<double>(detail::Counter() - t0) / TicksPerMs < ms) {
    }
}

// Example: {5, 9, 7, 3} gives hi = 1 and lo = 3, so rest = {5, 7} and the result is 7. With {4, 4,
// 4, 4}, hi = lo = 0, so three values remain. Ties keep the first index because the comparisons
// are strict.
double SecondHighest(double r1, double r2, double r3, double r4) {
    const double v[4] = {r1, r2, r3, r4};
    int hi = 0;
    int lo = 0;
    for (int i = 1; i < 4; ++i) {
        if (v[i] > v[hi]) hi = i;
        if (v[i] < v[lo]) lo = i;
    }
    // The values that are neither the chosen highest nor the chosen lowest:
    // two of them, or three when all four are equal. The last two count.
    double rest[4];
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (i != hi && i != lo) rest[count++] = v[i];
    return std::max(rest[count - 2], rest[count - 1]);
}

double SecondHighest(const std::array<double, 4>& rounds) {
    return SecondHighest(rounds[0], rounds[1], rounds[2], rounds[3]);
}

void ResetEngineState() {
    // The file is closed before the handle is reset, and ReadErrorHook goes back to the default
    // rather than to empty.
    CloseTestDisc();
    CdDriveList.clear();
    readAheadSetting = cacheSizeSetting = 0;
    TestFileName.clear();
    TimerFrequency = 0;
    TicksPerMs = 0;
    CancelRequested = false;
    StatusHook = nullptr;
    ProgressHook = nullptr;
    MessagePumpHook = nullptr;
    ReadErrorHook = DefaultReadErrorHook;
    osOverhead = 0;
    cpuBaseline = 0;
}

namespace detail {

void BeginTest(const std::string& status) {
    if (StatusHook) StatusHook(status);
    if (ProgressHook) ProgressHook(0);
    ProcessPending();
}

bool ProgressPoint(double fraction) {
    // The percentage is rounded half to even: for 1/8, 12.5 becomes 12.
    if (ProgressHook) ProgressHook(static_cast<int>(win::RoundHalfEven(fraction * 100.0)));
    ProcessPending();
    // The flag is read after the pump has run, so a Cancel click handled during pumping stops the
    // loop at this same point.
    return CancelRequested;
}

}  // namespace detail
}  // namespace bench
