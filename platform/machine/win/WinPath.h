#pragma once
// Windows path syntax: turning what a program passes ("D:foo", "..\x",
// "\\server\share\a/b") into a normalised full path, before any look-up on
// the host. "\" and "/" both separate; "." is dropped; ".." goes up one level
// and stops at the root; trailing dots and blanks of a name are dropped as
// Windows does.

#include "win/types.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

class Machine;

struct WinPath {
    char drive = 0;      // 'A'..'Z', or 0 for a UNC path
    std::string server;  // UNC only
    std::string share;   // UNC only
    std::vector<std::string> names;  // below the root, case as given

    bool isUnc() const { return drive == 0; }
    // "C:\" or "\\server\share\"
    std::string root() const;
    // "C:\A\B", "C:\" at the root, "\\server\share\a"
    std::string full() const;
    // full() in upper case: the key under which the machine stores facts about
    // a path (attributes, in-use marks, short names of a folder).
    std::string key() const;
    WinPath parent() const;
    WinPath child(std::string_view name) const;
};

// True when a single name is acceptable (no control characters and none of
// < > : " / \ | ? *). Wildcards are allowed when wildcards is set.
bool isValidWinName(std::string_view name, bool wildcards = false);

// Normalises path against the machine's current folders. Fails (nullopt and
// *error) with ERROR_INVALID_NAME for a malformed path or name,
// ERROR_FILENAME_EXCED_RANGE when it is too long, ERROR_BAD_PATHNAME for
// a path with nothing in it. The last name may hold * and ? when
// wildcards is set (FindFirstFileA).
std::optional<WinPath> makeFullPath(Machine& machine, std::string_view path, DWORD* error,
                                    bool wildcards = false);

}  // namespace win
