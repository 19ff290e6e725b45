/*
 * Implements the Windows folder search calls over the machine's resolved paths. FindFirstFileA
 * splits the path into a folder and a last-name pattern, lists the folder once, and keeps every
 * entry whose long or short name passes matchesWildcard as a ready WIN32_FIND_DATAA in a
 * FindState. The state goes into a table of search handles, and FindNextFileA hands the entries
 * out in order. FindClose drops the state, so the folder is never read again after the first call
 * and later changes to it are not seen by that search.
 */
#include "win/FindFile.h"

#include "win/Codepage.h"
#include "win/FileApi.h"
#include "win/FileInternal.h"
#include "win/HandleTable.h"
#include "win/Machine.h"
#include "win/ShortNames.h"

#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace win {
namespace {

// Every matching entry of one search, and the index of the next one FindNextFileA returns; the
// first call already consumed index 0.
struct FindState {
    std::vector<WIN32_FIND_DATAA> results;
    std::size_t next = 0;
};

HandleTable<FindState>& findHandles() {
    // Search handles come from a range of their own so that one passed to
    // CloseHandle, or a file handle passed to FindClose, is refused.
    static HandleTable<FindState> table(0x00F00000, 4);
    return table;
}

// Copies at most size - 1 bytes and always terminates, so an overlong name is cut short rather
// than overrunning the fixed array; size must be at least 1.
void copyName(char* dest, std::size_t size, std::string_view name) {
    std::size_t n = std::min(name.size(), size - 1);
    std::memcpy(dest, name.data(), n);
    dest[n] = '\0';
}

// Fills one search entry from a resolved path; attributes come from attributesOf, times and size
// from the disc entry or from the host file.
WIN32_FIND_DATAA describe(Machine& machine, const ResolvedPath& entry, std::string_view longName,
                          std::string_view shortName) {
    WIN32_FIND_DATAA d{};
    d.dwFileAttributes = attributesOf(machine, entry);
    std::uint64_t size = 0;
    long long c = 0, a = 0, w = 0;
    if (entry.onDisc()) {
        if (entry.discEntry) {
            size = entry.discEntry->size;
            // A disc entry carries a single modification time in seconds, used for all three times
            // after scaling to nanoseconds; with no disc entry the times and size stay zero.
            c = a = w = entry.discEntry->mtime * 1'000'000'000LL;
        }
    } else {
        struct stat st {};
        if (::stat(entry.host.c_str(), &st) == 0) {
            // Folders report size 0, as Windows gives them.
            if (!S_ISDIR(st.st_mode)) size = static_cast<std::uint64_t>(st.st_size);
            w = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
            a = static_cast<long long>(st.st_atim.tv_sec) * 1'000'000'000LL + st.st_atim.tv_nsec;
            // The POSIX ctime is the last status change, which can be later than the last write;
            // the smaller of the two stands in for the creation time.
            c = std::min(w, static_cast<long long>(st.st_ctim.tv_sec) * 1'000'000'000LL + st.st_ctim.tv_nsec);
        }
    }
    d.ftCreationTime = fileTimeFromUnixNs(c);
    d.ftLastAccessTime = fileTimeFromUnixNs(a);
    d.ftLastWriteTime = fileTimeFromUnixNs(w);
    // A 64-bit size is split into two DWORDs: 5 GiB, 0x140000000, gives high 1 and low 0x40000000.
    d.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    d.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFFu);
    copyName(d.cFileName, sizeof d.cFileName, longName);
    // The alternate name is given only when the long name is not 8.3 itself.
    if (!ShortNames::isValid83(longName) && longName != "." && longName != "..")
        copyName(d.cAlternateFileName, sizeof d.cAlternateFileName, shortName);
    return d;
}

// Matches the whole name against the pattern, one character at a time, without regard to case;
// returns true only when both are used up.
bool matchFrom(std::string_view p, std::string_view n) {
    while (!p.empty()) {
        char c = p.front();
        if (c == '*') {
            while (!p.empty() && p.front() == '*') p.remove_prefix(1);
            if (p.empty()) return true;
            // Tries the rest of the pattern at every suffix, the empty one included: "A*C" against
            // "abc" fails at "bc", then matches "c".
            for (std::size_t i = 0; i <= n.size(); ++i)
                if (matchFrom(p, n.substr(i))) return true;
            return false;
        }
        if (c == '?') {
            // DOS semantics: a ? at the end of the name may match nothing.
            if (n.empty()) {
                p.remove_prefix(1);
                continue;
            }
            p.remove_prefix(1);
            n.remove_prefix(1);
            continue;
        }
        if (n.empty() || ansiUpper(c) != ansiUpper(n.front())) return false;
        p.remove_prefix(1);
        n.remove_prefix(1);
    }
    return n.empty();
}

}  // namespace

// Both full-match patterns skip matchFrom entirely.
bool matchesWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*") return true;
    // "name.*" also matches "name" without an extension.
    if (pattern.size() >= 2 && pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
        matchFrom(pattern.substr(0, pattern.size() - 2), name))
        return true;
    return matchFrom(pattern, name);
}

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA data) {
    if (!fileName || !data) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    Machine& machine = Machine::current();
    DWORD error = 0;
    // The last name of the full path is used as the pattern, not resolved as a file.
    auto full = makeFullPath(machine, fileName, &error, true);
    if (!full) {
        setLastErrorCode(static_cast<LONG>(error));
        return INVALID_HANDLE_VALUE;
    }
    if (full->names.empty()) {
        // The root itself is no entry of any folder.
        setLastErrorCode(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::string pattern = full->names.back();
    // Only the parent folder is resolved; it must exist and be a folder, otherwise the search
    // fails as a missing path rather than a missing file.
    auto folder = resolveFullPath(machine, full->parent(), &error);
    if (!folder) {
        setLastErrorCode(static_cast<LONG>(error));
        return INVALID_HANDLE_VALUE;
    }
    if (!folder->exists || !folder->isDirectory) {
        setLastErrorCode(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    auto state = std::make_shared<FindState>();
    // "." and ".." are listed for every folder except a drive root, and only when the pattern
    // matches them; they are described with the folder's own data.
    if (!folder->path.names.empty()) {
        for (const char* dot : {".", ".."})
            if (matchesWildcard(pattern, dot)) state->results.push_back(describe(machine, *folder, dot, ""));
    }
    auto names = listFolder(*folder);
    // shorts runs parallel to names, the i-th short name belonging to the i-th long name.
    auto shorts = machine.shortNames().shortNamesOf(folder->path.key(), names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // An entry is kept when either its long or its short name matches, so "*.HTM" finds
        // "index.html" through its 8.3 name.
        if (!matchesWildcard(pattern, names[i]) && !matchesWildcard(pattern, shorts[i])) continue;
        auto entry = resolveFullPath(machine, folder->path.child(names[i]), &error);
        if (!entry || !entry->exists) continue;  // gone meanwhile, or a link leading out
        state->results.push_back(describe(machine, *entry, names[i], shorts[i]));
    }
    if (state->results.empty()) {
        setLastErrorCode(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    *data = state->results[0];
    state->next = 1;
    SetLastError(0);
    return findHandles().add(std::move(state));
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
    // A handle from another table, or one already closed, yields no state and
    // ERROR_INVALID_HANDLE; a valid handle with a null buffer gives ERROR_INVALID_PARAMETER.
    auto state = findHandles().get(find);
    if (!state || !data) {
        setLastErrorCode(state ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (state->next >= state->results.size()) {
        setLastErrorCode(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = state->results[state->next++];
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    // Removing the handle releases its FindState; a second FindClose of the same handle fails with
    // ERROR_INVALID_HANDLE.
    if (!findHandles().remove(find)) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

}  // namespace win
