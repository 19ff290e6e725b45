#pragma once
// The operating system's version, as the machine's profile states it.

#include "win/types.h"

namespace win {

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    CHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

// dwOSVersionInfoSize must be sizeof(OSVERSIONINFOA); otherwise nothing is
// written and the answer is FALSE with ERROR_INSUFFICIENT_BUFFER. On the
// Windows 95 platform the build number's high word holds the major and minor
// version (4.10 build 1998 gives 0x040A07CE), as those systems report it.
BOOL GetVersionExA(OSVERSIONINFOA* info);

// The packed form: major in the low byte, minor in the next, and the high
// bit set on the Windows 95 platform.
DWORD GetVersion();

}  // namespace win
