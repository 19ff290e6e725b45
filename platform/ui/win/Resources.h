#pragma once
// Resources of a module: dialog templates, string tables, bitmaps, icons and
// custom data, compiled by tools/rc into the classic .res layout and linked
// into the module as a byte array that registers itself at load.

#include <span>

#include "win/types.h"

namespace win {

// Predefined resource types.
inline constexpr WORD RT_CURSOR = 1;
inline constexpr WORD RT_BITMAP = 2;
inline constexpr WORD RT_ICON = 3;
inline constexpr WORD RT_MENU = 4;
inline constexpr WORD RT_DIALOG = 5;
inline constexpr WORD RT_STRING = 6;
inline constexpr WORD RT_RCDATA = 10;
inline constexpr WORD RT_GROUP_ICON = 14;
inline constexpr WORD RT_VERSION = 16;
inline constexpr DWORD ERROR_RESOURCE_DATA_NOT_FOUND = 1812;
inline constexpr DWORD ERROR_RESOURCE_TYPE_NOT_FOUND = 1813;
inline constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;
inline constexpr DWORD ERROR_RESOURCE_LANG_NOT_FOUND = 1815;

// name and type are strings (case-insensitive; "#123" means ordinal 123) or
// ordinals made with MAKEINTRESOURCEA.
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);
BOOL FreeResource(HGLOBAL data);
int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int size);
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);

// Registers the resources of a module, given as a .res image (which must stay
// alive, as the generated arrays do). moduleName is the module's file name,
// compared without regard to case. Returns false for a malformed image.
bool RegisterModuleResources(const char* moduleName, std::span<const BYTE> resImage);
// Says which module name a module handle stands for; handle 0 is the program.
void BindResourceModule(HMODULE module, const char* moduleName);

}  // namespace win
