/*
 * Answers the version queries from the current machine's profile rather than from the host. Both
 * functions pack the same major, minor, build and platform values, in two different layouts. Each
 * call reads Machine::current().profile() again, so the answers follow the profile that is active
 * at that moment.
 */
#include "win/SystemInfo.h"

#include "win/Machine.h"
#include "win/errors.h"

#include <cstring>

namespace win {
namespace {

// GetVersion's high bit marks a system that is not of the NT platform.
constexpr DWORD kNotNtBit = 0x80000000u;

}  // namespace

BOOL GetVersionExA(OSVERSIONINFOA* info) {
    if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOA)) {
        SetLastError(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        return FALSE;
    }
    const Profile& profile = Machine::current().profile();
    DWORD major = profile.majorVersion() & 0xFF;
    DWORD minor = profile.minorVersion() & 0xFF;
    DWORD build = profile.buildNumber() & 0xFFFF;
    bool nt = profile.platform() == PlatformKind::NT;
    info->dwMajorVersion = major;
    info->dwMinorVersion = minor;
    info->dwBuildNumber = nt ? build : ((major << 24) | (minor << 16) | build);
    info->dwPlatformId = nt ? VER_PLATFORM_WIN32_NT : VER_PLATFORM_WIN32_WINDOWS;
    std::memset(info->szCSDVersion, 0, sizeof info->szCSDVersion);
    std::string csd = profile.csdVersion();
    // The buffer is zeroed first and at most 127 bytes are copied, so a longer CSD string is cut
    // and the last byte stays a terminator.
    std::memcpy(info->szCSDVersion, csd.data(), std::min(csd.size(), sizeof info->szCSDVersion - 1));
    return TRUE;
}

DWORD GetVersion() {
    const Profile& profile = Machine::current().profile();
    DWORD major = profile.majorVersion() & 0xFF;
    DWORD minor = profile.minorVersion() & 0xFF;
    bool nt = profile.platform() == PlatformKind::NT;
    // The build is cut to 15 bits so it can never reach the platform bit. NT 5.0 build 2195 gives
    // 0x08930005, while 4.10 on the other platform gives 0x80000A04.
    DWORD build = nt ? (profile.buildNumber() & 0x7FFF) : 0;
    return (nt ? 0 : kNotNtBit) | (build << 16) | (minor << 8) | major;
}

}  // namespace win
