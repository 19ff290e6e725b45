/*
 * Whole-file Windows operations over resolved paths. Each call resolves its names, checks
 * existence, read-only volumes, the stored read-only attribute, pending deferred operations and
 * the share table, then makes the host system call. After a change it invalidates the parent
 * folder's DirCache listing and updates the AttributeStore entry under the path's key. CopyFileA
 * copies through CreateFileA, ReadFile and WriteFile. A move renames within one volume and falls
 * back to copy and delete across volumes.
 */
#include "win/FileOps.h"

#include "win/AttributeStore.h"
#include "win/Codepage.h"
#include "win/DeferredOps.h"
#include "win/DirCache.h"
#include "win/Drive.h"
#include "win/FileApi.h"
#include "win/FileInternal.h"
#include "win/Machine.h"
#include "win/ShareTable.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace win {
namespace {

// Attribute bits a program can set; the others describe the entry.
constexpr DWORD kSettableAttributes =
    FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE;
// Bytes read and written per round of the copy loop.
constexpr DWORD kCopyChunk = 65536;

// A null path gives ERROR_INVALID_PARAMETER, and a resolver failure gives the resolver's error. A
// path that resolves but names nothing still succeeds with exists false, so callers check that
// themselves.
std::optional<ResolvedPath> resolveOrFail(Machine& machine, LPCSTR path) {
    if (!path) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    DWORD error = 0;
    auto r = resolvePath(machine, path, &error);
    if (!r) setLastErrorCode(static_cast<LONG>(error));
    return r;
}

BOOL fail(LONG code) {
    setLastErrorCode(code);
    return FALSE;
}

// A CD-ROM drive refuses with access denied; any other read-only volume reports write protection.
LONG writeProtectCode(const ResolvedPath& r) {
    return r.drive && r.drive->type() == DRIVE_CDROM ? ERROR_ACCESS_DENIED : ERROR_WRITE_PROTECT;
}

// Drops the cached listing of the folder that holds the entry, so that the next listing sees the
// change.
void forgetFolder(const std::filesystem::path& host) { DirCache::instance().invalidate(host.parent_path()); }

}  // namespace

DWORD GetFileAttributesA(LPCSTR fileName) {
    Machine& machine = Machine::current();
    auto r = resolveOrFail(machine, fileName);
    if (!r) return INVALID_FILE_ATTRIBUTES;
    if (!r->exists) {
        setLastErrorCode(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributesOf(machine, *r);
}

BOOL SetFileAttributesA(LPCSTR fileName, DWORD attributes) {
    Machine& machine = Machine::current();
    auto r = resolveOrFail(machine, fileName);
    if (!r) return FALSE;
    if (!r->exists) return fail(ERROR_FILE_NOT_FOUND);
    if (r->readOnlyVolume()) return fail(writeProtectCode(*r));
    // No names means the root of a drive, whose attributes cannot be set.
    if (r->path.names.empty()) return fail(ERROR_ACCESS_DENIED);
    // Bits that describe the entry are dropped: passing DIRECTORY|READONLY stores only READONLY.
    if (!machine.attributes().set(r->path.key(), attributes & kSettableAttributes)) return fail(ERROR_ACCESS_DENIED);
    return TRUE;
}

BOOL DeleteFileA(LPCSTR fileName) {
    Machine& machine = Machine::current();
    auto r = resolveOrFail(machine, fileName);
    if (!r) return FALSE;
    if (!r->exists) return fail(ERROR_FILE_NOT_FOUND);
    if (r->isDirectory) return fail(ERROR_ACCESS_DENIED);
    if (r->readOnlyVolume()) return fail(writeProtectCode(*r));
    if (attributesOf(machine, *r) & FILE_ATTRIBUTE_READONLY) return fail(ERROR_ACCESS_DENIED);
    // A pending deferred operation on this path blocks the delete.
    if (machine.deferred().isInUse(r->path.key())) return fail(ERROR_SHARING_VIOLATION);
    // Refused while an open handle on the same device and inode, or disc entry, does not allow
    // deletion.
    if (!ShareTable::instance().canDelete(shareKeyOf(*r))) return fail(ERROR_SHARING_VIOLATION);
    if (::unlink(r->host.c_str()) != 0) return fail(errnoToWin(errno));
    forgetFolder(r->host);
    // Clears the stored attributes so that a later file of the same name starts without them.
    machine.attributes().erase(r->path.key());
    return TRUE;
}

BOOL CreateDirectoryA(LPCSTR pathName, LPSECURITY_ATTRIBUTES) {
    Machine& machine = Machine::current();
    auto r = resolveOrFail(machine, pathName);
    if (!r) return FALSE;
    if (r->exists) return fail(ERROR_ALREADY_EXISTS);
    if (r->readOnlyVolume()) return fail(writeProtectCode(*r));
    // EEXIST here means the folder appeared after the existence check.
    if (::mkdir(r->host.c_str(), 0755) != 0) return fail(errno == EEXIST ? ERROR_ALREADY_EXISTS : errnoToWin(errno));
    forgetFolder(r->host);
    // Clears any stored attributes left under this key.
    machine.attributes().erase(r->path.key());
    return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR pathName) {
    Machine& machine = Machine::current();
    auto r = resolveOrFail(machine, pathName);
    if (!r) return FALSE;
    if (!r->exists) return fail(ERROR_FILE_NOT_FOUND);
    if (!r->isDirectory) return fail(ERROR_DIRECTORY);
    if (r->path.names.empty()) return fail(ERROR_ACCESS_DENIED);
    if (r->readOnlyVolume()) return fail(writeProtectCode(*r));
    if (attributesOf(machine, *r) & FILE_ATTRIBUTE_READONLY) return fail(ERROR_ACCESS_DENIED);
    if (machine.deferred().isInUse(r->path.key())) return fail(ERROR_SHARING_VIOLATION);
    // POSIX lets rmdir report a non-empty folder with EEXIST as well as ENOTEMPTY; only EEXIST is
    // mapped here.
    if (::rmdir(r->host.c_str()) != 0) return fail(errno == EEXIST ? ERROR_DIR_NOT_EMPTY : errnoToWin(errno));
    forgetFolder(r->host);
    machine.attributes().erase(r->path.key());
    // A removed folder cannot stay anyone's current folder.
    const std::string full = r->path.full();
    // Checks the current folder of every drive letter.
    for (char c = 'A'; c <= 'Z'; ++c) {
        std::string cur = machine.currentDirectory(c);
        // The backslash test keeps C:\GAMES from counting as inside C:\GAME.
        bool inside = ansiEqualNoCase(cur, full) || (cur.size() > full.size() &&
                                                      ansiEqualNoCase(cur.substr(0, full.size()), full) &&
                                                      cur[full.size()] == '\\');
        if (inside) {
            // The current drive is saved and restored around setCurrentDirectory, so resetting
            // another drive's folder does not switch drives.
            char drive = machine.currentDrive();
            machine.setCurrentDirectory(c, r->path.root());
            machine.setCurrentDrive(drive);
        }
    }
    return TRUE;
}

BOOL CopyFileA(LPCSTR existingFile, LPCSTR newFile, BOOL failIfExists) {
    Machine& machine = Machine::current();
    auto src = resolveOrFail(machine, existingFile);
    if (!src) return FALSE;
    if (!src->exists) return fail(ERROR_FILE_NOT_FOUND);
    if (src->isDirectory) return fail(ERROR_ACCESS_DENIED);
    auto dst = resolveOrFail(machine, newFile);
    if (!dst) return FALSE;
    if (dst->exists && dst->isDirectory) return fail(ERROR_ACCESS_DENIED);
    if (dst->exists && failIfExists) return fail(ERROR_FILE_EXISTS);
    // Both names lead to one file, for example the same path written in another case.
    if (dst->exists && shareKeyOf(*dst) == shareKeyOf(*src)) return fail(ERROR_SHARING_VIOLATION);
    // Read before copying because the destination's attributes are set from it at the end.
    const DWORD srcAttributes = attributesOf(machine, *src);

    // Opening by name through CreateFileA applies the normal share checks to both files.
    HANDLE in = CreateFileA(existingFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    if (in == INVALID_HANDLE_VALUE) return FALSE;
    // CREATE_NEW still fails if the destination appears after the checks above.
    HANDLE out = CreateFileA(newFile, GENERIC_WRITE, 0, nullptr, failIfExists ? CREATE_NEW : CREATE_ALWAYS, 0, 0);
    if (out == INVALID_HANDLE_VALUE) {
        // CloseHandle could overwrite the open error, so it is kept and restored.
        DWORD e = GetLastError();
        CloseHandle(in);
        SetLastError(e);
        return FALSE;
    }
    std::vector<char> buffer(kCopyChunk);
    BOOL ok = TRUE;
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(in, buffer.data(), kCopyChunk, &got, nullptr)) {
            ok = FALSE;
            break;
        }
        // A read of zero bytes is the end of the file.
        if (got == 0) break;
        DWORD put = 0;
        // A short write counts as failure.
        if (!WriteFile(out, buffer.data(), got, &put, nullptr) || put != got) {
            ok = FALSE;
            break;
        }
    }
    // Captured before GetFileTime, SetFileTime and CloseHandle can change it.
    DWORD e = GetLastError();
    if (ok) {
        FILETIME written{};
        // Only the last-write time is carried over, and a failure here is ignored.
        if (GetFileTime(in, nullptr, nullptr, &written)) SetFileTime(out, nullptr, nullptr, &written);
    }
    CloseHandle(in);
    CloseHandle(out);
    if (!ok) {
        // A half-written copy is worse than none.
        DeleteFileA(newFile);
        SetLastError(e);
        return FALSE;
    }
    // The copy keeps the original's attributes (read-only included, as a copy
    // from a CD-ROM shows), and is marked for archiving.
    auto copied = resolveOrFail(machine, newFile);
    if (copied && copied->exists) {
        DWORD keep = (srcAttributes & kSettableAttributes) | FILE_ATTRIBUTE_ARCHIVE;
        // Source READONLY|HIDDEN stores READONLY|HIDDEN|ARCHIVE. A source with none of the
        // settable bits leaves only ARCHIVE, which is stored as no entry at all.
        if (keep == FILE_ATTRIBUTE_ARCHIVE) machine.attributes().erase(copied->path.key());
        else machine.attributes().set(copied->path.key(), keep);
    }
    // Clears errors left by the calls above.
    SetLastError(0);
    return TRUE;
}

namespace {

// replace lets an existing, different file be overwritten; copyAllowed lets a file cross volumes
// by copy and delete.
BOOL moveNow(Machine& machine, LPCSTR existingFile, LPCSTR newFile, bool replace, bool copyAllowed) {
    auto src = resolveOrFail(machine, existingFile);
    if (!src) return FALSE;
    if (!src->exists) return fail(ERROR_FILE_NOT_FOUND);
    // The root of a drive cannot be moved.
    if (src->path.names.empty()) return fail(ERROR_ACCESS_DENIED);
    auto dst = resolveOrFail(machine, newFile);
    if (!dst) return FALSE;
    if (src->readOnlyVolume()) return fail(writeProtectCode(*src));
    if (dst->readOnlyVolume()) return fail(writeProtectCode(*dst));
    const bool sameEntry = dst->exists && shareKeyOf(*dst) == shareKeyOf(*src);
    if (dst->exists && !sameEntry) {
        // Only a file may replace a file; folders never replace or get replaced.
        if (!replace || dst->isDirectory || src->isDirectory) return fail(ERROR_ALREADY_EXISTS);
        if (attributesOf(machine, *dst) & FILE_ATTRIBUTE_READONLY) return fail(ERROR_ACCESS_DENIED);
    }
    // A folder must not move into itself.
    std::string srcKey = src->path.key();
    std::string dstKey = dst->path.key();
    // Source C:\A with destination C:\A\B is refused, while C:\AB is allowed.
    if (src->isDirectory && dstKey.size() > srcKey.size() && dstKey.starts_with(srcKey) && dstKey[srcKey.size()] == '\\')
        return fail(ERROR_ACCESS_DENIED);
    // Blocked if any pending deferred operation touches the source or anything below it.
    if (machine.deferred().isInUseBelow(srcKey)) return fail(ERROR_SHARING_VIOLATION);
    // Folders are not checked against the share table.
    if (!src->isDirectory && !ShareTable::instance().canDelete(shareKeyOf(*src))) return fail(ERROR_SHARING_VIOLATION);

    // One volume means the same drive and the same host root, where rename can work.
    const bool sameVolume = src->drive == dst->drive && src->hostRoot == dst->hostRoot;
    if (!sameVolume) {
        if (src->isDirectory) return fail(ERROR_NOT_SAME_DEVICE);
        if (!copyAllowed) return fail(ERROR_NOT_SAME_DEVICE);
        // failIfExists is the opposite of replace.
        if (!CopyFileA(existingFile, newFile, replace ? FALSE : TRUE)) return FALSE;
        // The original carries its attributes to the copy; it is removed
        // even when read-only, as a move takes the file away whole.
        machine.attributes().erase(srcKey);
        return DeleteFileA(existingFile);
    }
    std::filesystem::path target = dst->host;
    if (sameEntry) {
        // Only the case of the name changes: the new name is the one given.
        DWORD error = 0;
        // Rebuilt from the given name so that the host entry takes the new case rather than the
        // case the resolver found.
        auto given = makeFullPath(machine, newFile, &error);
        // Without a resolver error, an empty name list (a drive root) gives access denied.
        if (!given || given->names.empty()) return fail(static_cast<LONG>(error ? error : ERROR_ACCESS_DENIED));
        target = dst->host.parent_path() / ansiToUtf8(given->names.back());
        dstKey = given->key();
    }
    // On the host, rename replaces an existing destination, which is how a permitted replace
    // happens.
    if (::rename(src->host.c_str(), target.c_str()) != 0) return fail(errnoToWin(errno));
    forgetFolder(src->host);
    forgetFolder(dst->host);
    // The replaced file's attributes go before the source's move onto its key. This is skipped for
    // a case-only rename, where that entry is the source's own.
    if (!sameEntry) machine.attributes().erase(dstKey);
    machine.attributes().rename(srcKey, dstKey);
    return TRUE;
}

}  // namespace

// A plain move never replaces an existing name.
BOOL MoveFileA(LPCSTR existingFile, LPCSTR newFile) {
    // Windows moves files between drives by copying; folders only within one.
    return moveNow(Machine::current(), existingFile, newFile, false, true);
}

BOOL MoveFileExA(LPCSTR existingFile, LPCSTR newFile, DWORD flags) {
    Machine& machine = Machine::current();
    // Any other platform fails this call at once.
    if (machine.profile().platform() != PlatformKind::NT) return fail(ERROR_CALL_NOT_IMPLEMENTED);
    if (flags & MOVEFILE_DELAY_UNTIL_REBOOT) {
        auto src = resolveOrFail(machine, existingFile);
        if (!src) return FALSE;
        PendingOp op;
        op.path = src->path.full();
        // A null or empty new name queues a deletion of the file or folder instead of a move.
        if (newFile && *newFile) {
            DWORD error = 0;
            auto dst = makeFullPath(machine, newFile, &error);
            if (!dst) return fail(static_cast<LONG>(error));
            op.kind = PendingOp::Kind::Move;
            op.target = dst->full();
        } else {
            op.kind = src->isDirectory ? PendingOp::Kind::RemoveDirectory : PendingOp::Kind::Delete;
        }
        // A queue that refuses the operation gives access denied.
        if (!machine.deferred().queue(op)) return fail(ERROR_ACCESS_DENIED);
        return TRUE;
    }
    // Without the delay flag, only a null new name means deletion; an empty one goes on to
    // moveNow.
    if (!newFile) return DeleteFileA(existingFile);
    return moveNow(machine, existingFile, newFile, flags & MOVEFILE_REPLACE_EXISTING, flags & MOVEFILE_COPY_ALLOWED);
}

}  // namespace win
