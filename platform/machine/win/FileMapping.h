#pragma once
// File mappings backed by the paging file (INVALID_HANDLE_VALUE as the
// file): shared memory, unnamed for this process or named for every process
// of the machine (see SharedRegion).

#include "win/SecurityAttributes.h"
#include "win/types.h"

#include <cstddef>

namespace win {

using SIZE_T = std::size_t;

inline constexpr DWORD PAGE_READONLY = 0x02;
inline constexpr DWORD PAGE_READWRITE = 0x04;
inline constexpr DWORD PAGE_WRITECOPY = 0x08;
inline constexpr DWORD FILE_MAP_COPY = 0x0001;
inline constexpr DWORD FILE_MAP_WRITE = 0x0002;
inline constexpr DWORD FILE_MAP_READ = 0x0004;
inline constexpr DWORD FILE_MAP_ALL_ACCESS = 0x000F001F;
inline constexpr LONG ERROR_MAPPED_ALIGNMENT = 1132;

// Views start at multiples of this many bytes into the mapping.
inline constexpr DWORD kAllocationGranularity = 65536;

// Null on failure. Only INVALID_HANDLE_VALUE is accepted as the file
// (ERROR_INVALID_PARAMETER otherwise), with a size above zero. An existing
// name opens that mapping, keeps its size and sets ERROR_ALREADY_EXISTS.
HANDLE CreateFileMappingA(HANDLE file, LPSECURITY_ATTRIBUTES attributes, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCSTR name);
HANDLE OpenFileMappingA(DWORD desiredAccess, BOOL inheritHandle, LPCSTR name);
// bytes 0 maps from the offset to the end. The view keeps the mapping alive
// after its handle is closed, until UnmapViewOfFile.
LPVOID MapViewOfFile(HANDLE mapping, DWORD desiredAccess, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes);
BOOL UnmapViewOfFile(LPCVOID baseAddress);

}  // namespace win
