/*
 * Maps a full Windows path of the machine onto what backs it: a host folder for a drive or network
 * share, or an entry of a simulated disc for an optical drive. Each name is matched in turn, first
 * exactly, then case-insensitively, then as a short 8.3 name through the machine's short-name
 * table, and is replaced by the name actually found. A missing last name still resolves, with
 * exists false, so callers can create it, while a missing or non-folder earlier name fails with
 * ERROR_PATH_NOT_FOUND. On host drives, symbolic links are followed only when their target stays
 * inside the drive's or share's root.
 */
#include "win/PathResolver.h"

#include "win/Codepage.h"
#include "win/DirCache.h"
#include "win/Drive.h"
#include "win/Machine.h"
#include "win/ShortNames.h"
#include "win/errors.h"

#include <sys/stat.h>

namespace win {
namespace {

// This is a prefix test on whole path components: root "/m/c" contains "/m/c/x" but not "/m/cd",
// and a root of "/" contains every path.
bool isInside(const std::filesystem::path& root, const std::filesystem::path& p) {
    const auto& r = root.native();
    const auto& s = p.native();
    if (s.size() < r.size() || s.compare(0, r.size(), r) != 0) return false;
    return s.size() == r.size() || s[r.size()] == '/' || r == "/";
}

std::optional<ResolvedPath> resolveOnDisc(Machine& machine, ResolvedPath r, DWORD* error) {
    auto fail = [&](LONG code) -> std::optional<ResolvedPath> {
        if (error) *error = static_cast<DWORD>(code);
        return std::nullopt;
    };
    const sim::Disc* disc = r.drive->disc();
    if (!disc) return fail(ERROR_NOT_READY);
    // Resolution starts at the root folder, so an empty name list resolves to the disc's root as
    // an existing folder.
    r.exists = true;
    r.isDirectory = true;
    std::string sofar;  // "\A\B" of the names matched so far
    for (std::size_t i = 0; i < r.path.names.size(); ++i) {
        const std::string& name = r.path.names[i];
        bool last = i + 1 == r.path.names.size();
        auto entry = disc->lookup(sofar + "\\" + name);
        // The folder is listed for a short-name lookup only when the name has a '~' and the exact
        // lookup missed.
        if (!entry && name.find('~') != std::string::npos) {
            std::vector<std::string> names;
            for (const auto& e : disc->list(sofar.empty() ? "\\" : sofar)) names.push_back(e.name);
            WinPath folder = r.path;
            // The short-name table is keyed by the parent folder, that is, by the names before i.
            folder.names.resize(i);
            if (auto longName = machine.shortNames().longNameOf(folder.key(), name, names))
                entry = disc->lookup(sofar + "\\" + *longName);
        }
        if (!entry) {
            if (!last) return fail(ERROR_PATH_NOT_FOUND);
            r.exists = false;
            r.isDirectory = false;
            return r;
        }
        if (!last && !entry->isDirectory) return fail(ERROR_PATH_NOT_FOUND);
        // Each name takes the disc's own spelling, and sofar carries that spelling on to the next
        // lookup.
        r.path.names[i] = entry->name;
        sofar += "\\" + entry->name;
        r.isDirectory = entry->isDirectory;
        // Only the last name records its entry, so a path to the disc root has no discEntry.
        if (last) r.discEntry = entry;
    }
    return r;
}

}  // namespace

std::string ResolvedPath::discPath() const {
    std::string s;
    for (const auto& n : path.names) s += "\\" + n;
    return s.empty() ? "\\" : s;
}

bool ResolvedPath::readOnlyVolume() const { return drive && drive->readOnly(); }

std::optional<ResolvedPath> resolveFullPath(Machine& machine, const WinPath& path, DWORD* error) {
    auto fail = [&](LONG code) -> std::optional<ResolvedPath> {
        if (error) *error = static_cast<DWORD>(code);
        return std::nullopt;
    };
    ResolvedPath r;
    r.path = path;
    if (path.isUnc()) {
        auto share = machine.networkShare(path.server, path.share);
        if (!share) return fail(ERROR_BAD_NET_NAME);
        std::error_code ec;
        // The share folder is made canonical so that isInside compares it in the same form that
        // canonical gives link targets.
        r.hostRoot = std::filesystem::canonical(*share, ec);
        if (ec) return fail(ERROR_BAD_NET_NAME);
    } else {
        r.drive = machine.drive(path.drive);
        if (!r.drive) return fail(ERROR_PATH_NOT_FOUND);
        if (r.drive->isOptical()) return resolveOnDisc(machine, std::move(r), error);
        if (!r.drive->notReadyReason().empty() || r.drive->host().empty()) return fail(ERROR_NOT_READY);
        r.hostRoot = r.drive->host();
    }

    std::filesystem::path cur = r.hostRoot;
    r.exists = true;
    r.isDirectory = true;
    for (std::size_t i = 0; i < r.path.names.size(); ++i) {
        std::string& name = r.path.names[i];
        bool last = i + 1 == r.path.names.size();
        std::string actual;
        struct stat st {};
        auto candidate = cur / ansiToUtf8(name);
        // lstat is used rather than stat so that a link shows up as a link and gets the
        // containment check below. An exact match needs no listing.
        if (::lstat(candidate.c_str(), &st) == 0) {
            actual = name;
        } else {
            auto listing = DirCache::instance().list(cur);
            if (listing) {
                // byUpper indexes the listing by upper-case name, so "readme.txt" finds
                // "README.TXT".
                auto it = listing->byUpper.find(ansiUpper(name));
                if (it != listing->byUpper.end()) {
                    actual = listing->names[it->second];
                } else if (name.find('~') != std::string::npos) {
                    WinPath folder = r.path;
                    folder.names.resize(i);
                    if (auto longName = machine.shortNames().longNameOf(folder.key(), name, *listing))
                        actual = *longName;
                }
            }
            if (!actual.empty()) {
                candidate = cur / ansiToUtf8(actual);
                // The listing comes from a cache, so the matched name is checked on the host again
                // and counts as missing if it is gone.
                if (::lstat(candidate.c_str(), &st) != 0) actual.clear();
            }
        }
        if (actual.empty()) {
            if (!last) return fail(ERROR_PATH_NOT_FOUND);
            r.exists = false;
            r.isDirectory = false;
            // host is set even for a missing last name, so a caller can create the file there.
            r.host = candidate;
            return r;
        }
        if (S_ISLNK(st.st_mode)) {
            // A link is followed only while it stays inside the drive's folder.
            std::error_code ec;
            // canonical follows the whole chain of links. With root /m/c, a link to /m/c/data is
            // followed and a link to /etc is refused.
            auto target = std::filesystem::canonical(candidate, ec);
            if (ec) {
                // A dangling link names nothing that could be opened or created safely.
                return fail(last ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND);
            }
            if (!isInside(r.hostRoot, target)) return fail(ERROR_ACCESS_DENIED);
            candidate = target;
            // stat on the target supplies the type that the folder check below needs.
            if (::stat(candidate.c_str(), &st) != 0) return fail(ERROR_PATH_NOT_FOUND);
        }
        bool dir = S_ISDIR(st.st_mode);
        if (!last && !dir) return fail(ERROR_PATH_NOT_FOUND);
        // Writing the match back leaves r.path spelled as the host names it.
        name = actual;
        cur = candidate;
        r.isDirectory = dir;
    }
    r.host = cur;
    return r;
}

std::optional<ResolvedPath> resolvePath(Machine& machine, std::string_view path, DWORD* error, bool wildcards) {
    auto full = makeFullPath(machine, path, error, wildcards);
    if (!full) return std::nullopt;
    return resolveFullPath(machine, *full, error);
}

std::vector<std::string> listFolder(const ResolvedPath& folder) {
    std::vector<std::string> names;
    // A missing path or a file has no entries to list, so the list is empty.
    if (!folder.exists || !folder.isDirectory) return names;
    if (folder.onDisc()) {
        if (const sim::Disc* disc = folder.drive->disc())
            for (const auto& e : disc->list(folder.discPath())) names.push_back(e.name);
        return names;
    }
    auto listing = DirCache::instance().list(folder.host);
    if (!listing) return names;
    for (const auto& n : listing->names)
        if (isValidWinName(n)) names.push_back(n);
    return names;
}

}  // namespace win
