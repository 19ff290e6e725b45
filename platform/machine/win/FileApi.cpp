/*
 * Windows file calls run on host files or on files of a simulated disc. CreateFileA resolves the
 * Windows path and checks the disposition, read-only volumes and attributes, deferred use and
 * share modes, in that order. It then builds a FileObject: either a disc entry read through the
 * drive's optical model, or a host descriptor opened with matching flags (O_DIRECT for unbuffered
 * access, with a block-device fallback). The object is registered as a kernel object. The other
 * calls look it up by handle, lock its mutex and read or write at its own position with pread and
 * pwrite. Failures set the Windows last error, and failed opens also leave a per-thread text for
 * LastOpenDiagnostic.
 */
#include "win/FileApi.h"

#include "win/AttributeStore.h"
#include "win/DeferredOps.h"
#include "win/DirCache.h"
#include "win/Drive.h"
#include "win/FileInternal.h"
#include "win/FileObject.h"
#include "win/Machine.h"
#include "win/ShareTable.h"
#include "win/UnbufferedOpen.h"

#include "sim/OpticalDrive.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

// Set by each failing open and cleared by each successful one, per thread, so diagnostics from
// concurrent opens do not mix.
thread_local std::string t_openDiagnostic;

// 100 ns steps between 1601-01-01 and 1970-01-01.
constexpr long long kEpochDifference = 116444736000000000LL;

// Only data access counts for sharing. GENERIC_ALL gives both bits, and
// GENERIC_READ|FILE_APPEND_DATA gives kRead|kWrite; a request with neither kind gives 0.
DWORD shareAccessOf(DWORD desiredAccess) {
    DWORD a = 0;
    if (desiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) a |= ShareTable::kRead;
    if (desiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA)) a |= ShareTable::kWrite;
    return a;
}

HANDLE failOpen(LONG code, std::string diagnostic) {
    t_openDiagnostic = std::move(diagnostic);
    setLastErrorCode(code);
    return INVALID_HANDLE_VALUE;
}

// For unbuffered handles the buffer address, the size and the current position must each be whole
// sectors. With 2048-byte sectors, 4096 bytes at position 2048 pass; 1000 bytes fail.
bool aligned(const FileObject& f, const void* buffer, DWORD size) {
    auto sector = f.sectorSize;
    return reinterpret_cast<std::uintptr_t>(buffer) % sector == 0 && size % sector == 0 && f.position % sector == 0;
}

// The file object behind a ReadFile/WriteFile call, after the checks both
// share; null (with the last error set) when the call is refused.
std::shared_ptr<FileObject> transferTarget(HANDLE handle, const void* buffer, DWORD size, LPOVERLAPPED overlapped) {
    auto f = kernelObjectAs<FileObject>(handle);
    if (!f) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Asynchronous I/O is refused. A null buffer is accepted only with a size of 0.
    if (overlapped || (!buffer && size)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return f;
}

// Reads until size bytes are in or the file ends, adding what it read to
// done; returns 0, or the errno that stopped it.
int preadFully(int fd, std::byte* out, std::size_t size, std::uint64_t offset, std::size_t& done) {
    // done is read and updated, so the caller starts it at 0. A read of 0 bytes means end of file
    // and ends the loop with success and a short count; EINTR retries the same range.
    while (done < size) {
        ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

}  // namespace

// Any errno not listed becomes ERROR_GEN_FAILURE. A folder opened as a file (EISDIR) reports
// ERROR_ACCESS_DENIED, as CreateFileA does for folders.
LONG errnoToWin(int e) {
    switch (e) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES: case EPERM: case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC: case EDQUOT: return ERROR_DISK_FULL;
    case EMFILE: case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EROFS: return ERROR_WRITE_PROTECT;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case EXDEV: return ERROR_NOT_SAME_DEVICE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    case EIO: return ERROR_IO_DEVICE;
    default: return ERROR_GEN_FAILURE;
    }
}

// Three failures: null path gives ERROR_INVALID_PARAMETER, an unresolvable path gives
// resolvePath's own code, and a missing file gives ERROR_FILE_NOT_FOUND.
std::optional<ResolvedPath> resolveExistingPath(Machine& machine, LPCSTR path) {
    if (!path) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    DWORD error = 0;
    auto r = resolvePath(machine, path, &error);
    if (!r) {
        setLastErrorCode(static_cast<LONG>(error));
        return std::nullopt;
    }
    if (!r->exists) {
        setLastErrorCode(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    return r;
}

// The key names the file itself, not its spelling. Host files use device and inode, so two paths
// to one inode meet in the share table. Disc files use their path key. The key is empty for a
// missing file or a failed stat.
std::string shareKeyOf(const ResolvedPath& path) {
    if (!path.exists) return {};
    if (path.onDisc()) return std::string("disc:") + path.path.key();
    struct stat st {};
    if (::stat(path.host.c_str(), &st) != 0) return {};
    return "host:" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}

// On a disc, folders report only DIRECTORY and files only READONLY. On the host, stored attributes
// replace the ARCHIVE default, but DIRECTORY always follows the path. NORMAL appears only when
// nothing else is set: a stored 0x80 is cleared to 0 and comes back as FILE_ATTRIBUTE_NORMAL.
DWORD attributesOf(Machine& machine, const ResolvedPath& path) {
    if (path.onDisc()) return path.isDirectory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_READONLY;
    DWORD a = path.isDirectory ? 0 : FILE_ATTRIBUTE_ARCHIVE;
    if (auto stored = machine.attributes().get(path.path.key())) a = *stored & ~FILE_ATTRIBUTE_DIRECTORY;
    if (path.isDirectory) a |= FILE_ATTRIBUTE_DIRECTORY;
    if (path.drive && path.drive->type() == DRIVE_CDROM && !path.isDirectory) a |= FILE_ATTRIBUTE_READONLY;
    a &= ~FILE_ATTRIBUTE_NORMAL;
    return a == 0 ? FILE_ATTRIBUTE_NORMAL : a;
}

void setOpenDiagnostic(std::string text) { t_openDiagnostic = std::move(text); }
std::string LastOpenDiagnostic() { return t_openDiagnostic; }

// Dropping the share entry lets later opens with stricter share modes succeed. A delete-on-close
// file is unlinked, and its folder's cache entry is invalidated so listings stop showing it.
FileObject::~FileObject() {
    if (fd >= 0) ::close(fd);
    if (deviceFd >= 0) ::close(deviceFd);
    if (shareId) ShareTable::instance().close(shareKey, shareId);
    if (deleteOnClose && !host.empty()) {
        ::unlink(host.c_str());
        DirCache::instance().invalidate(host.parent_path());
    }
}

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES,
                   DWORD disposition, DWORD flagsAndAttributes, HANDLE) {
    if (!fileName) return failOpen(ERROR_INVALID_PARAMETER, "no file name");
    // Only dispositions 1 (CREATE_NEW) to 5 (TRUNCATE_EXISTING) are accepted.
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING)
        return failOpen(ERROR_INVALID_PARAMETER, "unknown creation disposition " + std::to_string(disposition));
    Machine& machine = Machine::current();
    DWORD error = 0;
    auto r = resolvePath(machine, fileName, &error);
    if (!r) return failOpen(static_cast<LONG>(error), std::string("cannot resolve \"") + fileName + "\"");

    const DWORD access = shareAccessOf(desiredAccess);
    const bool wantsWrite = access & ShareTable::kWrite;
    if (r->exists && r->isDirectory) return failOpen(ERROR_ACCESS_DENIED, "\"" + r->path.full() + "\" is a folder");
    if (!r->exists && (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING))
        return failOpen(ERROR_FILE_NOT_FOUND, "\"" + r->path.full() + "\" does not exist");
    if (r->exists && disposition == CREATE_NEW)
        return failOpen(ERROR_FILE_EXISTS, "\"" + r->path.full() + "\" exists already");
    if (disposition == TRUNCATE_EXISTING && !wantsWrite)
        return failOpen(ERROR_INVALID_PARAMETER, "TRUNCATE_EXISTING needs write access");
    // An open changes the file when it asks for write access, creates the file, or empties it. A
    // read-only OPEN_ALWAYS on a missing file therefore counts as a change and fails on a
    // read-only volume.
    const bool changes = wantsWrite || !r->exists || disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    if (changes && r->readOnlyVolume()) {
        bool cd = r->drive && r->drive->type() == DRIVE_CDROM;
        // A CD-ROM drive reports ERROR_ACCESS_DENIED; other read-only volumes report
        // ERROR_WRITE_PROTECT.
        return failOpen(cd ? ERROR_ACCESS_DENIED : ERROR_WRITE_PROTECT,
                        "drive " + r->path.root() + " cannot be written");
    }
    if (r->exists && changes && (attributesOf(machine, *r) & FILE_ATTRIBUTE_READONLY))
        return failOpen(ERROR_ACCESS_DENIED, "\"" + r->path.full() + "\" is read-only");
    if (r->exists && wantsWrite && machine.deferred().isInUse(r->path.key()))
        return failOpen(ERROR_SHARING_VIOLATION, "\"" + r->path.full() + "\" is in use");

    auto file = std::make_shared<FileObject>();
    file->canRead = access & ShareTable::kRead;
    file->canWrite = wantsWrite;
    file->noBuffering = flagsAndAttributes & FILE_FLAG_NO_BUFFERING;
    // Without a drive, sectors are taken as 512 bytes. A disc file later replaces this with
    // sim::kBlockSize.
    file->sectorSize = r->drive ? r->drive->bytesPerSector() : 512;
    // An existing file is entered in the share table before any host open, so a refused open
    // neither creates nor truncates it. A new file has no inode yet and is entered after creation.
    if (r->exists) {
        file->shareKey = shareKeyOf(*r);
        file->shareId = ShareTable::instance().open(file->shareKey, access, shareMode);
        if (!file->shareId)
            return failOpen(ERROR_SHARING_VIOLATION, "\"" + r->path.full() + "\" is open elsewhere without sharing");
    }

    // Disc files get no host descriptor; ReadFile sends them to the optical model, and WriteFile
    // refuses them because fd stays negative.
    if (r->onDisc()) {
        file->optical = r->drive->opticalShared();
        file->discEntry = *r->discEntry;
        file->sectorSize = sim::kBlockSize;
        t_openDiagnostic.clear();
        HANDLE h = addKernelObject(std::move(file));
        SetLastError(0);
        return h;
    }

    // O_NOFOLLOW refuses a symbolic link as the last path component. The errno that gives is not
    // listed in errnoToWin, so it reports ERROR_GEN_FAILURE.
    int flags = O_CLOEXEC | O_NOFOLLOW;
    if (file->canRead && wantsWrite) flags |= O_RDWR;
    else if (wantsWrite) flags |= O_WRONLY;
    else flags |= O_RDONLY;
    // O_EXCL makes the open fail with ERROR_FILE_EXISTS if the file appeared after resolvePath
    // found none.
    if (!r->exists) flags |= O_CREAT | O_EXCL;
    if (r->exists && (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING)) flags |= O_TRUNC;
    if (file->noBuffering) flags |= O_DIRECT;

    // A file must not be created or emptied while someone keeps it open
    // without sharing; the share check above has run first for that reason.
    int fd = ::open(r->host.c_str(), flags, 0644);
    // O_DIRECT is refused with EINVAL by host file systems that cannot bypass their cache.
    if (fd < 0 && file->noBuffering && errno == EINVAL) {
        // The host file system cannot bypass its cache for this file. A
        // mounted ISO 9660 image can still be read from its block device;
        // anything else is refused with the reason, never read cached.
        std::string why;
        if (!openUnbufferedFromDevice(*file, r->host, &why))
            return failOpen(ERROR_NOT_SUPPORTED, "unbuffered open of \"" + r->path.full() + "\" (host " +
                                                     r->host.string() + ") is not possible: " + why);
        t_openDiagnostic.clear();
        HANDLE h = addKernelObject(std::move(file));
        SetLastError(0);
        return h;
    }
    if (fd < 0) {
        int e = errno;
        return failOpen(errnoToWin(e), "cannot open host file " + r->host.string() + ": " + std::strerror(e));
    }
    file->fd = fd;
    file->host = r->host;
    // Delete-on-close is recorded only for files opened through a host descriptor.
    file->deleteOnClose = flagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;
    const bool created = !r->exists;
    if (created) {
        // The folder's cached listing is invalidated so the new file shows up.
        DirCache::instance().invalidate(r->host.parent_path());
        struct stat st {};
        ::fstat(fd, &st);
        file->shareKey = "host:" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
        file->shareId = ShareTable::instance().open(file->shareKey, access, shareMode);
    }
    if (created || disposition == CREATE_ALWAYS) {
        // A new file takes the attributes it was created with, plus archive.
        DWORD attrs = (flagsAndAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) |
                      FILE_ATTRIBUTE_ARCHIVE;
        machine.attributes().erase(r->path.key());
        if (attrs != FILE_ATTRIBUTE_ARCHIVE) machine.attributes().set(r->path.key(), attrs);
    }
    t_openDiagnostic.clear();
    HANDLE h = addKernelObject(std::move(file));
    // An existing file opened with CREATE_ALWAYS or OPEN_ALWAYS reports ERROR_ALREADY_EXISTS on
    // success; every other success clears the last error.
    SetLastError(r->exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)
                     ? static_cast<DWORD>(ERROR_ALREADY_EXISTS)
                     : 0);
    return h;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD toRead, LPDWORD bytesRead, LPOVERLAPPED overlapped) {
    // The count is zeroed first, so every failure reports 0 bytes.
    if (bytesRead) *bytesRead = 0;
    auto f = transferTarget(handle, buffer, toRead, overlapped);
    if (!f) return FALSE;
    // The mutex serialises use of the shared position between threads using the same handle.
    std::lock_guard lock(f->mutex);
    if (!f->canRead) {
        setLastErrorCode(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (f->noBuffering && !aligned(*f, buffer, toRead)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* out = static_cast<std::byte*>(buffer);
    std::size_t done = 0;
    if (f->optical) {
        auto result = f->optical->read(f->discEntry, f->position, std::span<std::byte>(out, toRead));
        if (result.status == sim::ReadStatus::NoDisc) {
            setLastErrorCode(ERROR_NOT_READY);
            return FALSE;
        }
        if (result.status == sim::ReadStatus::ReadError) {
            setLastErrorCode(ERROR_CRC);
            return FALSE;
        }
        done = result.bytes;
    } else if (f->deviceFd >= 0) {
        // Files read from a block device see only deviceFileSize bytes. E.g. size 5000, position
        // 4096, 2048 asked: left is 904, and the count is clipped to 904. At or past the end,
        // nothing is read and the call succeeds with 0.
        std::uint64_t left = f->position < f->deviceFileSize ? f->deviceFileSize - f->position : 0;
        if (left > 0) {
            if (int e = preadFully(f->deviceFd, out, toRead, f->deviceOffset + f->position, done)) {
                setLastErrorCode(errnoToWin(e));
                return FALSE;
            }
        }
        done = static_cast<std::size_t>(std::min<std::uint64_t>(done, left));
    } else if (int e = preadFully(f->fd, out, toRead, f->position, done)) {
        setLastErrorCode(errnoToWin(e));
        return FALSE;
    }
    // Reading at end of file succeeds with 0 bytes and leaves the position where it was.
    f->position += done;
    if (bytesRead) *bytesRead = static_cast<DWORD>(done);
    return TRUE;
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD toWrite, LPDWORD bytesWritten, LPOVERLAPPED overlapped) {
    if (bytesWritten) *bytesWritten = 0;
    auto f = transferTarget(handle, buffer, toWrite, overlapped);
    if (!f) return FALSE;
    std::lock_guard lock(f->mutex);
    // Handles without a host descriptor, such as disc files, are refused as well as handles
    // without write access.
    if (!f->canWrite || f->fd < 0) {
        setLastErrorCode(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (f->noBuffering && !aligned(*f, buffer, toWrite)) {
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto* in = static_cast<const std::byte*>(buffer);
    std::size_t done = 0;
    while (done < toWrite) {
        ssize_t n = ::pwrite(f->fd, in + done, toWrite - done, static_cast<off_t>(f->position + done));
        if (n < 0 && errno == EINTR) continue;
        // On failure the bytes written so far still count: the position moves past them and
        // bytesWritten reports them.
        if (n < 0) {
            f->position += done;
            if (bytesWritten) *bytesWritten = static_cast<DWORD>(done);
            setLastErrorCode(errnoToWin(errno));
            return FALSE;
        }
        done += static_cast<std::size_t>(n);
    }
    f->position += done;
    if (bytesWritten) *bytesWritten = static_cast<DWORD>(done);
    return TRUE;
}

namespace {
// The size comes from the disc entry, the device region or fstat; a failed fstat counts as size 0.
std::uint64_t sizeOf(const FileObject& f) {
    if (f.optical) return f.discEntry.size;
    if (f.deviceFd >= 0) return f.deviceFileSize;
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}
}  // namespace

DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
    auto f = kernelObjectAs<FileObject>(handle);
    if (!f) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    std::lock_guard lock(f->mutex);
    // With a high part the move is the 64-bit value high:low; without one, distance is a signed
    // 32-bit move. High 0xFFFFFFFF with low 0xFFFFFFFE gives -2.
    long long move = distanceHigh
                         ? static_cast<long long>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                  static_cast<DWORD>(distance))
                         : static_cast<long long>(distance);
    long long base = 0;
    switch (method) {
    case FILE_BEGIN: base = 0; break;
    case FILE_CURRENT: base = static_cast<long long>(f->position); break;
    case FILE_END: base = static_cast<long long>(sizeOf(*f)); break;
    default: setLastErrorCode(ERROR_INVALID_PARAMETER); return INVALID_SET_FILE_POINTER;
    }
    long long target = 0;
    // A sum that overflows or lands before offset 0 gives ERROR_NEGATIVE_SEEK. Positions past the
    // end are allowed.
    if (__builtin_add_overflow(base, move, &target) || target < 0) {
        setLastErrorCode(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    f->position = static_cast<std::uint64_t>(target);
    if (distanceHigh) *distanceHigh = static_cast<LONG>(f->position >> 32);
    else if (f->position > 0xFFFFFFFFull) {
        // Without the high part the caller cannot see the position; Windows
        // refuses such a move.
        setLastErrorCode(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    // The last error is cleared, so a caller can tell a real low part of 0xFFFFFFFF from
    // INVALID_SET_FILE_POINTER.
    SetLastError(0);
    return static_cast<DWORD>(f->position & 0xFFFFFFFFu);
}

BOOL SetEndOfFile(HANDLE handle) {
    auto f = kernelObjectAs<FileObject>(handle);
    if (!f) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard lock(f->mutex);
    if (!f->canWrite || f->fd < 0) {
        setLastErrorCode(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The file is cut or zero-extended to the current position; the position itself does not move.
    if (::ftruncate(f->fd, static_cast<off_t>(f->position)) != 0) {
        setLastErrorCode(errnoToWin(errno));
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileSize(HANDLE handle, LPDWORD high) {
    auto f = kernelObjectAs<FileObject>(handle);
    if (!f) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    std::lock_guard lock(f->mutex);
    std::uint64_t size = sizeOf(*f);
    if (high) *high = static_cast<DWORD>(size >> 32);
    // Cleared for the same reason as in SetFilePointer: a low part of 0xFFFFFFFF equals
    // INVALID_FILE_SIZE.
    SetLastError(0);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL FlushFileBuffers(HANDLE handle) {
    auto f = kernelObjectAs<FileObject>(handle);
    if (!f) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Handles without a host descriptor return TRUE without any call, and fsync's result does not
    // affect the answer.
    if (f->fd >= 0) ::fsync(f->fd);
    return TRUE;
}

// ns is cut down to whole 100 ns steps, then shifted to 1601. Unix time 0 gives
// 116444736000000000, which is high 27111902 and low 3577643008. Times before 1601 come out as 0.
FILETIME fileTimeFromUnixNs(long long ns) {
    long long t = ns / 100 + kEpochDifference;
    if (t < 0) t = 0;
    return {static_cast<DWORD>(static_cast<std::uint64_t>(t) & 0xFFFFFFFFu),
            static_cast<DWORD>(static_cast<std::uint64_t>(t) >> 32)};
}

long long unixNsFromFileTime(const FILETIME& ft) {
    auto t = static_cast<long long>((static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
    // The inverse of fileTimeFromUnixNs, in whole 100 ns steps.
    return (t - kEpochDifference) * 100;
}

BOOL GetFileTime(HANDLE handle, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
    auto f = kernelObjectAs<FileObject>(handle);
    if (!f) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    long long c = 0, a = 0, w = 0;
    if (f->optical) {
        // The disc entry keeps one time, mtime in seconds, and it is used for all three times.
        c = a = w = f->discEntry.mtime * 1'000'000'000LL;
    } else {
        struct stat st {};
        if (::fstat(f->fd >= 0 ? f->fd : f->deviceFd, &st) != 0) {
            setLastErrorCode(errnoToWin(errno));
            return FALSE;
        }
        w = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
        a = static_cast<long long>(st.st_atim.tv_sec) * 1'000'000'000LL + st.st_atim.tv_nsec;
        // Creation time is taken as the earlier of the modification time and the status-change
        // time (st_ctim), so it never comes after the last write.
        c = std::min(w, static_cast<long long>(st.st_ctim.tv_sec) * 1'000'000'000LL + st.st_ctim.tv_nsec);
    }
    if (creation) *creation = fileTimeFromUnixNs(c);
    if (lastAccess) *lastAccess = fileTimeFromUnixNs(a);
    if (lastWrite) *lastWrite = fileTimeFromUnixNs(w);
    return TRUE;
}

BOOL SetFileTime(HANDLE handle, const FILETIME*, const FILETIME* lastAccess, const FILETIME* lastWrite) {
    auto f = kernelObjectAs<FileObject>(handle);
    if (!f) {
        setLastErrorCode(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (f->fd < 0 || !f->canWrite) {
        setLastErrorCode(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // UTIME_OMIT leaves a time unchanged when its pointer is null; the creation time is never set.
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    auto set = [](timespec& ts, const FILETIME* ft) {
        if (!ft) return;
        long long ns = unixNsFromFileTime(*ft);
        ts.tv_sec = static_cast<time_t>(ns / 1'000'000'000LL);
        ts.tv_nsec = static_cast<long>(ns % 1'000'000'000LL);
        // Times before 1970 give a negative remainder, which is carried into the seconds: ns = -1
        // becomes tv_sec -1 and tv_nsec 999999999.
        if (ts.tv_nsec < 0) {
            ts.tv_nsec += 1'000'000'000L;
            ts.tv_sec -= 1;
        }
    };
    set(times[0], lastAccess);
    set(times[1], lastWrite);
    if (::futimens(f->fd, times) != 0) {
        setLastErrorCode(errnoToWin(errno));
        return FALSE;
    }
    return TRUE;
}

// Each FILETIME is compared as one unsigned 64-bit count and the answer is -1, 0 or 1; both
// pointers are dereferenced, so neither may be null.
LONG CompareFileTime(const FILETIME* a, const FILETIME* b) {
    auto value = [](const FILETIME* t) {
        return (static_cast<std::uint64_t>(t->dwHighDateTime) << 32) | t->dwLowDateTime;
    };
    auto x = value(a), y = value(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace win
