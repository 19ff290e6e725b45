// 8.3 short names: how they are made, that they stay the same between runs,
// and that they lead back to the long names.

#include "HostFiles.h"
#include "MachineFixture.h"

#include "win/FileApi.h"
#include "win/FindFile.h"
#include "win/PathApi.h"
#include "win/ShortNames.h"

#include <set>

namespace {

using win::BOOL;
using win::DWORD;
using win::FALSE;
using win::LONG;
using win::MAX_PATH;
using win::TRUE;
using win::UINT;

using testsupport::writeHostFile;

// Tests 8.3 short names through GetShortPathNameA, GetLongPathNameA and the find functions on a
// machine fixture whose drive C is a host folder. Files are made on the host side with
// writeHostFile or create_directories and then named through the Windows calls; shortPath wraps
// the lookup and turns a failure into "error N", so a mismatch shows the error code. The tests
// check how a short name is built, that a number stays with its long name through new neighbours,
// removals and a reopen, and that short paths resolve back to long ones.
std::string shortPath(const std::string& path) {
    char buf[MAX_PATH];
    DWORD n = win::GetShortPathNameA(path.c_str(), buf, sizeof buf);
    if (n == 0 || n >= sizeof buf) return "error " + std::to_string(win::GetLastError());
    return std::string(buf, n);
}

TEST(ShortNameRules, TellsWhichNamesAreAlready83) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"README.TXT", true}, {"readme.txt", true}, {"A", true},          {"SETUP.EX_", true},
        {"Program Files", false}, {"a.b.c", false}, {"LONGNAME1.TXT", false}, {"X.HTML", false},
        {".profile", false},   {"A+B.TXT", false}, {"NAME.", false},       {"", false},
        {"..", false},
    };
    // A lower-case name can still be 8.3; a trailing dot, "", "..", a second dot, a base over
    // eight, an extension over three, a leading dot or '+' all make a name invalid.
    for (const auto& [name, valid] : cases) EXPECT_EQ(win::ShortNames::isValid83(name), valid) << name;
}

class ShortNamesOnDrive : public testsupport::MachineFixture {};

TEST_F(ShortNamesOnDrive, LongNamesGetTildeNamesFromTheirFirstCharacters) {
    // "My Document.html" drops the blank, is upper-cased, keeps its first six letters MYDOCU,
    // gains ~1 and the first three letters of the extension, HTM; '+' becomes '_' and forces a
    // tilde name even on a short name; a leading dot is dropped; names already 8.3 only change
    // case.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"notes.backup.txt", "NOTESB~1.TXT"},
        {"My Document.html", "MYDOCU~1.HTM"},
        {"a+b.txt", "A_B~1.TXT"},
        {".hidden", "HIDDEN~1"},
        {"readme.txt", "README.TXT"},
        {"SETUP.EXE", "SETUP.EXE"},
    };
    int n = 0;
    for (const auto& [longName, expected] : cases) {
        // Each in a folder of its own, so numbers do not interact.
        std::string folder = "F" + std::to_string(++n);
        writeHostFile(driveHost('C') / folder / longName, "x");
        EXPECT_EQ(shortPath("C:\\" + folder + "\\" + longName), "C:\\" + folder + "\\" + expected) << longName;
    }
}

TEST_F(ShortNamesOnDrive, NumbersCountUpAndShortenTheBase) {
    std::set<std::string> seen;
    // Twelve names that share their first six letters in one folder, so each one needs its own
    // number.
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "longfilename%02d.txt", i);
        writeHostFile(driveHost('C') / "Many" / name, "x");
    }
    for (int i = 1; i <= 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "C:\\Many\\longfilename%02d.txt", i);
        std::string s = shortPath(name);
        // Every short name in the folder must be distinct.
        EXPECT_TRUE(seen.insert(s).second) << s << " given twice";
        if (i == 1) {
            EXPECT_EQ(s, "C:\\MANY\\LONGFI~1.TXT");
        }
        // At ~10 the tail takes four characters, so the base shrinks from LONGFI to LONGF to stay
        // within eight.
        if (i == 10) {
            EXPECT_EQ(s, "C:\\MANY\\LONGF~10.TXT");
        }
    }
}

TEST_F(ShortNamesOnDrive, AssignmentsSurviveNewNeighboursAndAReopen) {
    std::filesystem::create_directories(driveHost('C') / "Apps" / "Program Files");
    EXPECT_EQ(shortPath("C:\\Apps\\Program Files"), "C:\\APPS\\PROGRA~1");
    // A name that sorts first arrives later: the first one keeps its number.
    std::filesystem::create_directories(driveHost('C') / "Apps" / "Program Data");
    // Numbers follow the order of lookup, not of sorting: "Program Data" sorts before "Program
    // Files" but is asked second and gets ~2.
    EXPECT_EQ(shortPath("C:\\Apps\\Program Data"), "C:\\APPS\\PROGRA~2");
    // After reopen the same numbers come back, so assignments are kept with the machine rather
    // than worked out again.
    reopen();
    EXPECT_EQ(shortPath("C:\\Apps\\Program Files"), "C:\\APPS\\PROGRA~1");
    EXPECT_EQ(shortPath("C:\\Apps\\Program Data"), "C:\\APPS\\PROGRA~2");
}

TEST_F(ShortNamesOnDrive, AFreedShortNameIsNotGivenTwice) {
    std::filesystem::create_directories(driveHost('C') / "Apps" / "Program Files");
    EXPECT_EQ(shortPath("C:\\Apps\\Program Files"), "C:\\APPS\\PROGRA~1");
    std::filesystem::remove(driveHost('C') / "Apps" / "Program Files");
    std::filesystem::create_directories(driveHost('C') / "Apps" / "Programs Old");
    // With "Program Files" gone, PROGRA~1 goes to the next new name.
    EXPECT_EQ(shortPath("C:\\Apps\\Programs Old"), "C:\\APPS\\PROGRA~1");
    // The first name comes back: it must not share PROGRA~1 with the other.
    std::filesystem::create_directories(driveHost('C') / "Apps" / "Program Files");
    EXPECT_EQ(shortPath("C:\\Apps\\Program Files"), "C:\\APPS\\PROGRA~2");
    EXPECT_EQ(shortPath("C:\\Apps\\Programs Old"), "C:\\APPS\\PROGRA~1");
}

TEST_F(ShortNamesOnDrive, ShortNamesLeadBackToTheLongNames) {
    writeHostFile(driveHost('C') / "Program Files" / "Big Vendor" / "Read Me First.txt", "content");
    std::string s = shortPath("C:\\Program Files\\Big Vendor\\Read Me First.txt");
    EXPECT_EQ(s, "C:\\PROGRA~1\\BIGVEN~1\\README~1.TXT");

    char buf[MAX_PATH];
    // Lower-case short components are accepted, and the long path comes back with the host's
    // spelling.
    ASSERT_GT(win::GetLongPathNameA("c:\\progra~1\\bigven~1\\readme~1.txt", buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "C:\\Program Files\\Big Vendor\\Read Me First.txt");

    // Opening by the short path reaches the same host file, whose seven bytes are read back.
    win::HANDLE h = win::CreateFileA(s.c_str(), win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING, 0, 0);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    DWORD got = 0;
    EXPECT_TRUE(win::ReadFile(h, buf, 7, &got, nullptr));
    EXPECT_EQ(std::string(buf, got), "content");
    win::CloseHandle(h);

    win::WIN32_FIND_DATAA data{};
    // The wildcard is matched inside the folder reached through short components; cFileName gives
    // the long name and cAlternateFileName the short one.
    win::HANDLE f = win::FindFirstFileA("C:\\PROGRA~1\\BIGVEN~1\\READ*", &data);
    ASSERT_NE(f, win::INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "Read Me First.txt");
    EXPECT_STREQ(data.cAlternateFileName, "README~1.TXT");
    win::FindClose(f);
}

TEST_F(ShortNamesOnDrive, MissingPathsHaveNoShortName) {
    win::SetLastError(0);
    char buf[MAX_PATH];
    // The missing folder "Nothing" makes this a path-not-found error.
    EXPECT_EQ(win::GetShortPathNameA("C:\\Nothing\\here.txt", buf, sizeof buf), 0u);
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_PATH_NOT_FOUND));
}

}  // namespace
