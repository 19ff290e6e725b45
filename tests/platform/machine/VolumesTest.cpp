// Drive letters, types, free space and volume information.

#include "MachineFixture.h"

#include "win/Drive.h"
#include "win/Volumes.h"
#include "win/errors.h"

namespace {

using win::BOOL;
using win::DWORD;
using win::FALSE;
using win::LONG;
using win::MAX_PATH;
using win::TRUE;
using win::UINT;

// Checks the drives of the default machine: which letters exist and their types, free space taken
// from the profile's drive sections, volume names and serials, an empty CD tray, and the error
// mode. Each case changes the profile through the fixture's setProfile or editProfile and reads
// the result straight back through the Windows calls, so a profile edit shows in the next call.
class Volumes : public testsupport::MachineFixture {};

TEST_F(Volumes, TheDefaultMachineHasADisketteAHardDiskAndACdRom) {
    // Bits 0, 2 and 3 are A, C and D, so the mask is 1 + 4 + 8 = 13.
    EXPECT_EQ(win::GetLogicalDrives(), (1u << 0) | (1u << 2) | (1u << 3));
    struct Case {
        const char* root;
        UINT type;
    };
    // Only a drive root counts: "C:\WINDOWS" gives DRIVE_NO_ROOT_DIR, as does the absent E; "c:"
    // without a backslash and null both give DRIVE_FIXED.
    for (const Case& c : {Case{"A:\\", win::DRIVE_REMOVABLE}, Case{"C:\\", win::DRIVE_FIXED}, Case{"c:", win::DRIVE_FIXED},
                          Case{"D:\\", win::DRIVE_CDROM}, Case{"E:\\", win::DRIVE_NO_ROOT_DIR},
                          Case{"C:\\WINDOWS", win::DRIVE_NO_ROOT_DIR}, Case{nullptr, win::DRIVE_FIXED}})
        EXPECT_EQ(win::GetDriveTypeA(c.root), c.type) << (c.root ? c.root : "(null)");
}

TEST_F(Volumes, FreeSpaceComesFromTheProfileWhenItSaysSo) {
    struct Case {
        const char* bytesPerSector;
        const char* sectorsPerCluster;
        const char* total;
        const char* free;
        DWORD freeClusters, totalClusters;
    };
    // Clusters are bytes divided by bytesPerSector × sectorsPerCluster: 26214400 / 4096 = 6400 and
    // 104857600 / 4096 = 25600; 1457664 / 512 = 2847. In the last row the counts would be 131072
    // and 262144, but both stop at 65535, and 65535 × 32768 is 2 GB less one cluster.
    const std::vector<Case> cases = {
        {"512", "8", "104857600", "26214400", 6400, 25600},  // exactly 25 MB free on a 100 MB disk
        {"512", "1", "1457664", "1457664", 2847, 2847},      // an empty 1.44 MB diskette
        {"512", "64", "8589934592", "4294967296", 65535, 65535},  // at most 2 GB less one cluster
    };
    for (const auto& c : cases) {
        editProfile([&](win::Profile& p) {
            p.set("Drive C", "bytesPerSector", c.bytesPerSector);
            p.set("Drive C", "sectorsPerCluster", c.sectorsPerCluster);
            p.set("Drive C", "totalBytes", c.total);
            p.set("Drive C", "freeBytes", c.free);
        });
        DWORD spc = 0, bps = 0, freeClusters = 0, total = 0;
        ASSERT_TRUE(win::GetDiskFreeSpaceA("C:\\", &spc, &bps, &freeClusters, &total));
        EXPECT_EQ(std::to_string(bps), c.bytesPerSector);
        EXPECT_EQ(std::to_string(spc), c.sectorsPerCluster);
        EXPECT_EQ(freeClusters, c.freeClusters) << c.free;
        EXPECT_EQ(total, c.totalClusters) << c.total;
    }
}

TEST_F(Volumes, VolumeInformationOfTheDiscAndOfAFolderDrive) {
    char name[32], fs[32];
    DWORD serial = 0, maxName = 0, flags = 0;
    ASSERT_TRUE(win::GetVolumeInformationA("D:\\", name, sizeof name, &serial, &maxName, &flags, fs, sizeof fs));
    EXPECT_STREQ(name, "CDSPINDREL");
    EXPECT_STREQ(fs, "CDFS");
    EXPECT_EQ(maxName, 110u);
    EXPECT_NE(serial, 0u);

    ASSERT_TRUE(win::GetVolumeInformationA("C:\\", name, sizeof name, &serial, &maxName, &flags, fs, sizeof fs));
    EXPECT_STREQ(name, "SYSTEM");
    EXPECT_STREQ(fs, "FAT32");
    EXPECT_EQ(serial, 0x2C4119F3u);
    EXPECT_EQ(maxName, 255u);

    // Without the trailing backslash the root is refused with ERROR_INVALID_NAME.
    EXPECT_FALSE(win::GetVolumeInformationA("C:", name, sizeof name, nullptr, nullptr, nullptr, fs, sizeof fs));
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_INVALID_NAME));
    // A name buffer of 4 cannot hold "CDSPINDREL" and its terminator, so the call fails.
    EXPECT_FALSE(win::GetVolumeInformationA("D:\\", name, 4, nullptr, nullptr, nullptr, nullptr, 0));
}

TEST_F(Volumes, AnEmptyTrayHasNoVolume) {
    // With no disc the drive stays a CD-ROM, but volume and free-space queries fail with
    // ERROR_NOT_READY.
    setProfile("Drive D", "disc", "none");
    EXPECT_EQ(win::GetDriveTypeA("D:\\"), win::DRIVE_CDROM);
    char name[32];
    EXPECT_FALSE(win::GetVolumeInformationA("D:\\", name, sizeof name, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_NOT_READY));
    DWORD spc = 0;
    EXPECT_FALSE(win::GetDiskFreeSpaceA("D:\\", &spc, &spc, &spc, &spc));
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_NOT_READY));
}

TEST_F(Volumes, ErrorModeReturnsThePreviousMode) {
    // The first call sees the starting mode 0; each call returns the mode it replaces.
    EXPECT_EQ(win::SetErrorMode(win::SEM_FAILCRITICALERRORS), 0u);
    EXPECT_EQ(win::SetErrorMode(0), win::SEM_FAILCRITICALERRORS);
}

}  // namespace
