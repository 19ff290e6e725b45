// Opening, reading and writing files: dispositions, share modes, attributes,
// unbuffered reads and their alignment rules, files on the simulated CD-ROM.

#include "HostFiles.h"
#include "MachineFixture.h"

#include "win/FileApi.h"
#include "win/FileOps.h"
#include "win/Machine.h"

#include "sim/Clock.h"

#include <gmock/gmock.h>

#include <sys/statfs.h>

namespace {

using win::BOOL;
using win::DWORD;
using win::FALSE;
using win::LONG;
using win::MAX_PATH;
using win::TRUE;
using win::UINT;

using testsupport::patternByte;
using testsupport::readHostFile;
using testsupport::writeHostFile;
using testsupport::writePatternFile;

// The benchmark's test file on the simulated CD-ROM in drive D.
constexpr const char* kTestFile = "D:\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT";

// A buffer whose start lies exactly `offset` bytes past a 4 KB boundary.
class AlignedBuffer {
public:
    // The extra 4096 bytes leave room to slide forward to the next 4 KB boundary and still fit
    // offset plus size.
    AlignedBuffer(std::size_t size, std::size_t offset) : storage_(size + offset + 4096) {
        auto base = reinterpret_cast<std::uintptr_t>(storage_.data());
        // This is the distance to the next boundary (0 if already aligned) plus the requested
        // offset. For example, a base ending in 0xF00 (3840) gives 256, and with offset 512 the
        // skip is 768.
        std::size_t skip = (4096 - base % 4096) % 4096 + offset;
        data_ = storage_.data() + skip;
    }
    char* data() { return data_; }

private:
    // Owns the memory that data_ points into. The class never resizes it, so data_ stays valid for
    // the object's life.
    std::vector<char> storage_;
    char* data_;
};

class Files : public testsupport::MachineFixture {
protected:
    // Passes no security attributes and no template, so each test names only the parameters it
    // varies.
    static win::HANDLE open(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0) {
        return win::CreateFileA(path, access, share, nullptr, disposition, flags, 0);
    }
    static std::string readAll(const char* path) {
        win::HANDLE h = open(path, win::GENERIC_READ, win::FILE_SHARE_READ, win::OPEN_EXISTING);
        // A failed open returns the error code as text, so a content comparison shows the code
        // instead of a blank.
        if (h == win::INVALID_HANDLE_VALUE) return "error " + std::to_string(win::GetLastError());
        std::string out;
        char buf[256];
        DWORD got = 0;
        while (win::ReadFile(h, buf, sizeof buf, &got, nullptr) && got > 0) out.append(buf, got);
        win::CloseHandle(h);
        return out;
    }
};

TEST_F(Files, WriteSeekReadAndSize) {
    win::HANDLE h = open("C:\\TEMP\\data.bin", win::GENERIC_READ | win::GENERIC_WRITE, 0, win::CREATE_NEW);
    // If the create fails, LastOpenDiagnostic supplies the reason in the failure message.
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE) << win::LastOpenDiagnostic();
    DWORD n = 0;
    ASSERT_TRUE(win::WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(win::GetFileSize(h, nullptr), 11u);
    // SetFilePointer returns the new position, and the read from 6 yields the remaining five
    // bytes.
    EXPECT_EQ(win::SetFilePointer(h, 6, nullptr, win::FILE_BEGIN), 6u);
    char buf[16] = {};
    ASSERT_TRUE(win::ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(std::string(buf, n), "world");
    ASSERT_TRUE(win::ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 0u);  // the end is a successful read of nothing
    // From the end of the 11-byte file, -5 lands at 6.
    EXPECT_EQ(win::SetFilePointer(h, -5, nullptr, win::FILE_END), 6u);
    // From 6, a move of -7 would reach -1, so the call fails with ERROR_NEGATIVE_SEEK.
    EXPECT_EQ(win::SetFilePointer(h, -7, nullptr, win::FILE_CURRENT), win::INVALID_SET_FILE_POINTER);
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_NEGATIVE_SEEK));
    LONG high = 1;
    // The return value holds only the low 32 bits of the new position; the high part comes back
    // through high.
    EXPECT_EQ(win::SetFilePointer(h, 16, &high, win::FILE_BEGIN), 16u);  // 4 GB + 16
    EXPECT_EQ(high, 1);
    // SetEndOfFile cuts the file at the current position 5, which leaves "hello".
    EXPECT_TRUE(win::SetFilePointer(h, 5, nullptr, win::FILE_BEGIN) == 5u && win::SetEndOfFile(h));
    EXPECT_EQ(win::GetFileSize(h, nullptr), 5u);
    EXPECT_TRUE(win::CloseHandle(h));
    EXPECT_EQ(readHostFile(driveHost('C') / "TEMP" / "data.bin"), "hello");
    // Closing the same handle a second time fails with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(win::CloseHandle(h));
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_INVALID_HANDLE));
}

TEST_F(Files, DispositionsAnswerAsWindowsDoes) {
    struct Case {
        bool exists;
        DWORD disposition;
        bool opens;
        LONG lastError;
        const char* contentAfter;  // null: no file
    };
    // For each disposition, with and without an existing file, the table gives whether the open
    // succeeds, the last error afterwards and the content left. CREATE_ALWAYS and OPEN_ALWAYS
    // succeed on an existing file yet report ERROR_ALREADY_EXISTS. 9 is outside the defined
    // dispositions.
    const std::vector<Case> cases = {
        {false, win::CREATE_NEW, true, 0, ""},
        {true, win::CREATE_NEW, false, win::ERROR_FILE_EXISTS, "old"},
        {false, win::CREATE_ALWAYS, true, 0, ""},
        {true, win::CREATE_ALWAYS, true, win::ERROR_ALREADY_EXISTS, ""},
        {false, win::OPEN_EXISTING, false, win::ERROR_FILE_NOT_FOUND, nullptr},
        {true, win::OPEN_EXISTING, true, 0, "old"},
        {false, win::OPEN_ALWAYS, true, 0, ""},
        {true, win::OPEN_ALWAYS, true, win::ERROR_ALREADY_EXISTS, "old"},
        {false, win::TRUNCATE_EXISTING, false, win::ERROR_FILE_NOT_FOUND, nullptr},
        {true, win::TRUNCATE_EXISTING, true, 0, ""},
        {true, 9, false, win::ERROR_INVALID_PARAMETER, "old"},
    };
    int i = 0;
    for (const auto& c : cases) {
        // Each case uses its own file, so files left by earlier cases cannot affect it.
        std::string name = "case" + std::to_string(++i) + ".txt";
        auto host = driveHost('C') / name;
        if (c.exists) writeHostFile(host, "old");
        // Setting a marker first shows that an open which reports no error resets the last error
        // to 0.
        win::SetLastError(0xdeadbeef);
        win::HANDLE h = open(("C:\\" + name).c_str(), win::GENERIC_READ | win::GENERIC_WRITE, 0, c.disposition);
        EXPECT_EQ(h != win::INVALID_HANDLE_VALUE, c.opens) << "case " << i;
        EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(c.lastError)) << "case " << i;
        if (h != win::INVALID_HANDLE_VALUE) win::CloseHandle(h);
        // A null contentAfter means no file may exist afterwards, not even an empty one.
        if (c.contentAfter) EXPECT_EQ(readHostFile(host), c.contentAfter) << "case " << i;
        else EXPECT_FALSE(std::filesystem::exists(host)) << "case " << i;
    }
}

TEST_F(Files, ShareModesDecideWhetherASecondOpenIsAllowed) {
    using win::FILE_SHARE_READ;
    using win::FILE_SHARE_WRITE;
    using win::GENERIC_READ;
    using win::GENERIC_WRITE;
    struct Case {
        DWORD access1, share1, access2, share2;
        bool secondOpens;
    };
    // Each open's access must be allowed by the other's share mode. Write access next to a partner
    // that shares only reading fails, whichever of the two opens first. Access 0 requests neither
    // reading nor writing, so it conflicts with nothing.
    const std::vector<Case> cases = {
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, true},
        {GENERIC_READ, 0, GENERIC_READ, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ, GENERIC_WRITE, FILE_SHARE_READ, false},
        {GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, GENERIC_WRITE, FILE_SHARE_READ, true},
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ, false},  // second does not share write
        {GENERIC_WRITE, FILE_SHARE_READ, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, true},
        {0, 0, GENERIC_READ, 0, true},  // an open for attributes only blocks nobody
        {GENERIC_READ, FILE_SHARE_READ, 0, 0, true},
    };
    writeHostFile(driveHost('C') / "shared.txt", "x");
    int i = 0;
    for (const auto& c : cases) {
        ++i;
        win::HANDLE first = open("C:\\shared.txt", c.access1, c.share1, win::OPEN_EXISTING);
        ASSERT_NE(first, win::INVALID_HANDLE_VALUE) << "case " << i;
        // The different spelling of the name shows that both opens reach the same file.
        win::HANDLE second = open("c:\\SHARED.TXT", c.access2, c.share2, win::OPEN_EXISTING);
        EXPECT_EQ(second != win::INVALID_HANDLE_VALUE, c.secondOpens) << "case " << i;
        if (second == win::INVALID_HANDLE_VALUE)
            EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_SHARING_VIOLATION)) << "case " << i;
        else
            win::CloseHandle(second);
        win::CloseHandle(first);
    }
    // Deleting an open file is a sharing violation; after the close it goes.
    win::HANDLE h = open("C:\\shared.txt", GENERIC_READ, FILE_SHARE_READ, win::OPEN_EXISTING);
    EXPECT_FALSE(win::DeleteFileA("C:\\shared.txt"));
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_SHARING_VIOLATION));
    win::CloseHandle(h);
    // Once the last handle is closed, nothing holds the file and the delete succeeds.
    EXPECT_TRUE(win::DeleteFileA("C:\\shared.txt"));
}

TEST_F(Files, ReadOnlyFilesRefuseWritesAndDeletionAndKeepTheAttributeAfterAReopen) {
    writeHostFile(driveHost('C') / "WINDOWS" / "keep.ini", "[x]");
    // The reopen checks that the attributes set here are kept with the machine and read back from
    // it.
    ASSERT_TRUE(win::SetFileAttributesA("C:\\WINDOWS\\keep.ini", win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_HIDDEN));
    reopen();
    EXPECT_EQ(win::GetFileAttributesA("c:\\windows\\KEEP.INI"), win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_HIDDEN);
    // Every disposition that opens for write or truncates is refused with ERROR_ACCESS_DENIED.
    for (DWORD disposition : {win::OPEN_EXISTING, win::CREATE_ALWAYS, win::TRUNCATE_EXISTING}) {
        EXPECT_EQ(open("C:\\WINDOWS\\keep.ini", win::GENERIC_WRITE, 0, disposition), win::INVALID_HANDLE_VALUE);
        EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_ACCESS_DENIED));
    }
    EXPECT_FALSE(win::DeleteFileA("C:\\WINDOWS\\keep.ini"));
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_ACCESS_DENIED));
    EXPECT_EQ(readAll("C:\\WINDOWS\\keep.ini"), "[x]");  // reading stays allowed
    // Clearing the attributes to FILE_ATTRIBUTE_NORMAL lifts the protection, after which the
    // delete goes through.
    ASSERT_TRUE(win::SetFileAttributesA("C:\\WINDOWS\\keep.ini", win::FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(win::GetFileAttributesA("C:\\WINDOWS\\keep.ini"), win::FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(win::DeleteFileA("C:\\WINDOWS\\keep.ini"));
    // For a deleted file, GetFileAttributesA returns INVALID_FILE_ATTRIBUTES and sets
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(win::GetFileAttributesA("C:\\WINDOWS\\keep.ini"), win::INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, NewFilesTakeTheirCreationAttributesAndFoldersAreNotOpened) {
    win::HANDLE h = open("C:\\new.txt", win::GENERIC_WRITE, 0, win::CREATE_NEW, win::FILE_ATTRIBUTE_HIDDEN);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    win::CloseHandle(h);
    // A new file gets the archive attribute in addition to the hidden attribute it asked for.
    EXPECT_EQ(win::GetFileAttributesA("C:\\new.txt"), win::FILE_ATTRIBUTE_HIDDEN | win::FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(win::GetFileAttributesA("C:\\WINDOWS"), win::FILE_ATTRIBUTE_DIRECTORY);
    // A folder has the directory attribute but cannot be opened like a file; the open fails with
    // ERROR_ACCESS_DENIED.
    EXPECT_EQ(open("C:\\WINDOWS", win::GENERIC_READ, 0, win::OPEN_EXISTING), win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_ACCESS_DENIED));
}

TEST_F(Files, DeleteOnCloseRemovesTheFile) {
    win::HANDLE h = open("C:\\TEMP\\scratch.tmp", win::GENERIC_WRITE, 0, win::CREATE_ALWAYS, win::FILE_FLAG_DELETE_ON_CLOSE);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    // The file exists while the handle is open and disappears only at the close.
    EXPECT_TRUE(std::filesystem::exists(driveHost('C') / "TEMP" / "scratch.tmp"));
    win::CloseHandle(h);
    EXPECT_FALSE(std::filesystem::exists(driveHost('C') / "TEMP" / "scratch.tmp"));
}

struct AlignmentCase {
    std::size_t bufferOffset;
    DWORD size;
    LONG position;
    bool ok;
};

// Unbuffered reads need the buffer address, the size and the file position
// to be multiples of the volume's sector size.
void checkAlignment(const char* path, DWORD sector, const std::vector<AlignmentCase>& cases) {
    for (const auto& c : cases) {
        win::HANDLE h = win::CreateFileA(path, win::GENERIC_READ, win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING,
                                         win::FILE_FLAG_NO_BUFFERING, 0);
        ASSERT_NE(h, win::INVALID_HANDLE_VALUE) << win::LastOpenDiagnostic();
        AlignedBuffer buf(c.size + sector, c.bufferOffset);
        win::SetFilePointer(h, c.position, nullptr, win::FILE_BEGIN);
        // got starts at a marker, so a failing read is seen to reset it to 0.
        DWORD got = 0xdeadbeef;
        // Clearing the last error makes sure the ERROR_INVALID_PARAMETER checked below comes from
        // this read.
        win::SetLastError(0);
        BOOL ok = win::ReadFile(h, buf.data(), c.size, &got, nullptr);
        EXPECT_EQ(ok != FALSE, c.ok) << path << " offset " << c.bufferOffset << " size " << c.size << " at " << c.position;
        if (!ok) {
            EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_INVALID_PARAMETER));
            EXPECT_EQ(got, 0u);
        } else {
            EXPECT_EQ(got, c.size);
        }
        win::CloseHandle(h);
    }
}

TEST_F(Files, UnbufferedReadsOnTheCdRomCheckTheSectorAlignment) {
    // Sectors on the CD-ROM are 2048 bytes. Buffer offset 512, size 2047 and position 1024 each
    // break one rule and fail. 16384 bytes at 2048 * 7 and 4096 bytes at 2048 * 100 keep all three
    // rules.
    checkAlignment(kTestFile, 2048,
                   {{0, 2048, 0, true},
                    {0, 16384, 2048 * 7, true},
                    {512, 2048, 0, false},    // buffer address
                    {0, 2047, 0, false},      // size
                    {0, 2048, 1024, false},   // position
                    {0, 4096, 2048 * 100, true}});
}

TEST_F(Files, UnbufferedReadsOnAHostFolderReallyBypassTheCache) {
    writePatternFile(driveHost('C') / "big.dat", 1 << 20);
    win::HANDLE h = open("C:\\big.dat", win::GENERIC_READ, win::FILE_SHARE_READ, win::OPEN_EXISTING, win::FILE_FLAG_NO_BUFFERING);
    // Where the host file system refuses direct reads, the test checks the error and the
    // diagnostic of the failed open and then skips.
    if (h == win::INVALID_HANDLE_VALUE) {
        // The host's file system cannot: the open says so and fails.
        EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_NOT_SUPPORTED));
        EXPECT_THAT(win::LastOpenDiagnostic(), ::testing::HasSubstr("O_DIRECT"));
        GTEST_SKIP() << win::LastOpenDiagnostic();
    }
    AlignedBuffer buf(65536, 0);
    win::SetFilePointer(h, 4096 * 3, nullptr, win::FILE_BEGIN);
    DWORD got = 0;
    ASSERT_TRUE(win::ReadFile(h, buf.data(), 65536, &got, nullptr));
    ASSERT_EQ(got, 65536u);
    // Every 997th byte is compared with the pattern at file offset 12288 + i, which shows the read
    // started at the position set above.
    for (std::size_t i = 0; i < got; i += 997) ASSERT_EQ(buf.data()[i], patternByte(4096 * 3 + i)) << i;
    win::CloseHandle(h);
    // On a host folder the sector is 512 bytes. Buffer offset 8, size 100 and position 13 each
    // break a rule. Offset 4096, size 8192 and position 1024 are all multiples of 512.
    checkAlignment("C:\\big.dat", 512,
                   {{0, 512, 0, true}, {4096, 8192, 1024, true}, {8, 512, 0, false}, {0, 100, 0, false}, {0, 512, 13, false}});
}

// tmpfs refused O_DIRECT before Linux 6.6; where it still does, the open
// must fail with the reason instead of reading through the cache.
TEST_F(Files, UnbufferedOpenFailsWithTheReasonWhereTheHostCannot) {
    struct statfs fs {};
    if (::statfs("/dev/shm", &fs) != 0 || fs.f_type != 0x01021994 /* tmpfs */)
        GTEST_SKIP() << "no tmpfs at /dev/shm";
    // The temporary folder only lends a unique name; the folder actually used is created under
    // /dev/shm and removed by hand.
    testsupport::TempFolder unused;
    auto folder = std::filesystem::path("/dev/shm") / unused.path().filename();
    std::filesystem::create_directories(folder);
    writeHostFile(folder / "f.dat", std::string(4096, 'x'));
    // Drive R is mapped as a ramdisk onto the folder under /dev/shm.
    editProfile([&](win::Profile& p) {
        p.set("Drive R", "type", "ramdisk");
        p.set("Drive R", "host", folder.string());
    });
    win::HANDLE h = open("R:\\f.dat", win::GENERIC_READ, win::FILE_SHARE_READ, win::OPEN_EXISTING, win::FILE_FLAG_NO_BUFFERING);
    // The folder is removed right after the open, before either outcome leaves the test, so
    // neither path leaves it behind.
    std::filesystem::remove_all(folder);
    if (h != win::INVALID_HANDLE_VALUE) {
        win::CloseHandle(h);
        GTEST_SKIP() << "this kernel's tmpfs honours O_DIRECT";
    }
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_NOT_SUPPORTED));
    EXPECT_THAT(win::LastOpenDiagnostic(), ::testing::HasSubstr("O_DIRECT"));
}

TEST_F(Files, CdRomFilesAreReadThroughTheDriveModelAndNeverWritten) {
    auto& clock = win::Machine::current().clock();
    double before = clock.now();
    win::HANDLE h = open(kTestFile, win::GENERIC_READ, win::FILE_SHARE_READ, win::OPEN_EXISTING, win::FILE_FLAG_NO_BUFFERING);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE) << win::LastOpenDiagnostic();
    DWORD high = 0;
    // The size joins the low return value with the high half. The disc file holds at least 323,057
    // blocks of 2048 bytes, 661,620,736 bytes.
    std::uint64_t size = win::GetFileSize(h, &high) | (std::uint64_t{high} << 32);
    EXPECT_GE(size, 323057ull * 2048);
    AlignedBuffer buf(16384, 0);
    DWORD got = 0;
    ASSERT_TRUE(win::ReadFile(h, buf.data(), 16384, &got, nullptr));
    EXPECT_EQ(got, 16384u);
    EXPECT_GT(clock.now(), before);  // the read spent the drive's time
    win::CloseHandle(h);
    // Files on the disc report the read-only attribute alone.
    EXPECT_EQ(win::GetFileAttributesA(kTestFile), win::FILE_ATTRIBUTE_READONLY);

    EXPECT_EQ(open(kTestFile, win::GENERIC_WRITE, 0, win::OPEN_EXISTING), win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_ACCESS_DENIED));
    // Creating a new file on D is refused with the same error as opening an existing one for
    // write.
    EXPECT_EQ(open("D:\\new.txt", win::GENERIC_WRITE, 0, win::CREATE_NEW), win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_ACCESS_DENIED));
    EXPECT_FALSE(win::DeleteFileA(kTestFile));
}

TEST_F(Files, HostFilesOfTheDiscFolderAppearOnTheDisc) {
    // A host file under the machine's drives/d folder appears on the disc after a reopen and is
    // found regardless of case.
    writeHostFile(machineFolder() / "drives" / "d" / "media" / "Clip.avi", "movie");
    reopen();
    EXPECT_EQ(readAll("D:\\MEDIA\\clip.avi"), "movie");
}

TEST_F(Files, AnEmptyTrayIsNotReady) {
    // With no disc in the tray, opens fail with ERROR_NOT_READY instead of a file-not-found error.
    setProfile("Drive D", "disc", "none");
    EXPECT_EQ(open(kTestFile, win::GENERIC_READ, win::FILE_SHARE_READ, win::OPEN_EXISTING), win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_NOT_READY));
}

TEST_F(Files, FileTimesCompare) {
    writeHostFile(driveHost('C') / "t.txt", "x");
    win::HANDLE h = open("C:\\t.txt", win::GENERIC_READ | win::GENERIC_WRITE, 0, win::OPEN_EXISTING);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    win::FILETIME written{}, later{};
    ASSERT_TRUE(win::GetFileTime(h, nullptr, nullptr, &written));
    // 1998-06-25 00:00:00 UTC
    const win::FILETIME set = win::fileTimeFromUnixNs(898732800LL * 1'000'000'000LL);
    ASSERT_TRUE(win::SetFileTime(h, nullptr, nullptr, &set));
    ASSERT_TRUE(win::GetFileTime(h, nullptr, nullptr, &later));
    EXPECT_EQ(win::CompareFileTime(&later, &set), 0);
    // CompareFileTime answers -1, 0 or 1. The time set here lies before the write time the file
    // carried before.
    EXPECT_EQ(win::CompareFileTime(&set, &written), -1);
    EXPECT_EQ(win::CompareFileTime(&written, &set), 1);
    EXPECT_EQ(later.dwHighDateTime, 0x01BD9FCCu);  // 100 ns steps since 1601
    EXPECT_EQ(later.dwLowDateTime, 0x322A0000u);
    win::CloseHandle(h);
}

}  // namespace
