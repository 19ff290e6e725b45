// The operating system's version per profile.

#include "MachineFixture.h"

#include "win/SystemInfo.h"
#include "win/errors.h"

#include <cstring>

namespace {

// One profile's expected answers: the fields GetVersionExA fills, the service-pack text, and
// packed, the single double word GetVersion returns for the same profile.
struct VersionRow {
    const char* profile;
    win::DWORD major;
    win::DWORD minor;
    win::DWORD build;  // as GetVersionExA reports it
    win::DWORD platform;
    const char* csd;
    win::DWORD packed;  // GetVersion
};

const VersionRow kVersionRows[] = {
    {"win98", 4, 10, 0x040A07CE, win::VER_PLATFORM_WIN32_WINDOWS, " A ", 0x80000A04},
    {"win95", 4, 0, 0x040003B6, win::VER_PLATFORM_WIN32_WINDOWS, "", 0x80000004},
    {"nt4", 4, 0, 1381, win::VER_PLATFORM_WIN32_NT, "Service Pack 6", 0x05650004},
};

class VersionTest : public testsupport::MachineFixture, public ::testing::WithParamInterface<VersionRow> {
protected:
    // GetParam already works in the constructor, which gtest runs before SetUp, so the row's
    // profile name is in profileName before the fixture sets up.
    VersionTest() { profileName = GetParam().profile; }
};

TEST_P(VersionTest, ReportsTheProfilesSystem) {
    const VersionRow& row = GetParam();
    win::OSVERSIONINFOA info;
    // Every byte starts as 0xEF, so a field or text byte the call leaves alone stays visible, and
    // the check of the text's last byte below shows whether the call zero-fills the whole text
    // rather than stopping at its terminator.
    std::memset(&info, 0xEF, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(win::GetVersionExA(&info));
    EXPECT_EQ(info.dwMajorVersion, row.major);
    EXPECT_EQ(info.dwMinorVersion, row.minor);
    EXPECT_EQ(info.dwBuildNumber, row.build);
    EXPECT_EQ(info.dwPlatformId, row.platform);
    EXPECT_STREQ(info.szCSDVersion, row.csd);
    EXPECT_EQ(info.szCSDVersion[sizeof info.szCSDVersion - 1], 0) << "the text must be zero-filled";
    EXPECT_EQ(win::GetVersion(), row.packed);
}

INSTANTIATE_TEST_SUITE_P(Profiles, VersionTest, ::testing::ValuesIn(kVersionRows),
                         [](const auto& row) { return std::string(row.param.profile); });

class VersionSizeTest : public testsupport::MachineFixture {};

TEST_F(VersionSizeTest, WrongStructureSizeIsRefusedAndNothingWritten) {
    // Each size must be refused with ERROR_INSUFFICIENT_BUFFER, and dwMajorVersion still reading
    // 0xEFEFEFEF shows that no field was written.
    for (win::DWORD size : {0u, 147u, 149u, 156u}) {
        win::OSVERSIONINFOA info;
        std::memset(&info, 0xEF, sizeof info);
        info.dwOSVersionInfoSize = size;
        EXPECT_FALSE(win::GetVersionExA(&info)) << size;
        EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_INSUFFICIENT_BUFFER) << size;
        EXPECT_EQ(info.dwMajorVersion, 0xEFEFEFEFu) << size;
    }
}

TEST_F(VersionSizeTest, AHandEditedProfileIsReported) {
    setProfile("System", "version", "4.90.3000");
    setProfile("System", "csdVersion", std::string(200, 'x'));
    win::OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(win::GetVersionExA(&info));
    // The build number packs the edited version: 4, 90 and 3000 become the hex parts 04, 5A and
    // 0BB8 of 0x045A0BB8.
    EXPECT_EQ(info.dwBuildNumber, 0x045A0BB8u);
    EXPECT_EQ(std::strlen(info.szCSDVersion), 127u) << "a long text is cut to fit the structure";
}

}  // namespace
