#pragma once
// Whole-file operations: attributes, copy, move, delete, and folders.
// Attributes are kept with the machine (see AttributeStore); a read-only
// file refuses to be written, replaced or deleted.

#include "win/FileApi.h"  // the attribute constants
#include "win/SecurityAttributes.h"
#include "win/errors.h"
#include "win/types.h"

namespace win {

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x1;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x2;
inline constexpr DWORD MOVEFILE_DELAY_UNTIL_REBOOT = 0x4;

// INVALID_FILE_ATTRIBUTES with ERROR_FILE_NOT_FOUND or ERROR_PATH_NOT_FOUND
// when the path names nothing.
DWORD GetFileAttributesA(LPCSTR fileName);
BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes);
BOOL CopyFileA(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists);
BOOL MoveFileA(LPCSTR existingFile, LPCSTR newFile);
// On the Windows 95 platform this call does not exist and fails with
// ERROR_CALL_NOT_IMPLEMENTED, as there; on NT it can also defer the move (or,
// with a null new name, the deletion) to the next restart.
BOOL MoveFileExA(LPCSTR existingFile, LPCSTR newFile, DWORD flags);
BOOL DeleteFileA(LPCSTR fileName);
BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryA(LPCSTR pathName);

}  // namespace win
