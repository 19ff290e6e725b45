#pragma once
// Dynamic-link libraries over the host's loader. A module name such as
// "VERSION.DLL" or "KILNVU.DLL" is found, in this order, among the modules
// already loaded, the built-in modules (implemented by the platform itself,
// like VERSION.DLL), the profile's [Modules] map (NAME.DLL = host file,
// relative to the machine folder or absolute), and the folders of
// WIN_MODULE_PATH and the program's build (../lib and its own folder beside
// the executable) as lib<name>.so or <name>.so in lower case.

#include "win/types.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win {

// The address of an exported function. A function of any type is stored
// here and cast back by the caller, as on Windows.
using FARPROC = void (*)();

inline constexpr DWORD DLL_PROCESS_DETACH = 0;
inline constexpr DWORD DLL_PROCESS_ATTACH = 1;
inline constexpr LONG ERROR_DLL_INIT_FAILED = 1114;

// A library's entry point, exported as "DllMain" (plain C name): called with
// DLL_PROCESS_ATTACH and the module's handle when the library is loaded (a
// FALSE answer makes the load fail with ERROR_DLL_INIT_FAILED), and with
// DLL_PROCESS_DETACH before its last reference goes. It is how a library
// learns its own module handle, for its resources.
using DllEntryPoint = BOOL (*)(HINSTANCE instance, DWORD reason, LPVOID reserved);

// A reference more to a module already loaded. Null with ERROR_MOD_NOT_FOUND
// (or ERROR_BAD_EXE_FORMAT when the host file is no loadable library).
// A host library stays mapped after its last FreeLibrary: the program's
// platform may still hold what the library registered with it (the
// library's own copy of the platform binds to the program's), and calling
// into unmapped code would crash. Its entry point sees the unload.
HMODULE LoadLibraryA(LPCSTR name);
// The handle of a loaded module without taking a reference; null name: the
// program itself.
HMODULE GetModuleHandleA(LPCSTR name);
// Drops one reference; the module is unloaded with the last.
BOOL FreeLibrary(HMODULE module);
// Finds an export by name. A decorated name ("_InitWizardSystem@8", "_Name",
// "Name@8") also finds the plain export ("InitWizardSystem"), which is how
// the host's loader names the functions of our libraries. Ordinals are not
// supported (ERROR_PROC_NOT_FOUND).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// The module's name as a path in the system folder
// ("C:\WINDOWS\SYSTEM\KILNVU.DLL"), which LoadLibraryA takes back to the same
// module, as a library that loads itself once more does. The program itself
// is named after its host file ("C:\WINDOWS\SYSTEM\KILNSETUP.EXE"). The
// length without the zero; on a short buffer the text is cut, ended with a
// zero, and size is answered with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// Registers a module that the platform implements in code. Exports are
// found by exact name or by the plain form of a decorated name.
void registerBuiltinModule(std::string_view name, std::vector<std::pair<std::string, FARPROC>> exports);

// Why the last LoadLibraryA of this thread failed, in the host's words.
std::string lastModuleDiagnostic();

// "_Name@8" -> "Name"; a name without decoration is returned unchanged.
std::string undecoratedName(std::string_view name);

}  // namespace win
