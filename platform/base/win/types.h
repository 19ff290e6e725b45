#pragma once
// The basic Windows types as the system's code uses them. Handles are 32-bit
// values handed out by handle tables, so that records with 32-bit handle fields
// keep their byte layout on a 64-bit host.

#include <cstdint>

namespace win {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using UINT = std::uint32_t;
using INT = std::int32_t;
using BOOL = std::int32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = unsigned char;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORDLONG = std::uint64_t;

// Message parameters and results carry host pointers, so they are host-sized.
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using INT_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using DWORD_PTR = std::uintptr_t;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using PLONG = LONG*;

// Handles: 32-bit values from the handle tables of the platform.
using HANDLE = std::uint32_t;
using HKEY = std::uint32_t;
using HWND = std::uint32_t;
using HMODULE = std::uint32_t;
using HINSTANCE = std::uint32_t;
using HGLOBAL = std::uint32_t;
using HLOCAL = std::uint32_t;
using HRSRC = std::uint32_t;
using HDC = std::uint32_t;
using HGDIOBJ = std::uint32_t;
using HFONT = std::uint32_t;
using HBITMAP = std::uint32_t;
using HBRUSH = std::uint32_t;
using HPEN = std::uint32_t;
using HPALETTE = std::uint32_t;
using HICON = std::uint32_t;
using HCURSOR = std::uint32_t;
using HMENU = std::uint32_t;
using HRGN = std::uint32_t;

inline constexpr BOOL TRUE = 1;
inline constexpr BOOL FALSE = 0;
inline constexpr HANDLE INVALID_HANDLE_VALUE = 0xFFFFFFFFu;
inline constexpr DWORD MAX_PATH = 260;

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

}  // namespace win
