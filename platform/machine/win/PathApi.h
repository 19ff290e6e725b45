#pragma once
// Paths of the machine: full, short and long forms, the current folder of
// each drive, and the system's well-known folders. Every call that fills a
// buffer answers the length written without the terminating zero, or, when
// the buffer is too small, the size needed including it (and writes nothing).

#include "win/errors.h"
#include "win/types.h"

namespace win {

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart);
// The 8.3 form of an existing path, e.g. "C:\PROGRA~1\README.TXT". The
// answer is always a full path.
DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength);
// The long form of an existing path, any of its names given short or long.
DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD bufferLength);
DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer);
BOOL SetCurrentDirectoryA(LPCSTR pathName);
// The TMP or TEMP variable of the environment, else the Windows folder, with
// a trailing "\".
DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer);
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);
UINT GetSystemDirectoryA(LPSTR buffer, UINT size);
// Creates a new empty file "<path>\<prefix up to 3><hex>.TMP" and returns the
// number used; unique 0 picks a free one.
UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName);

}  // namespace win
