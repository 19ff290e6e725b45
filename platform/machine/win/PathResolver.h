#pragma once
// Finds what a Windows path names on the machine: a host file below a drive's
// folder (or a network share's folder), or an entry of the disc in a
// simulated drive. Names are matched without regard to case, and an 8.3
// short name finds its long name. No path ever leads to a host file outside
// the folder of its drive: ".." stops at the root, and a symbolic link that
// points out of the folder is refused.

#include "win/WinPath.h"
#include "win/types.h"

#include "sim/Disc.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

class Drive;
class Machine;

struct ResolvedPath {
    WinPath path;          // names of the existing part replaced by their long names as stored
    Drive* drive = nullptr;  // null for a UNC path
    std::filesystem::path hostRoot;  // the drive's or share's folder; empty on a disc
    std::filesystem::path host;      // the host file; empty on a disc
    std::optional<sim::DiscEntry> discEntry;  // the entry, on a disc
    bool exists = false;
    bool isDirectory = false;

    bool onDisc() const { return drive != nullptr && hostRoot.empty(); }
    // The path's form on the disc: "\A\B", "\" for the root.
    std::string discPath() const;
    // Changes are refused on CD-ROM drives and read-only folders.
    bool readOnlyVolume() const;
};

// Resolves a path. Fails (nullopt, *error) with ERROR_PATH_NOT_FOUND when the
// drive does not exist or a folder on the way is missing, ERROR_NOT_READY
// for an empty tray, ERROR_BAD_NET_NAME for an unknown share,
// ERROR_ACCESS_DENIED for a link that leads out of the drive's folder, and
// the errors of makeFullPath. A missing last name is no failure: exists is
// false, and host names the file that would be created.
std::optional<ResolvedPath> resolvePath(Machine& machine, std::string_view path, DWORD* error,
                                        bool wildcards = false);
std::optional<ResolvedPath> resolveFullPath(Machine& machine, const WinPath& path, DWORD* error);

// The long names of the entries of a resolved folder (sorted for folder
// drives, in disc order on a disc), without "." and "..". Host names that
// no Windows path could name are left out.
std::vector<std::string> listFolder(const ResolvedPath& folder);

}  // namespace win
