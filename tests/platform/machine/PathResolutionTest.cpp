// Windows paths: the full-path rules, and resolution on the host that never
// leaves a drive's folder, hostile paths included.

#include "HostFiles.h"
#include "MachineFixture.h"

#include "win/Drive.h"
#include "win/FileApi.h"
#include "win/FileOps.h"
#include "win/Machine.h"
#include "win/PathApi.h"
#include "win/PathResolver.h"
#include "win/errors.h"

#include <gmock/gmock.h>

namespace {

using win::BOOL;
using win::DWORD;
using win::FALSE;
using win::LONG;
using win::MAX_PATH;
using win::TRUE;
using win::UINT;

using testsupport::writeHostFile;

// Fixture that makes C:\Work\Sub the current folder before each test, so relative paths below
// resolve against it.
class Paths : public testsupport::MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        std::filesystem::create_directories(driveHost('C') / "Work" / "Sub");
        // An ASSERT in SetUp stops the test if the folder can't be entered.
        ASSERT_TRUE(win::SetCurrentDirectoryA("C:\\Work\\Sub"));
    }

    // GetFullPathNameA as a string, or "error N".
    static std::string full(const std::string& path) {
        char buf[MAX_PATH];
        // Seeds the last error so an "error N" string can only show a code this call set.
        win::SetLastError(0xdeadbeef);
        DWORD n = win::GetFullPathNameA(path.c_str(), sizeof buf, buf, nullptr);
        if (n == 0) return "error " + std::to_string(win::GetLastError());
        // A result at or above the buffer size means the path didn't fit and the number counts the
        // size needed.
        return n < sizeof buf ? std::string(buf, n) : "too long";
    }
};

struct FullCase {
    std::string input;
    std::string expected;
};

TEST_F(Paths, FullPathNamesFollowTheWindowsRules) {
    // A 256-character name is too long on its own; longPath is 3 + 100 + 1 + 100 + 1 + 60 = 265
    // characters, too long in total although no single name is.
    const std::string longName(256, 'x');
    const std::string longPath = "C:\\" + std::string(100, 'a') + "\\" + std::string(100, 'b') + "\\" + std::string(60, 'c');
    const std::vector<FullCase> cases = {
        {"file.txt", "C:\\Work\\Sub\\file.txt"},
        {".\\file.txt", "C:\\Work\\Sub\\file.txt"},
        {"..\\x", "C:\\Work\\x"},
        {"..\\..\\..\\..\\x", "C:\\x"},
        {"\\x\\y", "C:\\x\\y"},
        {"/x/y", "C:\\x\\y"},
        {"c:/a/./b//c", "C:\\a\\b\\c"},
        {"C:\\a\\b\\..\\..\\..", "C:\\"},
        {"C:\\name. ", "C:\\name"},
        {"C:", "C:\\Work\\Sub"},
        {"C:more", "C:\\Work\\Sub\\more"},
        {"D:foo", "D:\\foo"},
        {"a:x", "A:\\x"},
        {"\\\\server\\share\\a\\..\\..\\b", "\\\\server\\share\\b"},
        {"//server/share/dir/f", "\\\\server\\share\\dir\\f"},
        {"", "error " + std::to_string(win::ERROR_BAD_PATHNAME)},
        {"C:\\a<b", "error " + std::to_string(win::ERROR_INVALID_NAME)},
        {"C:\\dir\\con", "error " + std::to_string(win::ERROR_INVALID_NAME)},
        {"C:\\lpt1.txt", "error " + std::to_string(win::ERROR_INVALID_NAME)},
        {"1:\\x", "error " + std::to_string(win::ERROR_INVALID_NAME)},
        {"\\\\?\\C:\\x", "error " + std::to_string(win::ERROR_INVALID_NAME)},
        {"\\\\.\\CdRom0", "error " + std::to_string(win::ERROR_INVALID_NAME)},
        {"\\\\server", "error " + std::to_string(win::ERROR_BAD_PATHNAME)},
        {"C:\\" + longName, "error " + std::to_string(win::ERROR_FILENAME_EXCED_RANGE)},
        {longPath, "error " + std::to_string(win::ERROR_FILENAME_EXCED_RANGE)},
        {std::string("C:\\a\tb"), "error " + std::to_string(win::ERROR_INVALID_NAME)},
    };
    // Each failure shows the input it came from.
    for (const auto& c : cases) EXPECT_EQ(full(c.input), c.expected) << "input \"" << c.input << "\"";
}

TEST_F(Paths, FullPathNameReportsTheNeededSizeAndTheFilePart) {
    // The 4-byte buffer is too small, so the call returns the size needed including the zero, 19 +
    // 1 = 20 for "C:\Work\Sub\abc.txt", and writes nothing.
    char small[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(win::GetFullPathNameA("abc.txt", sizeof small, small, nullptr),
              std::string("C:\\Work\\Sub\\abc.txt").size() + 1);
    EXPECT_EQ(small[0], 'z');  // nothing written
    char buf[MAX_PATH];
    char* filePart = nullptr;
    // With a large enough buffer filePart points at the last name in the result.
    ASSERT_GT(win::GetFullPathNameA("abc.txt", sizeof buf, buf, &filePart), 0u);
    ASSERT_NE(filePart, nullptr);
    EXPECT_STREQ(filePart, "abc.txt");
}

TEST_F(Paths, EachDriveKeepsItsOwnCurrentFolder) {
    std::filesystem::create_directories(driveHost('A') / "Disk1");
    // After this A is the current drive, so a plain relative name resolves on A while "C:x" still
    // uses C's own current folder.
    ASSERT_TRUE(win::SetCurrentDirectoryA("A:\\Disk1"));
    char buf[MAX_PATH];
    ASSERT_GT(win::GetCurrentDirectoryA(sizeof buf, buf), 0u);
    EXPECT_STREQ(buf, "A:\\Disk1");
    EXPECT_EQ(full("x"), "A:\\Disk1\\x");
    EXPECT_EQ(full("C:x"), "C:\\Work\\Sub\\x");
    // A missing folder reports FILE_NOT_FOUND; a file given as a folder reports DIRECTORY.
    EXPECT_FALSE(win::SetCurrentDirectoryA("C:\\NoSuchFolder"));
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_FILE_NOT_FOUND));
    writeHostFile(driveHost('C') / "plain.txt", "x");
    EXPECT_FALSE(win::SetCurrentDirectoryA("C:\\plain.txt"));
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_DIRECTORY));
}

TEST_F(Paths, WellKnownFoldersAnswerByTheBufferRules) {
    char buf[MAX_PATH];
    // On success the return is the length without the zero: "C:\TEMP\" is 8.
    EXPECT_EQ(win::GetTempPathA(sizeof buf, buf), 8u);
    EXPECT_STREQ(buf, "C:\\TEMP\\");
    char small[5] = "zzzz";
    // When the buffer is too small the return counts the zero as well and the buffer stays
    // untouched; with exactly 11 bytes it fits and returns 10.
    EXPECT_EQ(win::GetWindowsDirectoryA(small, sizeof small), 11u);  // "C:\WINDOWS" and its zero
    EXPECT_STREQ(small, "zzzz");
    EXPECT_EQ(win::GetWindowsDirectoryA(buf, 11), 10u);
    EXPECT_STREQ(buf, "C:\\WINDOWS");
    char name[MAX_PATH];
    // With 0 as the unique number the call picks the name itself and creates the file, which
    // starts with folder and prefix and ends in ".TMP".
    UINT n = win::GetTempFileNameA("C:\\TEMP", "kvu", 0, name);
    ASSERT_NE(n, 0u);
    EXPECT_EQ(win::GetFileAttributesA(name), win::FILE_ATTRIBUTE_ARCHIVE);  // created, empty
    EXPECT_EQ(std::string(name).substr(0, 11), "C:\\TEMP\\kvu");
    EXPECT_TRUE(std::string(name).ends_with(".TMP"));
}

TEST_F(Paths, NamesResolveWithoutRegardToCase) {
    writeHostFile(driveHost('C') / "Program Files" / "Vendor" / "ReadMe.TXT", "hello");
    DWORD error = 0;
    // resolvePath reports each component in the case stored on the host, and GetLongPathNameA
    // gives the same spelling.
    auto r = win::resolvePath(win::Machine::current(), "c:\\PROGRAM FILES\\vendor\\readme.txt", &error);
    ASSERT_TRUE(r) << error;
    EXPECT_TRUE(r->exists);
    EXPECT_EQ(r->path.full(), "C:\\Program Files\\Vendor\\ReadMe.TXT");
    char buf[MAX_PATH];
    ASSERT_GT(win::GetLongPathNameA("c:\\program files\\VENDOR\\README.txt", buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, "C:\\Program Files\\Vendor\\ReadMe.TXT");
}

// One path to resolve and the error it must give.
struct HostileCase {
    std::string path;
    LONG error;  // 0: resolves, and must stay inside drive C's folder
};

TEST_F(Paths, HostilePathsNeverLeaveTheDriveFolder) {
    // The secret lies beside the machine folder, outside every drive folder; links in C reach it
    // as a folder link, a file link and a relative link climbing up, while "dangling" points at
    // nothing and "alias" stays inside C.
    const auto outside = machineFolder().parent_path() / "outside";
    writeHostFile(outside / "secret.txt", "secret");
    writeHostFile(driveHost('C') / "real" / "inner.txt", "inner");
    std::filesystem::create_directory_symlink(outside, driveHost('C') / "escape");
    std::filesystem::create_symlink(outside / "secret.txt", driveHost('C') / "secret-link.txt");
    std::filesystem::create_directory_symlink(driveHost('C') / "real", driveHost('C') / "alias");
    std::filesystem::create_symlink(driveHost('C') / "missing", driveHost('C') / "dangling");
    std::filesystem::create_directory_symlink("../../..", driveHost('C') / "up");

    // Besides ".." stopping at C:\, links whose target leaves the drive folder or does not exist
    // are denied, a link within the folder resolves, and a zero byte, a stream suffix or a
    // wildcard makes the name invalid.
    const std::vector<HostileCase> cases = {
        // ".." stops at the root: these name C:\outside, which does not exist.
        {"C:\\..\\..\\..\\outside\\secret.txt", win::ERROR_PATH_NOT_FOUND},
        {"C:\\real\\..\\..\\..\\..\\outside\\secret.txt", win::ERROR_PATH_NOT_FOUND},
        {"..\\..\\..\\..\\..\\..\\..\\outside\\secret.txt", win::ERROR_PATH_NOT_FOUND},
        {"C:/../../outside/secret.txt", win::ERROR_PATH_NOT_FOUND},
        {"C:\\..\\..\\real\\inner.txt", 0},
        {"C:\\..\\secret.txt", 0},
        {"C:\\escape\\secret.txt", win::ERROR_ACCESS_DENIED},
        {"C:\\escape", win::ERROR_ACCESS_DENIED},
        {"C:\\ESCAPE\\..\\escape\\secret.txt", win::ERROR_ACCESS_DENIED},
        {"C:\\secret-link.txt", win::ERROR_ACCESS_DENIED},
        {"C:\\up\\outside\\secret.txt", win::ERROR_ACCESS_DENIED},
        {"C:\\dangling", win::ERROR_ACCESS_DENIED},
        {"C:\\alias\\inner.txt", 0},
        {std::string("C:\\real\\inner.txt") + '\0' + "..\\..\\x", win::ERROR_INVALID_NAME},
        {"C:\\real\\inner.txt:stream", win::ERROR_INVALID_NAME},
        {"C:\\real\\*", win::ERROR_INVALID_NAME},
        {"C:\\" + std::string(300, 'a'), win::ERROR_FILENAME_EXCED_RANGE},
        {std::string(40000, '\\'), win::ERROR_FILENAME_EXCED_RANGE},
        {"\\\\nobody\\share\\x", win::ERROR_BAD_NET_NAME},
        {"Q:\\x", win::ERROR_PATH_NOT_FOUND},
        {"C:\\real\\inner.txt\\below", win::ERROR_PATH_NOT_FOUND},
    };
    // The drive folder is made canonical once so each resolved host path can be compared with it
    // by prefix.
    const auto root = std::filesystem::canonical(driveHost('C'));
    for (const auto& c : cases) {
        DWORD error = 0;
        auto r = win::resolvePath(win::Machine::current(), c.path, &error);
        // Long inputs such as the 40000 backslashes are cut to 60 characters in messages.
        const std::string shown = c.path.size() > 60 ? c.path.substr(0, 60) + "..." : c.path;
        if (c.error != 0) {
            EXPECT_FALSE(r) << shown;
            EXPECT_EQ(error, static_cast<DWORD>(c.error)) << shown;
        } else {
            ASSERT_TRUE(r) << shown << " error " << error;
            // weakly_canonical follows the links in the part of the path that exists, so a host
            // path leading out through a link would fail the prefix check.
            auto host = std::filesystem::weakly_canonical(r->host);
            EXPECT_TRUE(host.native().starts_with(root.native())) << shown << " -> " << host;
        }
        // Whatever the outcome, the secret cannot be read through the path.
        std::string copy = c.path;
        win::HANDLE h = win::CreateFileA(copy.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ, nullptr,
                                         win::OPEN_EXISTING, 0, 0);
        if (h != win::INVALID_HANDLE_VALUE) {
            char buf[16] = {};
            DWORD got = 0;
            // Sixteen bytes are enough to catch the six-byte secret.
            win::ReadFile(h, buf, sizeof buf, &got, nullptr);
            EXPECT_NE(std::string(buf, got), "secret") << shown;
            win::CloseHandle(h);
        }
    }
}

TEST_F(Paths, SharesAndMappedDrivesResolveThroughTheNetworkConnections) {
    // The profile maps the share \\lab\tools to a folder under the machine folder and makes N a
    // remote drive bound to that share.
    editProfile([](win::Profile& p) {
        p.set("Network", "\\\\lab\\tools", "shares/tools");
        p.set("Drive N", "type", "remote");
        p.set("Drive N", "unc", "\\\\lab\\tools");
    });
    writeHostFile(machineFolder() / "shares" / "tools" / "Bin" / "tool.txt", "on the share");

    // The share is reached by UNC path in other case, by drive letter, and by drive letter with
    // forward slashes in lower case.
    for (const char* path : {"\\\\LAB\\Tools\\bin\\TOOL.TXT", "N:\\Bin\\tool.txt", "n:/bin/tool.txt"}) {
        win::HANDLE h = win::CreateFileA(path, win::GENERIC_READ, win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING, 0, 0);
        ASSERT_NE(h, win::INVALID_HANDLE_VALUE) << path << " error " << win::GetLastError();
        char buf[32] = {};
        DWORD got = 0;
        EXPECT_TRUE(win::ReadFile(h, buf, sizeof buf, &got, nullptr));
        EXPECT_EQ(std::string(buf, got), "on the share") << path;
        win::CloseHandle(h);
    }
    // ".." stops at the share's root as it does at a drive's.
    DWORD error = 0;
    // Both ".." steps stop at the share root, so the path names machine.ini inside the share,
    // which resolves but does not exist.
    auto r = win::resolvePath(win::Machine::current(), "\\\\lab\\tools\\..\\..\\machine.ini", &error);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->exists);
}

}  // namespace
