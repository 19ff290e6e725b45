/*
 * Answers the Windows path and folder queries from the machine's path resolution. Full paths are
 * built by makeFullPath, existing paths are resolved into their long or short forms, and the
 * current folder and the Windows, system and temp folders come from the machine and its profile.
 * Every buffer is filled through one helper, so all calls share the same answer for a short
 * buffer. GetTempFileNameA either formats a name from the caller's number or creates files until
 * one is new.
 */
#include "win/PathApi.h"

#include "win/Environment.h"
#include "win/FileApi.h"
#include "win/FileInternal.h"
#include "win/KernelObjects.h"
#include "win/Machine.h"
#include "win/ShortNames.h"

#include <atomic>
#include <cstdio>
#include <unistd.h>
#include <cstring>

namespace win {
namespace {

// Copies text into a caller's buffer by the rule of the header.
DWORD answer(const std::string& text, LPSTR buffer, DWORD size) {
    // For "C:\A" (4 characters), size 4 answers 5 and writes nothing, while size 5 writes the text
    // and answers 4. A null buffer always gets the needed size.
    if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

}  // namespace

DWORD GetFullPathNameA(LPCSTR fileName, DWORD bufferLength, LPSTR buffer, LPSTR* filePart) {
    if (filePart) *filePart = nullptr;
    if (!fileName) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Machine& machine = Machine::current();
    DWORD error = 0;
    // The last argument lets wildcards through, so "*.TXT" also gets a full form.
    auto full = makeFullPath(machine, fileName, &error, true);
    if (!full) {
        setLastErrorCode(static_cast<LONG>(error));
        return 0;
    }
    std::string text = full->full();
    DWORD n = answer(text, buffer, bufferLength);
    // filePart is set only when the whole text fit, and it points at the last name inside the
    // buffer: "A.TXT" in "C:\DIR\A.TXT".
    if (n == text.size() && filePart && !full->names.empty())
        *filePart = buffer + (text.size() - full->names.back().size());
    return n;
}

DWORD GetShortPathNameA(LPCSTR longPath, LPSTR shortPath, DWORD bufferLength) {
    Machine& machine = Machine::current();
    auto r = resolveExistingPath(machine, longPath);
    if (!r) return 0;
    WinPath shortForm = r->path;
    WinPath folder = r->path;
    folder.names.clear();
    for (std::size_t i = 0; i < r->path.names.size(); ++i) {
        DWORD error = 0;
        auto dir = resolveFullPath(machine, folder, &error);
        if (!dir) {
            setLastErrorCode(static_cast<LONG>(error));
            return 0;
        }
        shortForm.names[i] = machine.shortNames().shortNameOf(folder.key(), r->path.names[i], listFolder(*dir));
        // A name that gets no short form keeps its long name.
        if (shortForm.names[i].empty()) shortForm.names[i] = r->path.names[i];
        folder.names.push_back(r->path.names[i]);
    }
    return answer(shortForm.full(), shortPath, bufferLength);
}

DWORD GetLongPathNameA(LPCSTR shortPath, LPSTR longPath, DWORD bufferLength) {
    Machine& machine = Machine::current();
    auto r = resolveExistingPath(machine, shortPath);
    if (!r) return 0;
    // Resolution has already replaced each name with the name found, so full() gives the long
    // form.
    return answer(r->path.full(), longPath, bufferLength);
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, LPSTR buffer) {
    Machine& machine = Machine::current();
    // Only the current drive's folder is answered.
    return answer(machine.currentDirectory(machine.currentDrive()), buffer, bufferLength);
}

BOOL SetCurrentDirectoryA(LPCSTR pathName) {
    Machine& machine = Machine::current();
    auto r = resolveExistingPath(machine, pathName);
    if (!r) return FALSE;
    if (!r->isDirectory) {
        setLastErrorCode(ERROR_DIRECTORY);
        return FALSE;
    }
    if (r->path.isUnc()) {
        // A current folder is kept per drive letter; shares have none.
        setLastErrorCode(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    machine.setCurrentDirectory(r->path.drive, r->path.full());
    return TRUE;
}

DWORD GetTempPathA(DWORD bufferLength, LPSTR buffer) {
    std::string path;
    // TMP is tried before TEMP. A variable that is unset, empty or too long for MAX_PATH is passed
    // over.
    for (const char* name : {"TMP", "TEMP"}) {
        char value[MAX_PATH];
        DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
        if (n > 0 && n < sizeof value) {
            path.assign(value, n);
            break;
        }
    }
    if (path.empty()) path = Machine::current().profile().windowsDir();
    if (!path.ends_with('\\')) path += '\\';
    return answer(path, buffer, bufferLength);
}

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
    return answer(Machine::current().profile().windowsDir(), buffer, size);
}

UINT GetSystemDirectoryA(LPSTR buffer, UINT size) {
    return answer(Machine::current().profile().systemDir(), buffer, size);
}

UINT GetTempFileNameA(LPCSTR pathName, LPCSTR prefix, UINT unique, LPSTR tempFileName) {
    if (!pathName || !tempFileName) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder = pathName;
    if (!folder.empty() && !folder.ends_with('\\') && !folder.ends_with('/')) folder += '\\';
    std::string pre = prefix ? std::string(prefix).substr(0, 3) : std::string();
    auto nameFor = [&](UINT n) {
        char hex[16];
        // Only the low 16 bits are used. unique 0x12345 with prefix "ABCD" in "C:\TEMP" gives
        // "C:\TEMP\ABC2345.TMP".
        std::snprintf(hex, sizeof hex, "%X", n & 0xFFFFu);
        return folder + pre + hex + ".TMP";
    };
    if (unique != 0) {
        std::string name = nameFor(unique);
        if (name.size() >= MAX_PATH) {
            setLastErrorCode(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        std::memcpy(tempFileName, name.c_str(), name.size() + 1);
        // When the caller gives the number, no file is created and nothing checks whether the name
        // is taken.
        return unique & 0xFFFFu;
    }
    // The counter is shared by all threads of the process. Adding the pid makes different
    // processes on one machine start from different numbers.
    static std::atomic<UINT> counter{0};
    for (UINT tries = 0; tries < 0xFFFF; ++tries) {
        UINT n = ((counter++ + static_cast<UINT>(::getpid())) & 0xFFFFu);
        // The number 0 is skipped because a return of 0 means failure.
        if (n == 0) continue;
        std::string name = nameFor(n);
        // CREATE_NEW fails with ERROR_FILE_EXISTS on a taken name, so creating the file is what
        // claims the name, even against other processes.
        HANDLE h = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, 0);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            if (name.size() >= MAX_PATH) return 0;
            std::memcpy(tempFileName, name.c_str(), name.size() + 1);
            return n;
        }
        // Any error other than an existing file ends the search, and that error stays set.
        if (GetLastError() != static_cast<DWORD>(ERROR_FILE_EXISTS)) return 0;
    }
    // All 65535 tries ended on names that already exist.
    setLastErrorCode(ERROR_FILE_EXISTS);
    return 0;
}

}  // namespace win
