#pragma once
// Everything a report reads: the run's settings and results, the engine's CD
// file system settings, the operating system and the tester's descriptions.

#include "core/ReportFormat.h"
#include "core/TestResults.h"
#include "core/TestSettings.h"

#include <array>
#include <string>

namespace spindrel {

struct OsVersion {
    unsigned major = 4;
    unsigned minor = 10;
    unsigned build = 1998;
    unsigned platformId = 1;  // 2: Windows NT
};

struct ReportContext {
    ReportContext(const TestSettings& s, const TestResults& r) : settings(s), results(r) {}

    const TestSettings& settings;
    const TestResults& results;
    OsVersion os;
    unsigned readAheadSetting = 0;
    unsigned cacheSizeSetting = 0;
    TimeFormats timeFormats;
    std::array<std::string, 3> tester;  // drive, controller, computer
};

// "4.0 build 1381": major, minor, and the low 16 bits of the build number.
std::string WindowsVersionText(const OsVersion& os);

// Whether the drive was fast enough for the CPU test of row 0 to 2 (4X, 8X,
// 12X), by the sequencer's own rule.
bool CpuRowFastEnough(int row, int driveSpeed);
// The same for the user-defined speed factor.
bool UserCpuFastEnough(int driveSpeed, int userCpuSpeed);

}  // namespace spindrel
