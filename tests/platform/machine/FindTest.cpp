// Searching folders with wildcards.

#include "HostFiles.h"
#include "MachineFixture.h"

#include "win/FileApi.h"
#include "win/FindFile.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

using win::BOOL;
using win::DWORD;
using win::FALSE;
using win::LONG;
using win::MAX_PATH;
using win::TRUE;
using win::UINT;

using testsupport::writeHostFile;

// No fixture is needed: matchesWildcard is checked as a plain function against a table of pattern,
// name and expected result.
TEST(Wildcards, MatchAsWindowsMatches) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"*", "anything.txt", true},      {"*.*", "noextension", true},   {"*.txt", "READ.TXT", true},
        {"*.txt", "read.txt.bak", false}, {"read?.txt", "read1.txt", true}, {"read?.txt", "read.txt", false},
        {"read??", "read", true},         {"read??", "read12", true},      {"read??", "read123", false},
        {"*e*", "Setup.exe", true},       {"s*p.exe", "SETUP.EXE", true},  {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},       {"data.*", "data", true},        {"data.*", "data.bin", true},
        {"DATA", "data", true},           {"x?z", "xz", false},            {"**.dll", "a.dll", true},
    };
    // The pattern and name are streamed into each failure so the broken row can be found.
    for (const auto& c : cases)
        EXPECT_EQ(win::matchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

// Fixture adding a helper that runs a whole FindFirstFileA/FindNextFileA search and collects the
// names.
class Find : public testsupport::MachineFixture {
protected:
    // All names a search finds, long names, in order.
    static std::vector<std::string> names(const char* pattern, std::vector<std::string>* shorts = nullptr) {
        std::vector<std::string> found;
        win::WIN32_FIND_DATAA data;
        // Filling the record with a non-zero byte first means a field the search leaves unwritten
        // can't pass for an empty string.
        std::memset(&data, 0xEE, sizeof data);
        win::HANDLE h = win::FindFirstFileA(pattern, &data);
        // A failed first search gives an empty list, so callers can't tell a failure from no
        // matches through this helper.
        if (h == win::INVALID_HANDLE_VALUE) return found;
        do {
            found.emplace_back(data.cFileName);
            // Short names are collected only when a vector is passed, one per long name and in the
            // same order.
            if (shorts) shorts->emplace_back(data.cAlternateFileName);
        } while (win::FindNextFileA(h, &data));
        // The loop ends when FindNextFileA returns false; the last error must then be
        // NO_MORE_FILES rather than some other failure, and the handle must close.
        EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_NO_MORE_FILES));
        EXPECT_TRUE(win::FindClose(h));
        return found;
    }
};

TEST_F(Find, FindsByLongAndShortNames) {
    const auto dir = driveHost('C') / "Media";
    writeHostFile(dir / "clip1.avi", "12345");
    writeHostFile(dir / "clip2.avi", "1");
    writeHostFile(dir / "Intro Movie.mpeg", "1");
    writeHostFile(dir / "notes.txt", "1");
    std::filesystem::create_directories(dir / "Sub");
    using ::testing::ElementsAre;
    using ::testing::UnorderedElementsAre;

    // Case is ignored in both the folder name and the pattern.
    EXPECT_THAT(names("C:\\Media\\*.avi"), UnorderedElementsAre("clip1.avi", "clip2.avi"));
    EXPECT_THAT(names("C:\\media\\CLIP?.AVI"), UnorderedElementsAre("clip1.avi", "clip2.avi"));
    // The short name INTROM~1.MPE matches "*.mpe" although the long one does not.
    std::vector<std::string> shorts;
    EXPECT_THAT(names("C:\\Media\\*.mpe", &shorts), ElementsAre("Intro Movie.mpeg"));
    EXPECT_THAT(shorts, ElementsAre("INTROM~1.MPE"));
    // "*.*" also returns the folder's "." and ".." entries and the subfolder Sub.
    EXPECT_THAT(names("C:\\Media\\*.*"),
                UnorderedElementsAre(".", "..", "clip1.avi", "clip2.avi", "Intro Movie.mpeg", "notes.txt", "Sub"));
    EXPECT_THAT(names("C:\\Media\\notes.txt"), ElementsAre("notes.txt"));
}

TEST_F(Find, ReportsSizeAttributesAndNoAlternateNameForShortNames) {
    // FILE.BIN is already a valid short name, so no alternate name is expected; 70000 bytes fit
    // entirely in the low size word.
    writeHostFile(driveHost('C') / "Data" / "FILE.BIN", std::string(70000, 'x'));
    std::filesystem::create_directories(driveHost('C') / "Data" / "Folder");
    win::WIN32_FIND_DATAA data{};
    win::HANDLE h = win::FindFirstFileA("C:\\Data\\file.bin", &data);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.nFileSizeLow, 70000u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(data.dwFileAttributes, win::FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_STREQ(data.cAlternateFileName, "");
    // Only the high word of the write time is checked, enough to show a time was filled in.
    EXPECT_NE(data.ftLastWriteTime.dwHighDateTime, 0u);
    win::FindClose(h);
    // A folder path without wildcards finds the folder itself.
    h = win::FindFirstFileA("C:\\Data\\Folder", &data);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, win::FILE_ATTRIBUTE_DIRECTORY);
    win::FindClose(h);
}

TEST_F(Find, FailuresTellNothingMatchedFromNoSuchFolder) {
    writeHostFile(driveHost('C') / "Some" / "a.txt", "1");
    struct Case {
        const char* pattern;
        LONG error;
    };
    // FILE_NOT_FOUND means the folder exists but nothing matched; PATH_NOT_FOUND covers a missing
    // folder, a file used as a folder and an unknown drive.
    for (const Case& c : {Case{"C:\\Some\\*.doc", win::ERROR_FILE_NOT_FOUND},
                          Case{"C:\\None\\*.*", win::ERROR_PATH_NOT_FOUND},
                          Case{"C:\\Some\\a.txt\\*", win::ERROR_PATH_NOT_FOUND},
                          Case{"Q:\\*", win::ERROR_PATH_NOT_FOUND}}) {
        win::WIN32_FIND_DATAA data{};
        // Clearing the last error first makes sure the code checked was set by this call.
        win::SetLastError(0);
        EXPECT_EQ(win::FindFirstFileA(c.pattern, &data), win::INVALID_HANDLE_VALUE) << c.pattern;
        EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(c.error)) << c.pattern;
    }
}

TEST_F(Find, RootSearchesHaveNoDotEntries) {
    writeHostFile(driveHost('A') / "DISK1.ID", "1");
    // At a drive root "*.*" gives only the files, with no "." or "..".
    EXPECT_THAT(names("A:\\*.*"), ::testing::ElementsAre("DISK1.ID"));
}

TEST_F(Find, SearchesTheDiscInTheSimulatedDrive) {
    // Written before reopen so the machine's D drive shows this folder beside the disc's own
    // content.
    writeHostFile(machineFolder() / "drives" / "d" / "Setup Files" / "data1.cab", "cab");
    reopen();
    win::WIN32_FIND_DATAA data{};
    // BENCHMARKS is never written by the test, so this search finds content the simulated disc
    // supplies itself.
    win::HANDLE h = win::FindFirstFileA("D:\\BENCHMARKS\\CDSPINDREL\\*.dat", &data);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE) << win::GetLastError();
    EXPECT_STREQ(data.cFileName, "CDDEMO.DAT");
    EXPECT_EQ(data.dwFileAttributes, win::FILE_ATTRIBUTE_READONLY);
    // The size is rebuilt as 64 bits from its high and low words before comparing.
    EXPECT_GE((std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow, 323057ull * 2048);
    win::FindClose(h);
    std::vector<std::string> shorts;
    // The short form SETUPF~1 of "Setup Files" works as a folder name inside a search path.
    EXPECT_THAT(names("D:\\SETUPF~1\\*.CAB", &shorts), ::testing::ElementsAre("data1.cab"));
    EXPECT_THAT(names("D:\\*"), ::testing::IsSupersetOf({"BENCHMARKS", "Setup Files"}));
}

TEST_F(Find, SearchHandlesAreNotFileHandles) {
    writeHostFile(driveHost('C') / "x.txt", "1");
    win::WIN32_FIND_DATAA data{};
    win::HANDLE h = win::FindFirstFileA("C:\\*.txt", &data);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    // CloseHandle refuses a search handle; only FindClose ends it, and a second FindClose reports
    // an invalid handle.
    EXPECT_FALSE(win::CloseHandle(h));
    EXPECT_TRUE(win::FindClose(h));
    EXPECT_FALSE(win::FindClose(h));
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_INVALID_HANDLE));
}

}  // namespace
