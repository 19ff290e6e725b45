/*
 * Writes the plain-text details report line by line through a LineSink, in the same order as the
 * comma-delimited log. It writes a centred title, then the optional tester descriptions and the
 * indented test parameters. Then comes one block for the averages and one block per pass, with
 * units. readBlock lays out a read test as an average line followed by nine fixed-width value
 * columns. The caller decides whether the tester descriptions appear; the results log asks for
 * them.
 */
#include "core/DetailsReport.h"

#include "core/ProductText.h"

namespace spindrel {

namespace {

// This prefixes every detail line; YesNoLine adds its own five blanks to match.
const char* const kIndent = "     ";
// Location texts take six characters, values seven: the value columns drift
// one character per column against the location row, as the report always did.
constexpr std::size_t kLocationWidth = 6;
constexpr std::size_t kValueWidth = 7;

// Writes two lines for slot k of one read test: the label with the nine-location average, then the
// values in seven-character columns.
void readBlock(const LineSink& out, const char* label, const std::array<Row, kLocations>& rows, int k)
{
    double sum = 0;
    std::string values = kIndent;
    for (int i = 0; i < kLocations; ++i) {
        sum += rows[i][k];
        // Each value is padded or cut to seven characters; 612 becomes "612" followed by four
        // blanks.
        values += PadField(WholeNumber(rows[i][k]), kValueWidth);
    }
    // The label ends in "(average ", so the line reads, for example, "16k read results (average
    // 600kps)" when the nine values sum to 5400.
    out(std::string(kIndent) + label + WholeNumber(sum / 9) + "kps)");
    out(values);
}

}  // namespace

void WriteDetailsReport(const ReportContext& c, bool IncludeTesterInfo, const LineSink& out)
{
    const TestSettings& s = c.settings;
    const TestResults& r = c.results;
    const int n = s.passCount;
    const std::string in = kIndent;

    // The title is pushed right by 15 blanks.
    out(std::string(15, ' ') + kVersionTitle + " Test Details");
    out(" ");
    if (IncludeTesterInfo) {
        out("CD-ROM drive: " + c.tester[0]);
        out("CD-ROM controller: " + c.tester[1]);
        out("Computer Type: " + c.tester[2]);
        out(" ");
    }
    out("TEST PARAMETERS");
    out(in + "Test started at: " + TimeText(r.testStarted, c.timeFormats));
    out(in + "Test finished at: " + TimeText(r.testFinished, c.timeFormats));
    // Same rule as the log: platform 2 is NT, and anything else also gets the Windows 95 cache
    // settings.
    if (c.os.platformId == 2) {
        out(in + "Operating system: Windows NT " + WindowsVersionText(c.os));
    } else {
        out(in + "Operating system: Windows 95 " + WindowsVersionText(c.os));
        out(in + "Win95 read-ahead buffer: " + std::to_string(c.readAheadSetting) + "k");
        out(in + "Win95 cache size: " + std::to_string(c.cacheSizeSetting) + "k");
    }
    out(in + "Number of passes: " + std::to_string(n));
    out(YesNoLine("16k read enabled: ", s.test16k));
    out(YesNoLine("2k read enabled: ", s.test2k));
    out(YesNoLine("Random access enabled: ", s.testRandom));
    out(YesNoLine("Full stroke access enabled: ", s.testFullStroke));
    out(YesNoLine("Interface burst test enabled: ", s.testBurst));
    const bool cpuEnabled[] = {s.test4x, s.test8x, s.test12x};
    const char* const cpuNames[] = {"4X", "8X", "12X"};
    for (int row = 0; row < 3; ++row) {
        out(YesNoLine(std::string(cpuNames[row]) + " CPU utilization enabled: ", cpuEnabled[row]));
        // This note appears only for a row that was enabled but failed the speed check; such rows
        // get no result line in the blocks below.
        if (cpuEnabled[row] && !CpuRowFastEnough(row, r.driveSpeed))
            out(in + cpuNames[row] + " CPU disabled, drive not fast enough.");
    }
    out(YesNoLine("Auto speed CPU utilization enabled: ", s.testAuto));
    if (s.testAuto) {
        out(r.autoCpuSpeed > 0 ? in + "Auto-selected CPU speed: " + std::to_string(r.autoCpuSpeed)
                               : in + "Auto CPU disabled - drive not fast enough.");
    }
    out(YesNoLine("User-defined CPU utilization enabled: ", s.testUser));
    if (s.testUser) {
        out(!UserCpuFastEnough(r.driveSpeed, s.userCpuSpeed)
                ? in + "User-defined CPU disabled - drive not fast enough."
                : in + "User-defined CPU speed: " + std::to_string(s.userCpuSpeed));
    }
    if (s.test16k || s.test2k) {
        out(in + "Read results tested at: ");
        std::string locations = in;
        for (int i = 0; i < kLocations; ++i)
            locations += PadField(LocationText(i), kLocationWidth);
        out(locations);
    }
    out(" ");

    // Slot 0, the averages, is written first, then passes 1 to n. A single pass stops after slot
    // 0, since its average equals pass 1.
    for (int k = 0; k <= n; ++k) {
        if (n == 1 && k == 1)
            break;
        out(k == 0 ? std::to_string(n) + " PASS TEST RESULT AVERAGES" : "PASS " + std::to_string(k) + " TEST RESULTS");
        if (s.test16k)
            readBlock(out, "16k read results (average ", r.read16k, k);
        if (s.test2k)
            readBlock(out, "2k read results (average ", r.read2k, k);
        if (s.test16k)
            out(in + "Drive rating: " + RatingText(r.weighted16k) + "X (weighted average)");
        if (s.testBurst) {
            out(in + "2k burst speed: " + WholeNumber(r.burst[0][k]) + "kps");
            out(in + "8k burst speed: " + WholeNumber(r.burst[1][k]) + "kps");
            out(in + "16k burst speed: " + WholeNumber(r.burst[2][k]) + "kps");
        }
        if (s.testRandom)
            out(in + "Random access: " + WholeNumber(r.randomAccess[k]) + "ms");
        if (s.testFullStroke)
            out(in + "Full stroke access: " + WholeNumber(r.fullStroke[k]) + "ms");
        for (int row = 0; row < 3; ++row) {
            if (cpuEnabled[row] && CpuRowFastEnough(row, r.driveSpeed))
                out(in + cpuNames[row] + " CPU: " + WholeNumber(r.cpu[row][k]) + "%");
        }
        // Auto and user results both come from cpu row kUserOrAutoCpuRow.
        if (s.testAuto && r.autoCpuSpeed > 0)
            out(in + "Auto " + std::to_string(r.autoCpuSpeed) + "X CPU: " + WholeNumber(r.cpu[kUserOrAutoCpuRow][k]) + "%");
        if (s.testUser && UserCpuFastEnough(r.driveSpeed, s.userCpuSpeed))
            out(in + "User " + std::to_string(s.userCpuSpeed) + "X CPU: " + WholeNumber(r.cpu[kUserOrAutoCpuRow][k]) + "%");
        out(" ");
    }
}

}  // namespace spindrel
