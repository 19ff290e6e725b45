#pragma once
// Binding the registry functions to a store file, and the contents of a fresh
// machine's registry. The machine opens <machine folder>/registry.db through
// RegistryBind; until something is bound every Reg* call fails.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "win/RegistryApi.h"

namespace win {

// Decides what RegDeleteKeyA does with a key that still has subkeys: the
// Windows 95 platform deletes the whole tree, Windows NT refuses.
enum class RegistryFlavor { Windows95, WindowsNT };

// Opens (creating when missing) the store file and makes it the registry of
// this process. A previous binding is dropped and its open keys become
// invalid. On failure returns false and describes the reason in *error.
bool RegistryBind(const std::filesystem::path& dbFile, RegistryFlavor flavor,
                  std::string* error);
void RegistryUnbind();
bool RegistryIsBound();

// A program may touch the registry before anything bound it. The binder, when
// set, is called once at the first Reg* call of an unbound process and may
// call RegistryBind (the machine module installs one that opens the current
// machine's store).
void RegistrySetLazyBinder(std::function<void()> binder);

struct DefaultRegistryParams {
    std::string windowsDir = "C:\\WINDOWS";
    std::string systemDir = "C:\\WINDOWS\\SYSTEM";
    std::string programFilesDir = "C:\\Program Files";
    std::string tempDir = "C:\\WINDOWS\\TEMP";
    // Where the user's folders (desktop, start menu...) live; empty means the
    // Windows folder, as on the Windows 95 platform without user profiles.
    std::string userProfileDir;
    std::string owner;
    std::string organization;
    std::string productName;
    // "major.minor.build", for example "4.10.1998".
    std::string versionNumber;
    RegistryFlavor flavor = RegistryFlavor::Windows95;
    // The CD file system's read-ahead settings; each value is absent when not given.
    std::optional<DWORD> cdfsPrefetch;
    std::optional<DWORD> cdfsCacheSize;
};

// Writes the keys and values a freshly installed system holds into the bound
// registry. Existing values are overwritten; nothing else is removed.
bool SeedDefaultRegistry(const DefaultRegistryParams& p, std::string* error);

}  // namespace win
