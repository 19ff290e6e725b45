#pragma once
// Searching folders: FindFirstFileA, FindNextFileA and FindClose with the
// wildcards * and ?, matched against the long and the short name of each
// entry without regard to case, as Windows matches them.

#include "win/errors.h"
#include "win/types.h"

#include <string_view>

namespace win {

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAA = WIN32_FIND_DATAA*;

// Fails with ERROR_FILE_NOT_FOUND when nothing matches and
// ERROR_PATH_NOT_FOUND when the folder does not exist. Search handles are
// their own kind: CloseHandle does not take them, FindClose does.
HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
BOOL FindClose(HANDLE find);

// Windows wildcard matching of one name: * any run of characters, ? one
// character (or none at the end of the name), "*.*" everything, without
// regard to case.
bool matchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace win
