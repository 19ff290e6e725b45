// Placeholder definitions so that users of the interface link while the store
// is being written.
#include "win/Registry.h"
#include "win/RegistryText.h"

namespace win {
// Binding never succeeds. The message is written only when an error buffer is given, and the false
// return tells callers there is no store.
bool RegistryBind(const std::filesystem::path&, RegistryFlavor, std::string* error) {
    if (error) *error = "registry store not available yet";
    return false;
}
void RegistryUnbind() {}
bool RegistryIsBound() { return false; }
void RegistrySetLazyBinder(std::function<void()>) {}
// Seeding reports success even though nothing is written.
bool SeedDefaultRegistry(const DefaultRegistryParams&, std::string*) { return true; }
// Opening or creating any key fails with an I/O error, so callers never get a key handle to pass
// to the calls below.
LONG RegOpenKeyExA(HKEY, LPCSTR, DWORD, REGSAM, PHKEY) { return ERROR_REGISTRY_IO_FAILED; }
LONG RegOpenKeyA(HKEY, LPCSTR, PHKEY) { return ERROR_REGISTRY_IO_FAILED; }
LONG RegCreateKeyA(HKEY, LPCSTR, PHKEY) { return ERROR_REGISTRY_IO_FAILED; }
LONG RegCreateKeyExA(HKEY, LPCSTR, DWORD, LPSTR, DWORD, REGSAM, const void*, PHKEY, LPDWORD) {
    return ERROR_REGISTRY_IO_FAILED;
}
// Closing and flushing succeed, since there is nothing to release or write.
LONG RegCloseKey(HKEY) { return ERROR_SUCCESS; }
LONG RegFlushKey(HKEY) { return ERROR_SUCCESS; }
// Reads and deletes answer "not found", as an empty registry would; the enumerations below answer
// "no more items" even at index 0, so loops over keys and values stop at once.
LONG RegQueryValueExA(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD) { return ERROR_FILE_NOT_FOUND; }
LONG RegSetValueExA(HKEY, LPCSTR, DWORD, DWORD, const BYTE*, DWORD) { return ERROR_REGISTRY_IO_FAILED; }
LONG RegDeleteValueA(HKEY, LPCSTR) { return ERROR_FILE_NOT_FOUND; }
LONG RegDeleteKeyA(HKEY, LPCSTR) { return ERROR_FILE_NOT_FOUND; }
LONG RegQueryInfoKeyA(HKEY, LPSTR, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD, LPDWORD,
                      LPDWORD, LPDWORD, FILETIME*) {
    return ERROR_REGISTRY_IO_FAILED;
}
LONG RegEnumValueA(HKEY, DWORD, LPSTR, LPDWORD, LPDWORD, LPDWORD, LPBYTE, LPDWORD) {
    return ERROR_NO_MORE_ITEMS;
}
LONG RegEnumKeyA(HKEY, DWORD, LPSTR, DWORD) { return ERROR_NO_MORE_ITEMS; }
LONG RegEnumKeyExA(HKEY, DWORD, LPSTR, LPDWORD, LPDWORD, LPSTR, LPDWORD, FILETIME*) {
    return ERROR_NO_MORE_ITEMS;
}
// Imports return a default result: not readable, no problems, nothing written; export fails and
// leaves *out untouched.
RegImportResult RegImportText(std::string_view) { return {}; }
RegImportResult RegImportFile(const std::filesystem::path&) { return {}; }
bool RegExportText(std::string_view, std::string*, std::string*) { return false; }
}  // namespace win
