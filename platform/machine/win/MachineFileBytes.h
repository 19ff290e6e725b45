#pragma once
// Reads a whole file named by a Windows path of the current machine, through
// the same path rules and drives as CreateFileA, for the callers that need a
// file's bytes at once (version information).

#include "win/types.h"

#include <vector>

namespace win {

// False with the last error set (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_ACCESS_DENIED...) when the file cannot be read.
bool readMachineFileBytes(LPCSTR fileName, std::vector<BYTE>& out);

}  // namespace win
