/*
 * Answers drive and volume questions from the current Machine's drive list and network shares.
 * parseRoot turns a root string into either a Drive or a share's host folder, or an error code.
 * Each query function calls it, then reads the Drive's own figures, or for a share the host file
 * system's sizes and fixed defaults. GetDiskFreeSpaceA caps the sizes before it counts clusters.
 * GetVolumeInformationA copies a text out only when the caller's buffer holds it with its
 * terminator. Failures are reported through setLastErrorCode.
 */
#include "win/Volumes.h"

#include "win/Codepage.h"
#include "win/Drive.h"
#include "win/FileInternal.h"
#include "win/Machine.h"

#include <cstring>
#include <string_view>

namespace win {
namespace {

// The largest size GetDiskFreeSpaceA reports: 2 GB less one 32 KB cluster.
constexpr std::uint64_t kMaxReportedBytes = 0x7FFF8000ull;

// For a drive root, drive is set and unc is false. For a share, unc is true, uncHost is the host
// folder, and drive stays null.
struct Root {
    Drive* drive = nullptr;
    bool unc = false;
    std::filesystem::path uncHost;
};

// Accepts "C:\", "C:" and null (the current drive), and UNC roots
// "\\server\share\". valid is false for anything else.
std::optional<Root> parseRoot(Machine& machine, LPCSTR rootPath, bool requireBackslash, LONG* error) {
    Root root;
    std::string_view p = rootPath ? std::string_view(rootPath) : std::string_view{};
    if (p.empty()) {
        root.drive = machine.drive(machine.currentDrive());
    } else if (p.size() >= 2 && p[1] == ':') {
        char letter = ansiUpper(p[0]);
        // "C:\" and "C:/" have size 3 and pass. "C:" passes only when requireBackslash is false.
        // Anything longer, such as "C:\x", fails.
        bool tailOk = p.size() == 3 ? (p[2] == '\\' || p[2] == '/') : (p.size() == 2 && !requireBackslash);
        if (letter < 'A' || letter > 'Z' || !tailOk) {
            *error = ERROR_INVALID_NAME;
            return std::nullopt;
        }
        root.drive = machine.drive(letter);
    } else if (p.starts_with("\\\\")) {
        // For "\\srv\share\", rest is "srv\share\", server is "srv" and share is "share" once its
        // trailing backslash is removed.
        auto rest = p.substr(2);
        auto sep = rest.find('\\');
        if (sep == std::string_view::npos) {
            *error = ERROR_INVALID_NAME;
            return std::nullopt;
        }
        auto server = rest.substr(0, sep);
        auto share = rest.substr(sep + 1);
        if (share.ends_with('\\')) share.remove_suffix(1);
        else if (requireBackslash) {
            *error = ERROR_INVALID_NAME;
            return std::nullopt;
        }
        // A server and share pair that the machine does not know ends in ERROR_BAD_NET_NAME rather
        // than ERROR_INVALID_NAME.
        auto host = machine.networkShare(server, share);
        if (!host) {
            *error = ERROR_BAD_NET_NAME;
            return std::nullopt;
        }
        root.unc = true;
        root.uncHost = *host;
        return root;
    } else {
        *error = ERROR_INVALID_NAME;
        return std::nullopt;
    }
    // This is reached by a well-formed letter, or by the current drive, when the machine has no
    // drive there.
    if (!root.drive) {
        *error = ERROR_PATH_NOT_FOUND;
        return std::nullopt;
    }
    return root;
}

// A null dest means the caller wants no text, so it counts as success. size must leave room for
// the terminator: "FAT" needs 4.
bool copyOut(LPSTR dest, DWORD size, const std::string& text) {
    if (!dest) return true;
    if (text.size() + 1 > size) return false;
    std::memcpy(dest, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

DWORD GetLogicalDrives() {
    Machine& machine = Machine::current();
    DWORD mask = 0;
    // With drives A: and C:, the mask is bit 0 plus bit 2, which is 5.
    for (char c = 'A'; c <= 'Z'; ++c)
        if (machine.drive(c)) mask |= 1u << (c - 'A');
    return mask;
}

UINT GetDriveTypeA(LPCSTR rootPath) {
    Machine& machine = Machine::current();
    LONG error = 0;
    auto root = parseRoot(machine, rootPath, false, &error);
    // The reason parseRoot gives is dropped. Every failure, including an unknown share, gives
    // DRIVE_NO_ROOT_DIR.
    if (!root) return DRIVE_NO_ROOT_DIR;
    if (root->unc) return DRIVE_REMOTE;
    return root->drive->type();
}

BOOL GetDiskFreeSpaceA(LPCSTR rootPath, LPDWORD sectorsPerCluster, LPDWORD bytesPerSector, LPDWORD freeClusters,
                       LPDWORD totalClusters) {
    Machine& machine = Machine::current();
    LONG error = 0;
    auto root = parseRoot(machine, rootPath, false, &error);
    if (!root) {
        setLastErrorCode(error);
        return FALSE;
    }
    std::uint64_t total = 0, free = 0;
    // These defaults (4096-byte clusters) stay in force only for shares. Drives replace them with
    // their own geometry.
    DWORD bps = 512, spc = 8;
    if (root->unc) {
        // Shares report the host's figures with a 4 KB cluster.
        auto info = std::filesystem::space(root->uncHost);
        total = info.capacity;
        free = info.available;
    } else {
        Drive* d = root->drive;
        // A drive with a not-ready reason, or an optical drive with no disc, fails before any
        // output is written.
        if (!d->notReadyReason().empty() || (d->isOptical() && !d->disc())) {
            setLastErrorCode(ERROR_NOT_READY);
            return FALSE;
        }
        bps = d->bytesPerSector();
        spc = d->sectorsPerCluster();
        total = d->totalBytes();
        free = d->freeBytes();
    }
    const std::uint64_t cluster = std::uint64_t{bps} * spc;
    // Example with 512-byte sectors and 8 per cluster: total is capped at 0x7FFF8000 bytes, which
    // gives 524280 clusters of 4096. free is clamped so it never exceeds total.
    total = std::min(total, kMaxReportedBytes);
    free = std::min(free, total);
    if (sectorsPerCluster) *sectorsPerCluster = spc;
    if (bytesPerSector) *bytesPerSector = bps;
    if (freeClusters) *freeClusters = static_cast<DWORD>(free / cluster);
    if (totalClusters) *totalClusters = static_cast<DWORD>(total / cluster);
    return TRUE;
}

BOOL GetVolumeInformationA(LPCSTR rootPath, LPSTR volumeName, DWORD volumeNameSize, LPDWORD serialNumber,
                           LPDWORD maxComponentLength, LPDWORD fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize) {
    Machine& machine = Machine::current();
    LONG error = 0;
    // requireBackslash is true here, so "C:" is refused while "C:\" is accepted.
    auto root = parseRoot(machine, rootPath, true, &error);
    if (!root) {
        setLastErrorCode(error);
        return FALSE;
    }
    // A share reports an empty label, "FAT", serial 0, 255-character names and fixed flags,
    // because only drives carry their own values.
    std::string label, fs = "FAT";
    DWORD serial = 0, maxName = 255, flags = 0x6;
    if (!root->unc) {
        Drive* d = root->drive;
        if (!d->notReadyReason().empty() || (d->isOptical() && !d->disc())) {
            setLastErrorCode(ERROR_NOT_READY);
            return FALSE;
        }
        label = d->label();
        fs = d->fileSystem();
        serial = d->serial();
        maxName = d->maxNameLength();
        flags = d->fileSystemFlags();
    }
    // The numeric outputs are written only after both texts have fitted their buffers.
    if (!copyOut(volumeName, volumeNameSize, label) || !copyOut(fileSystemName, fileSystemNameSize, fs)) {
        setLastErrorCode(ERROR_MORE_DATA);
        return FALSE;
    }
    if (serialNumber) *serialNumber = serial;
    if (maxComponentLength) *maxComponentLength = maxName;
    if (fileSystemFlags) *fileSystemFlags = flags;
    return TRUE;
}

UINT SetErrorMode(UINT mode) { return Machine::current().setErrorMode(mode); }

}  // namespace win
