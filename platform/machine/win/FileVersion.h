#pragma once
// Version information of files: the VS_VERSION_INFO resource that a Windows
// program carries, read from the file's bytes. A real Windows executable is
// read through its resource directory; a file of our own (a shared library,
// a media file) carries the block appended by tools/setversion and is found
// by its fixed-information signature.

#include "win/types.h"

#include <span>
#include <vector>

namespace win {

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

inline constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BDu;
inline constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000u;
inline constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x0000003Fu;
inline constexpr DWORD VOS_NT_WINDOWS32 = 0x00040004u;
inline constexpr DWORD VOS__WINDOWS32 = 0x00000004u;
inline constexpr DWORD VFT_UNKNOWN = 0;
inline constexpr DWORD VFT_APP = 1;
inline constexpr DWORD VFT_DLL = 2;

inline constexpr LONG ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr LONG ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;

// Size of the buffer GetFileVersionInfoA needs for the file, 0 when the file
// is missing or has no version information (GetLastError tells which).
// *handle is set to 0; it exists for the caller's symmetry only.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle);

// Copies the version information into data. len must be at least what
// GetFileVersionInfoSizeA answered: the buffer also holds the room in which
// VerQueryValueA places the single-byte copies of texts.
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD len, LPVOID data);

// The buffer GetFileVersionInfoA fills for a file of these bytes, sized as
// GetFileVersionInfoSizeA answers; empty when they hold no version
// information. For tools and tests that have a file's bytes at hand.
std::vector<BYTE> versionInfoFromBytes(std::span<const BYTE> file);

// Looks a value up in a buffer filled by GetFileVersionInfoA:
//   "\"                                   the VS_FIXEDFILEINFO (len 52)
//   "\VarFileInfo\Translation"            language and code page pairs (len in bytes)
//   "\StringFileInfo\040904E4\FileVersion" a text, as Windows-1252 (len in
//                                          characters with the terminating zero)
// *buffer points into block. False when the value does not exist.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* len);

}  // namespace win
