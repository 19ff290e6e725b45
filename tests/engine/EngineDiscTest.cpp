// Drive list, CD file system settings, the test disc and the read primitives,
// through machine profiles.

#include "EngineTestSupport.h"

#include "win/FileApi.h"
#include "win/RegistryApi.h"
#include "sim/Disc.h"

#include <filesystem>
#include <fstream>

namespace {

using enginetest::EngineFixture;

// Registry key under HKEY_LOCAL_MACHINE where the CDFS Prefetch and CacheSize values are read.
constexpr const char* kCdfs = "System\\CurrentControlSet\\Control\\FileSystem\\CDFS";

// A network drive N: whose host folder holds a (short) test file.
void putTestFileOnNetworkDrive(testsupport::MachineFixture& f, const std::filesystem::path& machine) {
    (void)f;
    // Matches the path FindTestDisc opens, BENCHMARKS\CDSPINDREL\CDDEMO.DAT, under the host folder
    // of the network drive N:.
    const auto folder = machine / "drives" / "n" / "BENCHMARKS" / "CDSPINDREL";
    std::filesystem::create_directories(folder);
    // 64 blocks of 2,048 bytes.
    std::ofstream(folder / "CDDEMO.DAT", std::ios::binary) << std::string(64 * 2048, 'x');
}

class EngineDisc : public EngineFixture {};

TEST_F(EngineDisc, DriveListHasCdromDrivesThenNetworkDrivesWithNet) {
    setSection("Drive E", {{"type", "cdrom"}, {"device", "sim:8x-clv"}, {"disc", "none"}});
    setSection("Drive N", {{"type", "remote"}, {"host", "drives/n"}});
    struct Row {
        std::vector<std::string> params;
        std::vector<std::string> drives;
    };
    // NET is accepted in any case and at any position, but only as a whole parameter: "NETWORK"
    // and "-NET" do not add N:. The D: drive comes from the default profile.
    const Row rows[] = {
        {{}, {"D:", "E:"}},
        {{"NET"}, {"D:", "E:", "N:"}},
        {{"net"}, {"D:", "E:", "N:"}},
        {{"/x", "nEt"}, {"D:", "E:", "N:"}},
        {{"NETWORK"}, {"D:", "E:"}},
        {{"-NET"}, {"D:", "E:"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.params));
        // Each scan replaces CdDriveList, so the rows do not affect one another.
        bench::ScanCdDrives(row.params);
        EXPECT_EQ(bench::CdDriveList, row.drives);
    }
    // The argc/argv overload skips the program name and treats "Net" like the vector form.
    const char* argv[] = {"cdspindrel", "Net"};
    bench::ScanCdDrives(2, argv);
    EXPECT_EQ(bench::CdDriveList, (std::vector<std::string>{"D:", "E:", "N:"}));
}

TEST_F(EngineDisc, FindTestDiscCountsTheDrivesHoldingTheDisc) {
    struct Row {
        const char* name;
        const char* dDisc;      // disc in D:, "none" for an empty tray
        const char* eDevice;    // E: when not empty
        bool net;
        int result;
    };
    // The result is 2 when exactly one listed drive holds the test disc, 1 when more than one does
    // and 0 when none does; a network drive counts only with NET.
    const Row rows[] = {
        {"one disc in D:", "test", "", false, 2},
        {"empty tray", "none", "", false, 0},
        {"two discs", "test", "sim:4x-clv", false, 1},
        {"disc on the network, NET", "none", "", true, 2},
        {"disc on the network, no NET", "none", "", false, 0},
        {"CD and network disc, NET", "test", "", true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // An empty device string marks E: as absent.
        setSection("Drive E", {{"type", *row.eDevice ? "cdrom" : "none"}, {"device", row.eDevice}});
        setSection("Drive N", {{"type", "remote"}, {"host", "drives/n"}});
        setSection("Drive D", {{"disc", row.dDisc}});
        putTestFileOnNetworkDrive(*this, machineFolder());
        bench::ScanCdDrives(row.net ? std::vector<std::string>{"NET"} : std::vector<std::string>{});
        EXPECT_EQ(bench::FindTestDisc(), row.result);
        // The test file stays open only for result 2.
        EXPECT_EQ(bench::TestFile != win::INVALID_HANDLE_VALUE, row.result == 2);
        // Closing resets the handle, so the next row starts without an open file.
        bench::CloseTestDisc();
        EXPECT_EQ(bench::TestFile, win::INVALID_HANDLE_VALUE);
    }
}

TEST_F(EngineDisc, NoCdromDriveAtAll) {
    setProfile("Drive D", "type", "none");
    bench::ScanCdDrives(std::vector<std::string>{});
    EXPECT_TRUE(bench::CdDriveList.empty());
    EXPECT_EQ(bench::FindTestDisc(), 0);
}

// FindTestDisc opens the file on D: and records its full path in TestFileName.
TEST_F(EngineDisc, FindTestDiscOpensTheFileOnceAndNamesIt) {
    openTestDisc();
    const win::HANDLE first = bench::TestFile;
    EXPECT_EQ(bench::TestFileName, "D:\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT");
    // A new search closes the open file first.
    ASSERT_EQ(bench::FindTestDisc(), 2);
    // The old handle can be probed only if the new open returned a different value; an equal value
    // may be the same handle reused.
    if (first != bench::TestFile) {
        win::DWORD got = 0;
        std::byte buf[16];
        EXPECT_FALSE(win::ReadFile(first, buf, 16, &got, nullptr)) << "the first handle is still open";
    }
}

TEST_F(EngineDisc, CdfsSettingsFromTheRegistry) {
    struct Row {
        const char* name;
        bool key;
        std::optional<win::DWORD> prefetch, cacheSize;
        win::DWORD readAhead, cache;
    };
    // The expectations fit cache = CacheSize − Prefetch in an unsigned DWORD: 64 − 4 = 60, 64 − 0
    // = 64, and 0 − 4 wraps to 0xFFFFFFFC; with no key, both stay as they were.
    const Row rows[] = {
        {"key missing", false, std::nullopt, std::nullopt, 0, 0},
        {"key without values", true, std::nullopt, std::nullopt, 0, 0},
        {"both", true, 4, 64, 4, 60},
        {"Prefetch without CacheSize", true, 4, std::nullopt, 4, 0xFFFFFFFCu},
        {"CacheSize only", true, std::nullopt, 64, 0, 64},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from a deleted key, so values left by the previous row cannot carry
        // over.
        win::RegDeleteKeyA(win::HKEY_LOCAL_MACHINE, kCdfs);
        if (row.key) {
            win::HKEY key = 0;
            ASSERT_EQ(win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, kCdfs, &key), win::ERROR_SUCCESS);
            for (auto [name, value] : {std::pair{"Prefetch", row.prefetch}, std::pair{"CacheSize", row.cacheSize}}) {
                if (!value) continue;
                const win::DWORD v = *value;
                ASSERT_EQ(win::RegSetValueExA(key, name, 0, win::REG_DWORD,
                                              reinterpret_cast<const win::BYTE*>(&v), sizeof v),
                          win::ERROR_SUCCESS);
            }
            win::RegCloseKey(key);
        }
        // When the key exists, the scan must overwrite this preset for the row's values to appear.
        bench::readAheadSetting = bench::cacheSizeSetting = 0xDEADBEEF;
        if (!row.key) bench::readAheadSetting = bench::cacheSizeSetting = 0;
        bench::ScanCdDrives(std::vector<std::string>{});
        EXPECT_EQ(bench::readAheadSetting, row.readAhead);
        EXPECT_EQ(bench::cacheSizeSetting, row.cache);
    }
}

TEST_F(EngineDisc, IsWindowsNTFollowsThePlatform) {
    // The default profile is not NT; the platform entry switches it.
    EXPECT_FALSE(bench::IsWindowsNT());
    setProfile("System", "platform", "nt");
    EXPECT_TRUE(bench::IsWindowsNT());
}

TEST_F(EngineDisc, ReadsMoveThePosition) {
    openTestDisc();
    // ReadAt reads one block, so reading at 1,000 leaves the position at 1,001.
    bench::ReadAt(1000);
    EXPECT_EQ(currentBlock(), 1001u);
    EXPECT_TRUE(bench::ReadNext(8));
    EXPECT_EQ(currentBlock(), 1009u);
    // A read larger than the buffer fails without moving the position.
    EXPECT_FALSE(bench::ReadNext(17));  // more than the buffer holds
    EXPECT_EQ(currentBlock(), 1009u);
    // Past the end of the file: no data, no error.
    bench::ReadAt(400'000);
    // Past the end, a read returns success with no data and reports no error.
    EXPECT_TRUE(bench::ReadNext(8));
    EXPECT_TRUE(readErrors.empty());
}

TEST_F(EngineDisc, AFailedPositionedReadIsFatal) {
    // The drive cannot read the block of the first random position.
    constexpr win::DWORD kBad = 245'482;
    // The bad block is placed at the first random position inside the test file, counted from the
    // file's first block on the disc.
    const auto first = sim::Disc::testDisc(1).lookup("\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT")->firstBlock;
    setProfile("Drive D", "errorBlocks", std::to_string(first + kBad));
    openTestDisc();
    // Block 245,481 reads normally; only the bad block aborts.
    EXPECT_NO_THROW(bench::ReadAt(kBad - 1));
    // A failed ReadAt reports the error and then ends the program, which the fixture turns into
    // ReadAborted.
    EXPECT_THROW(bench::ReadAt(kBad), enginetest::ReadAborted);
    EXPECT_EQ(readErrors, std::vector<std::string>{"CD Spindrel|Error reading from CD-ROM."});
    // ReadNext only reports the failure.
    bench::ReadAt(kBad - 12);
    // ReadAt(kBad − 12) leaves the position at kBad − 11; the first eight blocks end at kBad − 4,
    // and the next eight include kBad and fail.
    EXPECT_TRUE(bench::ReadNext(8));
    EXPECT_FALSE(bench::ReadNext(8));
    EXPECT_EQ(readErrors.size(), 1u);
    // Inside a timed stretch the program ends as well, after the test began.
    std::vector<std::string> status;
    // Captures status texts, showing that the random test announced itself before its first read
    // failed.
    bench::StatusHook = [&](const std::string& s) { status.push_back(s); };
    EXPECT_THROW(bench::TestRandomAccess(), enginetest::ReadAborted);
    EXPECT_EQ(status, std::vector<std::string>{"Current Test: Random Seek"});
    EXPECT_EQ(readErrors.size(), 2u);
}

TEST_F(EngineDisc, AHostFolderCdromDriveIsReadUnbuffered) {
    // A real drive's files: a short test file in a host folder.
    const auto folder = machineFolder() / "drives" / "r" / "BENCHMARKS" / "CDSPINDREL";
    std::filesystem::create_directories(folder);
    // 2,000 blocks, enough for a read at block 100 plus the following reads.
    std::ofstream(folder / "CDDEMO.DAT", std::ios::binary) << std::string(2000 * 2048, 'r');
    setSection("Drive D", {{"type", "none"}});
    setSection("Drive R", {{"type", "cdrom"}, {"host", "drives/r"}});
    bench::ScanCdDrives(std::vector<std::string>{});
    EXPECT_EQ(bench::CdDriveList, std::vector<std::string>{"R:"});
    const int found = bench::FindTestDisc();
    // Skips when the host file system refuses an unbuffered open, and reports the open's
    // diagnostic.
    if (found == 0) GTEST_SKIP() << "this host folder cannot be read unbuffered: " << win::LastOpenDiagnostic();
    ASSERT_EQ(found, 2);
    openTestDisc();
    EXPECT_GT(bench::TestRead16k(100), 0);
    // The position shows one block for ReadAt(100), then 4 and 128 reads of 8 blocks: 100 + 1 + 32
    // + 1,024 = 1,157.
    EXPECT_EQ(currentBlock(), 100u + 1 + 4 * 8 + 128 * 8);
    EXPECT_TRUE(readErrors.empty());
}

}  // namespace
