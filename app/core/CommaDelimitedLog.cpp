/*
 * Writes the comma-delimited results log through a LineSink. It starts with a title, the tester's
 * three descriptions as quoted pairs and the test parameters as bare text lines. Then comes one
 * block for the averages and one block per pass. Quoted value lines are built by fields, and
 * readRow supplies one slot of the nine location rows. Each line is included by the same settings
 * and CpuRowFastEnough/UserCpuFastEnough checks the details report uses, so a skipped or disabled
 * test yields no result line.
 */
#include "core/CommaDelimitedLog.h"

#include "core/ProductText.h"

#include <initializer_list>
#include <vector>

namespace spindrel {

namespace {

// Fields are quoted and joined by commas; their contents are written as they
// are, so a quote or comma typed by the tester is not escaped.
std::string fields(const std::vector<std::string>& values)
{
    std::string line;
    for (const auto& v : values) {
        if (!line.empty())
            line += ',';
        // Each value is wrapped in quotes and placed after a comma unless it is first; for
        // example, a and 12 give "a","12".
        line += '"' + v + '"';
    }
    return line;
}

// Returns the label followed by the nine locations' values from slot k, each rounded half-to-even.
// Slot 0 holds the averages after a complete run.
std::vector<std::string> readRow(const char* label, const std::array<Row, kLocations>& rows, int k)
{
    std::vector<std::string> v{label};
    for (int i = 0; i < kLocations; ++i)
        v.push_back(WholeNumber(rows[i][k]));
    return v;
}

}  // namespace

void WriteCommaDelimitedLog(const ReportContext& c, const LineSink& out)
{
    const TestSettings& s = c.settings;
    const TestResults& r = c.results;
    const int n = s.passCount;

    out(std::string(kVersionTitle) + " Test Details");
    out(fields({"CD-ROM drive", c.tester[0]}));
    out(fields({"CD-ROM controller", c.tester[1]}));
    out(fields({"Computer Type", c.tester[2]}));
    out("TEST PARAMETERS");
    out("Test started at: " + TimeText(r.testStarted, c.timeFormats));
    out("Test finished at: " + TimeText(r.testFinished, c.timeFormats));
    // platformId 2 means Windows NT. Any other value is written as Windows 95 together with the
    // engine's read-ahead and cache sizes.
    if (c.os.platformId == 2) {
        out("Operating system: Windows NT " + WindowsVersionText(c.os));
    } else {
        out("Operating system: Windows 95 " + WindowsVersionText(c.os));
        out("Win95 read-ahead buffer: " + std::to_string(c.readAheadSetting) + "k");
        out("Win95 cache size: " + std::to_string(c.cacheSizeSetting) + "k");
    }
    out("Number of passes: " + std::to_string(n));
    auto yesNo = [&](const char* label, bool flag) { out(std::string(label) + (flag ? "Yes" : "No")); };
    yesNo("16k read enabled: ", s.test16k);
    yesNo("2k read enabled: ", s.test2k);
    yesNo("Random access enabled: ", s.testRandom);
    yesNo("Full stroke access enabled: ", s.testFullStroke);
    yesNo("Interface burst test enabled: ", s.testBurst);
    // The index in these arrays is the cpu row and the CpuRowFastEnough row: 0 is 4X, 1 is 8X, 2
    // is 12X.
    const bool cpuEnabled[] = {s.test4x, s.test8x, s.test12x};
    const char* const cpuNames[] = {"4X", "8X", "12X"};
    for (int row = 0; row < 3; ++row) {
        yesNo((std::string(cpuNames[row]) + " CPU utilization enabled: ").c_str(), cpuEnabled[row]);
        // Example: driveSpeed 1150 gives 1150 × 1.02 = 1173, which is not above the 1200 needed
        // for 8X. The 8X row is then marked disabled here and left out of every result block.
        if (cpuEnabled[row] && !CpuRowFastEnough(row, r.driveSpeed))
            out(std::string(cpuNames[row]) + " CPU disabled, drive not fast enough.");
    }
    yesNo("Auto speed CPU utilization enabled: ", s.testAuto);
    if (s.testAuto) {
        // autoCpuSpeed is 0 when the automatic test could not run, so that case prints the
        // disabled note instead of a speed.
        out(r.autoCpuSpeed > 0 ? "Auto-selected CPU speed: " + std::to_string(r.autoCpuSpeed)
                               : std::string("Auto CPU disabled - drive not fast enough."));
    }
    yesNo("User-defined CPU utilization enabled: ", s.testUser);
    if (s.testUser) {
        out(!UserCpuFastEnough(r.driveSpeed, s.userCpuSpeed) ? std::string("User-defined CPU disabled - drive not fast enough.")
                                                             : "User-defined CPU speed: " + std::to_string(s.userCpuSpeed));
    }
    // The location header appears only when a read test ran. It lists the megabyte marks 0, 80,
    // 161, ... 644 as bare numbers.
    if (s.test16k || s.test2k) {
        std::vector<std::string> v{"Read results tested at (mb)"};
        for (int i = 0; i < kLocations; ++i)
            v.push_back(LocationNumber(i));
        out(fields(v));
    }
    out(" ");

    // Slot 0, the averages, comes first, then passes 1 to n. With one pass, the average equals
    // pass 1, so the loop stops after slot 0 rather than writing the same block twice.
    for (int k = 0; k <= n; ++k) {
        if (n == 1 && k == 1)
            break;
        out(k == 0 ? std::to_string(n) + " PASS TEST RESULT AVERAGES" : "PASS " + std::to_string(k) + " TEST RESULTS");
        if (s.test16k)
            out(fields(readRow("16k read", r.read16k, k)));
        if (s.test2k)
            out(fields(readRow("2k read", r.read2k, k)));
        if (s.test16k)
            out(fields({"Drive rating (weighted average, X)", RatingText(r.weighted16k)}));
        if (s.testBurst) {
            out(fields({"2k burst speed", WholeNumber(r.burst[0][k])}));
            out(fields({"8k burst speed", WholeNumber(r.burst[1][k])}));
            out(fields({"16k burst speed", WholeNumber(r.burst[2][k])}));
        }
        if (s.testRandom)
            out(fields({"Random access", WholeNumber(r.randomAccess[k])}));
        if (s.testFullStroke)
            out(fields({"Full stroke access", WholeNumber(r.fullStroke[k])}));
        for (int row = 0; row < 3; ++row) {
            if (cpuEnabled[row] && CpuRowFastEnough(row, r.driveSpeed))
                out(fields({std::string(cpuNames[row]) + " CPU", WholeNumber(r.cpu[row][k])}));
        }
        if (s.testAuto && r.autoCpuSpeed > 0)
            out(fields({"Auto " + std::to_string(r.autoCpuSpeed) + "X CPU", WholeNumber(r.cpu[kUserOrAutoCpuRow][k])}));
        if (s.testUser && UserCpuFastEnough(r.driveSpeed, s.userCpuSpeed))
            out(fields({"User " + std::to_string(s.userCpuSpeed) + "X CPU", WholeNumber(r.cpu[kUserOrAutoCpuRow][k])}));
        out(" ");
    }
}

}  // namespace spindrel
