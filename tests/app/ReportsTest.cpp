/*
 * Checks the text reports (the details report, the comma-delimited log and the results log file)
 * and the formatting helpers they use. Fixture supplies one run of settings and results, with
 * per-pass values at index 1..passes and averages at index 0. collect turns the lines sent to a
 * LineSink into one string. expectGolden compares that string with a file under tests/app/golden.
 */
#include "core/CommaDelimitedLog.h"
#include "core/DetailsReport.h"
#include "core/ReportFormat.h"
#include "core/ResultsLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace spindrel;
namespace fs = std::filesystem;

// Without SUITE_SOURCE_DIR the path is relative to the current directory.
std::string goldenPath(const std::string& name)
{
    const char* source = std::getenv("SUITE_SOURCE_DIR");
    return std::string(source ? source : ".") + "/tests/app/golden/" + name;
}

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Set SUITE_UPDATE_GOLDEN=1 to write the golden files from the current output
// (then read the difference before committing it).
void expectGolden(const std::string& actual, const std::string& name)
{
    // In update mode the file is overwritten and no comparison is made, so the test cannot fail
    // here.
    if (std::getenv("SUITE_UPDATE_GOLDEN")) {
        std::ofstream(goldenPath(name), std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, readFile(goldenPath(name))) << "golden file " << name;
}

// A run with distinct, non-round figures so that a value in a wrong place or
// a wrong rounding shows.
struct Fixture {
    TestSettings settings;
    TestResults results;

    explicit Fixture(int passes)
    {
        settings.test16k = settings.test2k = settings.testRandom = settings.testFullStroke = true;
        settings.testBurst = settings.test4x = settings.test8x = settings.test12x = true;
        settings.testUser = true;
        settings.userCpuSpeed = 20;
        settings.passCount = passes;
        // Values differ by location i and pass k. For example, read16k at i = 1, k = 2 is 2400.5 −
        // 100 + 20 = 2320.5.
        for (int k = 1; k <= passes; ++k) {
            for (int i = 0; i < kLocations; ++i) {
                results.read16k[i][k] = 2400.5 - 100 * i + 10 * k;
                results.read2k[i][k] = 1200.25 + 11 * i - k;
            }
            results.randomAccess[k] = 95.5 + k;
            results.fullStroke[k] = 180 + 0.5 * k;
            results.burst[0][k] = 2000 + k;
            results.burst[1][k] = 4000.5 + k;
            results.burst[2][k] = 6000 - k;
            results.cpu[0][k] = 4.5 + k;
            results.cpu[1][k] = 12.5;
            results.cpu[2][k] = 20 + k;
            results.cpu[3][k] = 30.5;
        }
        // Adds each pass's share into element 0, so element 0 becomes the mean if it started at
        // zero. For example, randomAccess over 3 passes is (96.5 + 97.5 + 98.5) / 3 = 97.5.
        for (auto* rows : {&results.read16k, &results.read2k})
            for (auto& row : *rows)
                for (int k = 1; k <= passes; ++k)
                    row[0] += row[k] / passes;
        for (auto* row : {&results.randomAccess, &results.fullStroke, &results.burst[0], &results.burst[1],
                          &results.burst[2], &results.cpu[0], &results.cpu[1], &results.cpu[2], &results.cpu[3]})
            for (int k = 1; k <= passes; ++k)
                (*row)[0] += (*row)[k] / passes;
        results.weighted16k = 2100.5;
        results.driveSpeed = 1777;  // fast enough for 12X, too slow for 20X user speed
        results.autoCpuSpeed = 0;
        results.testStarted = {1998, 6, 5, 9, 4, 7};
        results.testFinished = {1998, 6, 5, 13, 15, 59};
    }

    ReportContext context() const
    {
        ReportContext c(settings, results);
        c.os = {4, 10, 1998, 1};
        c.readAheadSetting = 0;
        // 4294967295 is the largest 32-bit unsigned value.
        c.cacheSizeSetting = 4294967295u;
        c.tester = {"Drive \"X\", 24 speed", "IDE, PCI", "Pentium 200"};
        return c;
    }
};

std::string collect(const std::function<void(const LineSink&)>& write)
{
    std::string text;
    // Every line gets "\n" here, so the golden files hold LF endings. The CR LF endings come only
    // from WriteResultsLogFile.
    write([&](const std::string& line) { text += line + "\n"; });
    return text;
}

TEST(DetailsReport, OnePassAgainstGolden)
{
    Fixture f(1);
    const ReportContext c = f.context();
    expectGolden(collect([&](const LineSink& s) { WriteDetailsReport(c, true, s); }), "details-1pass.txt");
}

TEST(DetailsReport, ThreePassesOnWindowsNtWithAutoSpeedAgainstGolden)
{
    Fixture f(3);
    f.settings.testUser = false;
    f.settings.testAuto = true;
    f.settings.test4x = false;
    f.results.driveSpeed = 2100;
    f.results.autoCpuSpeed = 14;
    ReportContext c = f.context();
    c.os = {4, 0, 0x0A000565, 2};  // the build number's high word is not part of the text
    expectGolden(collect([&](const LineSink& s) { WriteDetailsReport(c, false, s); }), "details-3pass-nt.txt");
}

TEST(DetailsReport, FourXNoteOrResultFollowsTheDriveSpeed)
{
    struct Case {
        int driveSpeed;
        bool note;
    };
    // A drive speed of 588 gives the disabled note and 600 gives a result, so the cutoff lies
    // between them. Settings are reset so that only the 16k read and 4X tests are on.
    for (const Case c : {Case{588, true}, Case{600, false}}) {
        Fixture f(1);
        f.settings = TestSettings{};
        f.settings.test16k = f.settings.test4x = true;
        f.settings.passCount = 1;
        f.results.driveSpeed = c.driveSpeed;
        const ReportContext ctx = f.context();
        const std::string text = collect([&](const LineSink& s) { WriteDetailsReport(ctx, false, s); });
        EXPECT_EQ(text.find("     4X CPU disabled, drive not fast enough.\n") != std::string::npos, c.note) << c.driveSpeed;
        EXPECT_EQ(text.find("     4X CPU: ") != std::string::npos, !c.note) << c.driveSpeed;
    }
}

TEST(DetailsReport, NoReadTestsMeansNoLocationsNoReadsAndNoRating)
{
    Fixture f(2);
    f.settings.test16k = f.settings.test2k = false;
    const ReportContext c = f.context();
    const std::string text = collect([&](const LineSink& s) { WriteDetailsReport(c, false, s); });
    for (const char* absent : {"Read results tested at", "read results (average", "Drive rating"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    EXPECT_NE(text.find("2 PASS TEST RESULT AVERAGES\n"), std::string::npos);
    EXPECT_NE(text.find("PASS 2 TEST RESULTS\n"), std::string::npos);
}

TEST(CommaDelimitedLog, ThreePassesAgainstGolden)
{
    Fixture f(3);
    const ReportContext c = f.context();
    expectGolden(collect([&](const LineSink& s) { WriteCommaDelimitedLog(c, s); }), "log-3pass.exp");
}

TEST(ResultsLog, FormFollowsTheNameAndLinesEndInCrLf)
{
    struct Case {
        const char* name;
        bool comma;
    };
    // The match ignores case and needs a dot before "exp". The test expects it to be true for a
    // folder named LOGS.EXPORT even when the file ends in .txt.
    const Case cases[] = {
        {"RESULT.exp", true}, {"result.EXP", true}, {"RESULT.TXT", false}, {"LOGS.EXPORT/run.txt", true},
        {"exp", false}, {"a.ex", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsCommaDelimitedLogName(c.name), c.comma) << c.name;

    const fs::path folder = fs::temp_directory_path() / ("spindrel_log_" + std::to_string(::getpid()));
    fs::create_directories(folder / "LOGS.EXPORT");
    Fixture f(1);
    HostLogFiles files;
    for (const auto& name : {folder / "LOGS.EXPORT" / "run.txt", folder / "RESULT.TXT"}) {
        // Earlier content longer than the new report must be gone afterwards, which shows that the
        // file is truncated rather than overwritten in place.
        std::ofstream(name) << "an earlier run's content that is longer than anything written now\n"
                            << std::string(20000, 'x');
        f.settings.logFileName = name.string();
        WriteResultsLogFile(f.context(), files);
        const std::string text = readFile(name);
        const bool comma = IsCommaDelimitedLogName(name.string());
        // rfind from position 0 returning 0 is a starts-with check.
        EXPECT_EQ(text.rfind(comma ? "CD Spindrel 98 version 2.00 Test Details\r\n\"CD-ROM drive\",\"Drive \"X\", 24 speed\"\r\n"
                                   : "               CD Spindrel 98 version 2.00 Test Details\r\n \r\nCD-ROM drive: Drive \"X\", 24 speed\r\n",
                             0),
                  0u)
            << name;
        EXPECT_EQ(text.find('x' + std::string(100, 'x')), std::string::npos) << "the old content is gone";
        std::size_t lf = 0;
        std::size_t crlf = 0;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') {
                ++lf;
                // Counts only LF characters that have a CR just before them.
                crlf += i > 0 && text[i - 1] == '\r';
            }
        EXPECT_EQ(lf, crlf) << "every line ends in CR LF";
        EXPECT_TRUE(text.ends_with(" \r\n"));
    }
    fs::remove_all(folder);
}

TEST(ResultsLog, AnUnwritableFileIsSilentlySkipped)
{
    Fixture f(1);
    f.settings.logFileName = "/nonexistent-folder/RESULT.TXT";
    HostLogFiles files;
    WriteResultsLogFile(f.context(), files);  // must not throw or crash
    EXPECT_FALSE(fs::exists(f.settings.logFileName));
}

TEST(ReportFormat, NumbersTextsAndTimes)
{
    // Halves round to even, so 2.5 gives 2 and 3.5 gives 4, and −0.4 gives "0" rather than "−0".
    EXPECT_EQ(WholeNumber(2.5), "2");
    EXPECT_EQ(WholeNumber(3.5), "4");
    EXPECT_EQ(WholeNumber(-0.4), "0");
    EXPECT_EQ(RatingText(1000), "6.7");
    EXPECT_EQ(RatingText(0), "0.0");
    EXPECT_EQ(RatingText(15 * 1234.5), "123.4") << "halves to even at the decimal too";
    std::vector<std::string> locations;
    for (int i = 0; i < 9; ++i)
        locations.push_back(LocationText(i));
    EXPECT_EQ(locations, (std::vector<std::string>{"0mb", "80mb", "161mb", "242mb", "322mb", "402mb", "483mb", "564mb", "644mb"}));
    // PadField pads with spaces up to the width, and it cuts longer text to the width.
    EXPECT_EQ(PadField("161mb", 6), "161mb ");
    EXPECT_EQ(PadField("1234567", 6), "123456");
    // YesNoLine puts five spaces of indent before the label.
    EXPECT_EQ(YesNoLine("2k read enabled: ", false), "     2k read enabled: No");

    struct Case {
        const char* picture;
        LocalDateTime t;
        const char* expected;
    };
    // As these cases show, h is an unpadded 12-hour value (midnight is 12), tt gives AM/PM and t
    // its first letter, and quoted text is copied literally.
    const Case cases[] = {
        {"h:mm:ss tt", {1998, 6, 5, 0, 4, 7}, "12:04:07 AM"},
        {"h:mm:ss tt", {1998, 6, 5, 13, 15, 59}, "1:15:59 PM"},
        {"HH:mm:ss", {1998, 6, 5, 9, 4, 7}, "09:04:07"},
        {"M/d/yy", {1998, 6, 5, 9, 4, 7}, "6/5/98"},
        {"dd.MM.yyyy", {2001, 12, 24, 0, 0, 0}, "24.12.2001"},
        {"dddd, MMMM d, yyyy", {1998, 6, 5, 0, 0, 0}, "Friday, June 5, 1998"},
        {"ddd MMM 'at' h t", {1998, 6, 5, 15, 0, 0}, "Fri Jun at 3 P"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTimePicture(c.picture, c.t), c.expected) << c.picture;
    // With default formats, TimeText puts the time first and then the date, separated by a space.
    EXPECT_EQ(TimeText({1998, 6, 5, 13, 15, 59}, TimeFormats{}), "1:15:59 PM 6/5/98");
}

}  // namespace
