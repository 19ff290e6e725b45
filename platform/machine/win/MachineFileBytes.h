#pragma once
// Reads bytes of a file named by a Windows path of the current machine,
// through the same path rules and drives as CreateFileA, for the callers that
// need a stretch of a file at once (version information).

#include "win/types.h"

#include <cstdint>
#include <vector>

namespace win {

// Up to maxBytes from offset into out; *fileSize gets the file's size. False
// with the last error set (ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND,
// ERROR_ACCESS_DENIED for a folder...) when the file cannot be read.
bool readMachineFileRange(LPCSTR fileName, std::uint64_t offset, std::size_t maxBytes, std::vector<BYTE>& out,
                          std::uint64_t* fileSize);

}  // namespace win
