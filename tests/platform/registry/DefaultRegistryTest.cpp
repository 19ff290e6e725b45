// The contents of a fresh machine's registry, read the way the programs read
// them.

#include <string>

#include "RegistryFixture.h"
#include "win/RegistryApi.h"

using namespace win;

namespace {

// Opens the key with only the query right and reads into a zeroed 512-byte buffer, offering one
// byte less than it holds so the result always ends in a zero even if the stored text has none. On
// failure it returns "<error N>" so a failed EXPECT_EQ shows the code, and rcOut, when given,
// receives the code of whichever call failed.
std::string readText(HKEY root, const char* path, const char* name, LONG* rcOut = nullptr) {
    unique_hkey k;
    LONG rc = RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, k.put());
    char buf[512] = {};
    DWORD size = sizeof buf - 1;
    if (rc == ERROR_SUCCESS) rc = RegQueryValueExA(k.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    if (rcOut) *rcOut = rc;
    return rc == ERROR_SUCCESS ? std::string(buf) : std::string("<error " + std::to_string(rc) + ">");
}

// Reads a CD file system setting as the benchmark does: four bytes, any type.
LONG readSetting(const char* name, DWORD* out) {
    unique_hkey k;
    LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, "System\\CurrentControlSet\\Control\\FileSystem\\CDFS", 0,
                            KEY_READ, k.put());
    if (rc != ERROR_SUCCESS) return rc;
    // Offers exactly four bytes whatever the value's type; the tests rely on out keeping its
    // sentinel when the value is missing.
    DWORD size = 4;
    return RegQueryValueExA(k.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(out), &size);
}

// The baseline parameters every test starts from; tests change single fields of a copy.
DefaultRegistryParams win98() {
    DefaultRegistryParams p;
    p.owner = "Pat Tester";
    p.organization = "Test Lab";
    p.productName = "Test Windows";
    p.versionNumber = "4.10.1998";
    return p;
}

class DefaultRegistry : public regtest::RegistryTest {};

TEST_F(DefaultRegistry, HoldsWhatSetupProgramsRead) {
    std::string error;
    // SeedDefaultRegistry reports its failure text through error, which the assertion prints.
    ASSERT_TRUE(SeedDefaultRegistry(win98(), &error)) << error;
    constexpr const char* cv = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
    constexpr const char* shell = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    struct Row {
        HKEY root;
        const char* path;
        const char* name;
        const char* expected;
    } rows[] = {
        {HKEY_LOCAL_MACHINE, cv, "ProgramFilesDir", "C:\\Program Files"},
        {HKEY_LOCAL_MACHINE, cv, "CommonFilesDir", "C:\\Program Files\\Common Files"},
        {HKEY_LOCAL_MACHINE, cv, "ProductName", "Test Windows"},
        {HKEY_LOCAL_MACHINE, cv, "VersionNumber", "4.10.1998"},
        {HKEY_LOCAL_MACHINE, cv, "RegisteredOwner", "Pat Tester"},
        {HKEY_LOCAL_MACHINE, cv, "RegisteredOrganization", "Test Lab"},
        {HKEY_CURRENT_USER, shell, "Programs", "C:\\WINDOWS\\Start Menu\\Programs"},
        {HKEY_CURRENT_USER, shell, "Startup", "C:\\WINDOWS\\Start Menu\\Programs\\StartUp"},
        {HKEY_CURRENT_USER, shell, "Fonts", "C:\\WINDOWS\\FONTS"},
        {HKEY_CURRENT_USER, shell, "Desktop", "C:\\WINDOWS\\Desktop"},
        {HKEY_CLASSES_ROOT, ".txt", "", "txtfile"},
    };
    // Each row is traced by its value name, so a mismatch says which setting failed.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(readText(r.root, r.path, r.name), r.expected);
    }
    // RunOnce must already exist and open for writing.
    unique_hkey runOnce;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", 0,
                            KEY_WRITE, runOnce.put()),
              ERROR_SUCCESS);
    LONG rc = 0;
    readText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOwner", &rc);
    // The fixture's default binding is the Windows 95 flavour, so rc must come back as
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND) << "the NT key belongs to the NT platform only";
}

TEST_F(DefaultRegistry, NtKeepsOwnerAndVersionUnderItsOwnKey) {
    // Both the bound store and the seeding parameters name the NT flavour.
    bind(RegistryFlavor::WindowsNT);
    auto p = win98();
    p.flavor = RegistryFlavor::WindowsNT;
    p.versionNumber = "4.0.1381";
    p.windowsDir = "C:\\WINNT";
    p.userProfileDir = "C:\\WINNT\\Profiles\\Pat";
    std::string error;
    ASSERT_TRUE(SeedDefaultRegistry(p, &error)) << error;
    constexpr const char* nt = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
    EXPECT_EQ(readText(HKEY_LOCAL_MACHINE, nt, "RegisteredOwner"), "Pat Tester");
    EXPECT_EQ(readText(HKEY_LOCAL_MACHINE, nt, "RegisteredOrganization"), "Test Lab");
    // versionNumber "4.0.1381" is split into the version "4.0" and the build "1381".
    EXPECT_EQ(readText(HKEY_LOCAL_MACHINE, nt, "CurrentVersion"), "4.0");
    EXPECT_EQ(readText(HKEY_LOCAL_MACHINE, nt, "CurrentBuildNumber"), "1381");
    // On NT the shell folders come from userProfileDir rather than windowsDir.
    EXPECT_EQ(readText(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                       "Programs"),
              "C:\\WINNT\\Profiles\\Pat\\Start Menu\\Programs");
}

TEST_F(DefaultRegistry, CdFileSystemSettingsPerProfile) {
    struct Case {
        const char* name;
        RegistryFlavor flavor;
        std::optional<DWORD> prefetch, cacheSize;
    } cases[] = {
        {"neither given: no key", RegistryFlavor::Windows95, std::nullopt, std::nullopt},
        {"read-ahead on the Windows 95 platform", RegistryFlavor::Windows95, 0x2a0u, 0x4c0u},
        {"only prefetch", RegistryFlavor::Windows95, 4u, std::nullopt},
        {"NT double words", RegistryFlavor::WindowsNT, 0x10u, 0x20u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own machine folder and store, so one case's CDFS key cannot show in
        // another.
        regtest::TempFolder machine;
        std::string error;
        ASSERT_TRUE(RegistryBind(machine.path() / "registry.db", c.flavor, &error)) << error;
        auto p = win98();
        p.flavor = c.flavor;
        p.cdfsPrefetch = c.prefetch;
        p.cdfsCacheSize = c.cacheSize;
        ASSERT_TRUE(SeedDefaultRegistry(p, &error)) << error;
        DWORD prefetch = 0xdeadbeef, cache = 0xdeadbeef;
        LONG rcPrefetch = readSetting("Prefetch", &prefetch);
        LONG rcCache = readSetting("CacheSize", &cache);
        // A given option, whatever its value, must yield that value; an empty one must leave no
        // value, and the sentinel in prefetch or cache unchanged.
        EXPECT_EQ(rcPrefetch, c.prefetch ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(rcCache, c.cacheSize ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(prefetch, c.prefetch.value_or(0xdeadbeef));
        EXPECT_EQ(cache, c.cacheSize.value_or(0xdeadbeef));
        // Unbinding here, before machine's destructor deletes the folder, closes the store before
        // its file is removed.
        RegistryUnbind();
    }
}

// Seeding twice must overwrite the default owner but keep SOFTWARE\Mine, a key seeding never made.
TEST_F(DefaultRegistry, SeedingAgainKeepsOtherDataAndOverwritesDefaults) {
    std::string error;
    ASSERT_TRUE(SeedDefaultRegistry(win98(), &error)) << error;
    unique_hkey k;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Mine", k.put()), ERROR_SUCCESS);
    auto p = win98();
    p.owner = "Someone Else";
    ASSERT_TRUE(SeedDefaultRegistry(p, &error)) << error;
    EXPECT_EQ(readText(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "RegisteredOwner"),
              "Someone Else");
    unique_hkey again;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Mine", 0, KEY_READ, again.put()), ERROR_SUCCESS);
}

}  // namespace
