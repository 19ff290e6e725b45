/*
 * Provides the Windows module calls on top of the host's dynamic loader. A single registry,
 * guarded by a recursive mutex, hands out module handles from a handle table and keeps the
 * built-in export tables. LoadLibraryA normalises a name, then tries in turn a loaded module by
 * name, a built-in table, and a host file found through the profile or the search folders. It
 * reuses a module that has the same host library and runs a new library's DllMain. GetProcAddress
 * looks up exports by exact name, then by undecorated name, and FreeLibrary counts references down
 * to the detach call.
 */
#include "win/Modules.h"

#include "win/Codepage.h"
#include "win/FileVersion.h"
#include "win/HandleTable.h"
#include "win/Machine.h"
#include "win/errors.h"

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

namespace win {
namespace {

namespace fs = std::filesystem;

using Exports = std::map<std::string, FARPROC>;

// A module is either built-in (builtin points into Registry::builtins and library is null) or
// backed by a host library (library set). references counts LoadLibraryA calls not yet matched by
// FreeLibrary.
struct Module {
    std::string name;      // upper case, with extension ("KILNVU.DLL")
    void* library = nullptr;  // host loader handle; null for a built-in module
    const Exports* builtin = nullptr;
    int references = 0;
};

// The mutex is recursive because GetModuleFileNameA calls GetModuleHandleA while already holding
// it.
struct Registry {
    std::recursive_mutex mutex;
    HandleTable<Module> table{0x10000000, 0x10000};  // module handles look like load addresses
    std::map<std::string, Exports> builtins;
    // program stays 0 until the first GetModuleHandleA(nullptr) registers the program as a module.
    HMODULE program = 0;
};

// Being thread_local, each thread's lastModuleDiagnostic sees only that thread's failures.
thread_local std::string diagnostic;

Registry& registry() {
    // A function-local static builds one registry on first use.
    static Registry r;
    return r;
}

void registerVersionLibrary(Registry& r) {
    // This runs on every LoadLibraryA, and the check leaves an existing VERSION.DLL table alone,
    // including one added earlier through registerBuiltinModule.
    if (r.builtins.count("VERSION.DLL")) return;
    r.builtins["VERSION.DLL"] = {
        {"GetFileVersionInfoSizeA", reinterpret_cast<FARPROC>(&GetFileVersionInfoSizeA)},
        {"GetFileVersionInfoA", reinterpret_cast<FARPROC>(&GetFileVersionInfoA)},
        {"VerQueryValueA", reinterpret_cast<FARPROC>(&VerQueryValueA)},
    };
}

// "c:\windows\system\version" -> "VERSION.DLL"; a name with a final dot has
// no extension ("FOO." -> "FOO").
std::string moduleName(std::string_view name) {
    // Folder and drive parts are stripped, so "A:FOO" becomes "FOO".
    auto slash = name.find_last_of("\\/:");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string upper = ansiUpper(name);
    // "kilnvu" becomes "KILNVU.DLL" and "foo.dll" becomes "FOO.DLL".
    if (upper.find('.') == std::string::npos) upper += ".DLL";
    else if (upper.back() == '.') upper.pop_back();
    return upper;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ansiLower(c);
    return out;
}

std::vector<fs::path> searchFolders() {
    std::vector<fs::path> folders;
    // Entries are separated by colons, and empty ones are skipped, so "a::b" gives a and b.
    if (const char* env = std::getenv("WIN_MODULE_PATH")) {
        std::string_view list(env);
        while (!list.empty()) {
            auto colon = list.find(':');
            auto part = list.substr(0, colon);
            if (!part.empty()) folders.emplace_back(part);
            if (colon == std::string_view::npos) break;
            list.remove_prefix(colon + 1);
        }
    }
    std::error_code ec;
    // For /x/bin/prog this adds /x/lib and then /x/bin, after the WIN_MODULE_PATH folders.
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        folders.push_back(exe.parent_path().parent_path() / "lib");
        folders.push_back(exe.parent_path());
    }
    return folders;
}

// The host file of a module name, or empty when none is found.
fs::path hostFileOf(const std::string& name) {
    Machine& machine = Machine::current();
    const Profile& profile = machine.profile();
    // For "KILNVU.DLL" the stem is "KILNVU", which is searched as libkilnvu.so and then kilnvu.so
    // in each folder.
    std::string stem = name.substr(0, name.rfind('.'));
    for (const auto& key : profile.keys("Modules")) {
        // Keys pass through moduleName as well, so a key "kilnvu" matches "KILNVU.DLL". The first
        // matching key decides, and the search folders are then not tried.
        if (moduleName(key) != name) continue;
        fs::path file = profile.get("Modules", key, "");
        return file.is_absolute() ? file : machine.folder() / file;
    }
    for (const auto& folder : searchFolders()) {
        for (const auto& candidate : {"lib" + lower(stem) + ".so", lower(stem) + ".so"}) {
            std::error_code ec;
            if (fs::is_regular_file(folder / candidate, ec)) return folder / candidate;
        }
    }
    return {};
}

HMODULE findLoaded(Registry& r, const std::string& name) {
    HMODULE found = 0;
    // forEach visits every entry, and found keeps the first match.
    r.table.forEach([&](std::uint32_t h, const std::shared_ptr<Module>& m) {
        if (!found && m->name == name) found = h;
    });
    return found;
}

void fail(LONG error, std::string why) {
    diagnostic = std::move(why);
    SetLastError(static_cast<DWORD>(error));
}

}  // namespace

std::string undecoratedName(std::string_view name) {
    std::string_view plain = name;
    // For "_Name@8", at is 5 and only digits follow, so the name is sized and becomes "_Name".
    // "Name@" has nothing after the '@' and is left whole.
    auto at = plain.rfind('@');
    bool sized = false;
    if (at != std::string_view::npos && at > 0 && at + 1 < plain.size()) {
        sized = plain.find_first_not_of("0123456789", at + 1) == std::string_view::npos;
        if (sized) plain = plain.substr(0, at);
    }
    // stdcall and cdecl names start with "_", fastcall names with "@".
    if (plain.size() > 1 && (plain.front() == '_' || (sized && plain.front() == '@'))) plain.remove_prefix(1);
    return std::string(plain);
}

void registerBuiltinModule(std::string_view name, std::vector<std::pair<std::string, FARPROC>> exports) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // operator[] creates the table when it is absent. Later calls for the same module add or
    // overwrite exports by name instead of replacing the table.
    Exports& table = r.builtins[moduleName(name)];
    for (auto& [exportName, address] : exports) table[exportName] = address;
}

std::string lastModuleDiagnostic() { return diagnostic; }

DWORD GetModuleFileNameA(HMODULE h, LPSTR fileName, DWORD size) {
    Registry& r = registry();
    std::string name;
    {
        std::lock_guard lock(r.mutex);
        // A null handle means the program. The nested lock inside GetModuleHandleA is allowed by
        // the recursive mutex.
        if (h == 0) h = GetModuleHandleA(nullptr);
        auto module = r.table.get(h);
        if (!module) {
            SetLastError(static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
            return 0;
        }
        name = module->name;
        // The program's registered name is empty, so its file name comes from the host
        // executable's stem in upper-case ANSI, or from "PROGRAM" when /proc/self/exe cannot be
        // read.
        if (h == r.program) {
            std::error_code ec;
            auto exe = fs::read_symlink("/proc/self/exe", ec);
            name = ansiUpper(utf8ToAnsi(ec ? "PROGRAM" : exe.stem().string())) + ".EXE";
        }
    }
    // The system folder is read after the registry lock has been released.
    std::string path = Machine::current().profile().systemDir() + "\\" + name;
    if (!fileName || size == 0) {
        SetLastError(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        return 0;
    }
    // A 20-character path with size 8 copies 7 characters and a zero, and answers 8.
    if (path.size() >= size) {
        std::memcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = 0;
        SetLastError(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        return size;
    }
    std::memcpy(fileName, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

HMODULE LoadLibraryA(LPCSTR nameText) {
    if (!nameText || !*nameText) {
        fail(ERROR_INVALID_PARAMETER, "no module name");
        return 0;
    }
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    registerVersionLibrary(r);
    std::string name = moduleName(nameText);

    // The same name gives the same handle, with one reference more.
    if (HMODULE h = findLoaded(r, name)) {
        r.table.get(h)->references++;
        return h;
    }
    auto module = std::make_shared<Module>();
    module->name = name;
    module->references = 1;
    // Built-in tables are tried before any host file, so a built-in name hides a host library of
    // that name.
    if (auto it = r.builtins.find(name); it != r.builtins.end()) {
        module->builtin = &it->second;
        return r.table.add(module);
    }

    fs::path file = hostFileOf(name);
    std::error_code ec;
    if (file.empty() || !fs::is_regular_file(file, ec)) {
        fail(ERROR_MOD_NOT_FOUND, file.empty() ? name + ": no host library is mapped or found for it"
                                                : name + ": " + file.string() + " does not exist");
        return 0;
    }
    // Clearing any earlier message makes the one read after a failed dlopen belong to this call.
    dlerror();
    // RTLD_NOW makes unresolved symbols fail here rather than at a later call. RTLD_LOCAL keeps
    // the library's symbols out of the global scope that other libraries bind to.
    module->library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!module->library) {
        const char* why = dlerror();
        fail(ERROR_BAD_EXE_FORMAT, name + ": " + (why ? why : "the host loader refused it"));
        return 0;
    }
    // The same host library under a second name is the same module.
    HMODULE same = 0;
    // dlopen of a file already open returns the same handle, so two names that reach one file
    // become one module. The extra dlopen reference is dropped with dlclose.
    r.table.forEach([&](std::uint32_t h, const std::shared_ptr<Module>& m) {
        if (!same && m->library == module->library) same = h;
    });
    if (same) {
        dlclose(module->library);
        r.table.get(same)->references++;
        return same;
    }
    // The handle is added before DllMain runs, so the library receives a valid handle during
    // attach.
    HMODULE h = r.table.add(module);
    if (auto entry = reinterpret_cast<DllEntryPoint>(dlsym(module->library, "DllMain"))) {
        if (!entry(h, DLL_PROCESS_ATTACH, nullptr)) {
            r.table.remove(h);
            dlclose(module->library);
            fail(ERROR_DLL_INIT_FAILED, name + ": its entry point refused to start");
            return 0;
        }
    }
    return h;
}

HMODULE GetModuleHandleA(LPCSTR nameText) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!nameText) {
        // The program entry is created on first request. dlopen(nullptr) gives the host's handle
        // for the main program, so dlsym on it searches the program's global symbols.
        if (!r.program) {
            auto program = std::make_shared<Module>();
            program->name = "";
            program->library = dlopen(nullptr, RTLD_NOW);
            program->references = 1;
            r.program = r.table.add(program);
        }
        return r.program;
    }
    // Unlike LoadLibraryA, this looks only among loaded modules and does not add a reference.
    if (HMODULE h = findLoaded(r, moduleName(nameText))) return h;
    SetLastError(static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    return 0;
}

BOOL FreeLibrary(HMODULE h) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto module = r.table.get(h);
    if (!module) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return FALSE;
    }
    if (h == r.program) return TRUE;  // the program stays loaded
    if (--module->references > 0) return TRUE;
    // A built-in module has no library, so only host libraries get the detach call and dlclose.
    if (module->library) {
        if (auto entry = reinterpret_cast<DllEntryPoint>(dlsym(module->library, "DllMain")))
            entry(h, DLL_PROCESS_DETACH, nullptr);
        dlclose(module->library);
    }
    r.table.remove(h);
    return TRUE;
}

FARPROC GetProcAddress(HMODULE h, LPCSTR procName) {
    // A value below 64K is an ordinal, which our libraries do not number.
    if (!procName || reinterpret_cast<std::uintptr_t>(procName) < 0x10000) {
        SetLastError(static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
        return nullptr;
    }
    Registry& r = registry();
    std::shared_ptr<Module> module;
    {
        std::lock_guard lock(r.mutex);
        // The module is copied out as a shared_ptr, so the export lookup runs without the lock and
        // the Module object outlives a FreeLibrary that removes it from the table meanwhile.
        module = r.table.get(h);
    }
    if (!module) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return nullptr;
    }
    std::string exact(procName);
    std::string plain = undecoratedName(exact);
    // The exact name is tried first and then the plain one, so "_Init@8" looks for "_Init@8" and
    // then "Init".
    for (const std::string* candidate : {&exact, &plain}) {
        if (module->builtin) {
            if (auto it = module->builtin->find(*candidate); it != module->builtin->end()) return it->second;
        } else if (module->library) {
            if (void* p = dlsym(module->library, candidate->c_str())) return reinterpret_cast<FARPROC>(p);
        }
    }
    SetLastError(static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    return nullptr;
}

}  // namespace win
