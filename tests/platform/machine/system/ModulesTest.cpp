// Modules over the host loader: finding a library, reference counts,
// decorated names, and the built-in VERSION.DLL.

#include "MachineFixture.h"

#include "win/Environment.h"
#include "win/Events.h"
#include "win/FileVersion.h"
#include "win/Modules.h"
#include "win/errors.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using InitFn = int (*)(int, int);

class ModulesTest : public testsupport::MachineFixture {};

// Loads sysmodtest.dll with no profile entry, so the loader has to find the built library by its
// file name alone; lastModuleDiagnostic explains a failed load.
TEST_F(ModulesTest, FindsTheBuildsLibraryAndResolvesDecoratedNames) {
    win::HMODULE module = win::LoadLibraryA("sysmodtest.dll");
    ASSERT_NE(module, 0u) << win::lastModuleDiagnostic();

    struct Row {
        const char* name;
        bool found;
    };
    // The plain name and its decorated forms (a leading underscore, a leading @, an @8 suffix that
    // matches the 8 bytes of InitFn's two int arguments) must resolve, while the wrong case, an
    // empty or bad suffix and a doubled underscore must not.
    const Row rows[] = {
        {"InitWizardSystem", true},
        {"_InitWizardSystem@8", true},
        {"InitWizardSystem@8", true},
        {"_InitWizardSystem", true},
        {"@InitWizardSystem@8", true},
        {"initwizardsystem", false},  // export names keep their case
        {"_InitWizardSystem@", false},
        {"_InitWizardSystem@8x", false},
        {"__InitWizardSystem@8", false},
        {"NoSuchFunction", false},
    };
    for (const auto& row : rows) {
        // Cleared first, so the ERROR_PROC_NOT_FOUND check reads this lookup's error rather than
        // one left over from an earlier row.
        win::SetLastError(0);
        win::FARPROC p = win::GetProcAddress(module, row.name);
        EXPECT_EQ(p != nullptr, row.found) << row.name;
        // Calling the result with 3 and 4 and getting 304 shows that every accepted spelling
        // reaches the same exported function.
        if (p) EXPECT_EQ(reinterpret_cast<InitFn>(p)(3, 4), 304) << row.name;
        else EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_PROC_NOT_FOUND) << row.name;
    }
    // A name pointer whose value is 1 is the Win32 form of an ordinal lookup, and it is expected
    // to give null.
    EXPECT_EQ(win::GetProcAddress(module, reinterpret_cast<win::LPCSTR>(std::uintptr_t{1})), nullptr)
        << "ordinals are not supported";
    // Drops the single reference taken by the load at the top of the test.
    EXPECT_TRUE(win::FreeLibrary(module));
}

TEST_F(ModulesTest, ReferencesAreCountedAndTheProfileMapsNames) {
    // The profile maps KILNVU.DLL to the built test library, so this name and SYSMODTEST.DLL both
    // lead to one host library.
    setProfile("Modules", "KILNVU.DLL", SYSMODTEST_PATH);
    win::HMODULE a = win::LoadLibraryA("KILNVU.DLL");
    ASSERT_NE(a, 0u) << win::lastModuleDiagnostic();
    // Each successful load adds a reference, so after the next line the count is 3: this load, the
    // folder form and the SYSMODTEST.DLL form.
    EXPECT_EQ(win::LoadLibraryA("C:\\SETUP\\kilnvu"), a) << "folder and case do not matter; .DLL is implied";
    EXPECT_EQ(win::LoadLibraryA("SYSMODTEST.DLL"), a) << "the same host library is the same module";
    // GetModuleHandleA adds no reference: three frees below are enough to remove the module.
    EXPECT_EQ(win::GetModuleHandleA("kilnvu.dll"), a);

    EXPECT_TRUE(win::FreeLibrary(a));
    EXPECT_TRUE(win::FreeLibrary(a));
    EXPECT_EQ(win::GetModuleHandleA("KILNVU.DLL"), a) << "one reference is left";
    EXPECT_NE(win::GetProcAddress(a, "Twice"), nullptr);
    EXPECT_TRUE(win::FreeLibrary(a));
    // The third free brings the count from 3 to 0, so the name no longer finds a module.
    EXPECT_EQ(win::GetModuleHandleA("KILNVU.DLL"), 0u);
    // A fourth free has no reference left to drop, so it fails with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(win::FreeLibrary(a));
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_INVALID_HANDLE);
}

TEST_F(ModulesTest, EntryPointLearnsItsHandleAndSeesTheUnload) {
    using EntryCallsFn = void (*)(std::uint32_t*, int*, int*);
    std::uint32_t instance = 0;
    int attached = 0;
    int detached = 0;
    // Kept outside the loop, so the function can still be called after the last free and after the
    // refused load.
    EntryCallsFn calls = nullptr;
    for (int round = 1; round <= 2; ++round) {
        win::HMODULE module = win::LoadLibraryA("SYSMODTEST");
        ASSERT_NE(module, 0u) << win::lastModuleDiagnostic();
        // A second load only adds a reference; the entry point must not run again for it.
        ASSERT_EQ(win::LoadLibraryA("SYSMODTEST"), module);
        calls = reinterpret_cast<EntryCallsFn>(win::GetProcAddress(module, "EntryCalls"));
        ASSERT_NE(calls, nullptr);
        // EntryCalls reports running totals, so the difference is what shows one attach per load.
        // Round 1 gives attached 1 and detached 0; round 2 gives 2 and 1.
        calls(&instance, &attached, &detached);
        EXPECT_EQ(instance, module) << "round " << round;
        EXPECT_EQ(attached - detached, 1) << "once per load, not per reference; round " << round;
        EXPECT_TRUE(win::FreeLibrary(module));
        EXPECT_TRUE(win::FreeLibrary(module));
        // The library stays mapped, so its record can still be read.
        calls(&instance, &attached, &detached);
        EXPECT_EQ(attached, detached) << "round " << round;
    }

    ::setenv("SYSMODTEST_REFUSE", "1", 1);
    // Cleared so the ERROR_DLL_INIT_FAILED checked below must come from this load.
    win::SetLastError(0);
    // With SYSMODTEST_REFUSE set, the load is expected to fail.
    EXPECT_EQ(win::LoadLibraryA("SYSMODTEST"), 0u);
    ::unsetenv("SYSMODTEST_REFUSE");
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_DLL_INIT_FAILED);
    // A refused start leaves no module record behind.
    EXPECT_EQ(win::GetModuleHandleA("SYSMODTEST"), 0u);
    int before = detached;
    // The refused load must not raise the detach total.
    calls(&instance, &attached, &detached);
    EXPECT_EQ(detached, before) << "a library that refused to start is not told to stop";
}

TEST_F(ModulesTest, ALibraryLoadsItselfAgainByItsFileName) {
    win::HMODULE module = win::LoadLibraryA("SYSMODTEST.DLL");
    ASSERT_NE(module, 0u) << win::lastModuleDiagnostic();
    char name[260];
    // Filling the buffer with '#' makes a missing terminating zero visible to EXPECT_STREQ.
    std::memset(name, '#', sizeof name);
    win::DWORD n = win::GetModuleFileNameA(module, name, sizeof name);
    // The name is the machine's Windows path, not the host file's path.
    EXPECT_STREQ(name, "C:\\WINDOWS\\SYSTEM\\SYSMODTEST.DLL");
    // The return value leaves out the terminating zero: 32 for this name.
    EXPECT_EQ(n, std::strlen(name));
    // Loading by the full name adds a second reference, which the next free takes away.
    EXPECT_EQ(win::LoadLibraryA(name), module) << "the name leads back to the same module";
    EXPECT_TRUE(win::FreeLibrary(module));
    EXPECT_EQ(win::GetModuleHandleA("SYSMODTEST.DLL"), module) << "one reference is left";

    char small[8];
    // With 8 bytes the name is cut to 7 characters plus a zero, "C:\WIND"; the call returns the
    // buffer size, 8, and sets ERROR_INSUFFICIENT_BUFFER.
    EXPECT_EQ(win::GetModuleFileNameA(module, small, sizeof small), sizeof small);
    EXPECT_STREQ(small, "C:\\WIND");
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_TRUE(win::FreeLibrary(module));
    EXPECT_EQ(win::GetModuleFileNameA(module, name, sizeof name), 0u) << "an unloaded module has no name";
}

TEST_F(ModulesTest, MissingAndBrokenLibrariesFail) {
    win::SetLastError(0);
    EXPECT_EQ(win::LoadLibraryA("Q32LIVE9.DLL"), 0u);
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(win::lastModuleDiagnostic().empty());

    // This source file, copied under a library name, is a file the host loader cannot load; the
    // profile path is given relative to the machine folder.
    auto notALibrary = machineFolder() / "broken.so";
    std::filesystem::copy_file(__FILE__, notALibrary);
    setProfile("Modules", "BROKEN.DLL", "broken.so");  // relative to the machine folder
    EXPECT_EQ(win::LoadLibraryA("BROKEN.DLL"), 0u);
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_BAD_EXE_FORMAT);
    EXPECT_EQ(win::GetModuleHandleA("BROKEN.DLL"), 0u);
}

TEST_F(ModulesTest, VersionLibraryIsBuiltIn) {
    win::HMODULE version = win::LoadLibraryA("VERSION.DLL");
    ASSERT_NE(version, 0u);
    // VERSION.DLL is answered by the platform itself, so its exports are the addresses of the
    // platform's own win:: functions.
    EXPECT_EQ(win::GetProcAddress(version, "GetFileVersionInfoSizeA"),
              reinterpret_cast<win::FARPROC>(&win::GetFileVersionInfoSizeA));
    EXPECT_EQ(win::GetProcAddress(version, "_VerQueryValueA@16"), reinterpret_cast<win::FARPROC>(&win::VerQueryValueA));
    // Only the functions the platform provides are exported; a name it does not provide gives
    // null.
    EXPECT_EQ(win::GetProcAddress(version, "GetFileVersionInfoW"), nullptr);
    EXPECT_TRUE(win::FreeLibrary(version));
}

TEST_F(ModulesTest, ALibraryUsingThePlatformSharesTheProgramsState) {
    setProfile("Modules", "PLATMOD.DLL", SYSMODPLAT_PATH);
    win::HMODULE module = win::LoadLibraryA("PLATMOD.DLL");
    ASSERT_NE(module, 0u) << win::lastModuleDiagnostic();
    // The decorated lookup reaches the plain export SignalFromModule, defined in
    // PlatformModule.cpp.
    auto signal = reinterpret_cast<int (*)(unsigned)>(win::GetProcAddress(module, "_SignalFromModule@4"));
    auto length = reinterpret_cast<unsigned (*)(const char*)>(win::GetProcAddress(module, "VariableLengthFromModule"));
    ASSERT_NE(signal, nullptr);
    ASSERT_NE(length, nullptr);

    win::HANDLE event = win::CreateEventA(nullptr, win::TRUE, win::FALSE, nullptr);
    // The handle comes from the test's own CreateEventA; SetEvent inside the library succeeds only
    // if the library and the test share one handle table.
    EXPECT_TRUE(signal(event)) << "the library must know the program's handles";
    EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_OBJECT_0);
    ASSERT_TRUE(win::SetEnvironmentVariableA("FROM_PROGRAM", "12345"));
    // The library reads a variable the test set, and gets the length of "12345", which is 5.
    EXPECT_EQ(length("FROM_PROGRAM"), 5u) << "and the program's environment";
    win::CloseHandle(event);
    EXPECT_TRUE(win::FreeLibrary(module));
}

TEST_F(ModulesTest, ProgramModuleIsAlwaysThere) {
    win::HMODULE program = win::GetModuleHandleA(nullptr);
    EXPECT_NE(program, 0u);
    EXPECT_EQ(win::GetModuleHandleA(nullptr), program);
    // Freeing the program's own module succeeds but does not remove it; the same handle is still
    // returned afterwards.
    EXPECT_TRUE(win::FreeLibrary(program));
    EXPECT_EQ(win::GetModuleHandleA(nullptr), program);
}

}  // namespace
