#include "win/SharedRegion.h"

#include "win/Machine.h"
#include "win/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

// Marks a region file as one of ours ("WOBJ").
constexpr std::uint32_t kMagic = 0x4A424F57u;
// File names longer than this are shortened with a hash, to stay well below
// the host's limit of 255 bytes.
constexpr std::size_t kMaxFileName = 160;

std::size_t pageSize() {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? static_cast<std::size_t>(size) : 4096;
}

// The kernel's object names have a session prefix that one machine does not need.
std::string withoutSessionPrefix(const std::string& name) {
    for (const char* prefix : {"Global\\", "Local\\"})
        if (name.rfind(prefix, 0) == 0) return name.substr(std::char_traits<char>::length(prefix));
    return name;
}

// Object names are case-sensitive and may hold any character; the file name
// keeps the safe ones and writes the others as %XX.
std::string fileNameOf(const std::string& objectName) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out = "obj-";
    for (unsigned char c : withoutSessionPrefix(objectName)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
            c == '.') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    if (out.size() > kMaxFileName) {
        std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
        for (unsigned char c : out) h = (h ^ c) * 0x100000001b3ull;
        std::string tail(16, '0');
        for (int i = 15; i >= 0; --i, h >>= 4) tail[static_cast<std::size_t>(i)] = hex[h & 15];
        out = out.substr(0, kMaxFileName - 17) + "~" + tail;
    }
    return out;
}

// Serialises creating, opening and closing of named objects between the
// processes and threads of one machine, so that the holder count seen
// through the file locks is never in flux.
class GuardLock {
public:
    explicit GuardLock(const std::filesystem::path& folder) {
        fd_ = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~GuardLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    GuardLock(const GuardLock&) = delete;
    GuardLock& operator=(const GuardLock&) = delete;
    bool ok() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

DWORD errnoToError(int e) {
    switch (e) {
    case ENOENT: return static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
    case EACCES:
    case EPERM: return static_cast<DWORD>(ERROR_ACCESS_DENIED);
    case ENOMEM: return static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY);
    case ENOSPC: return static_cast<DWORD>(ERROR_DISK_FULL);
    default: return static_cast<DWORD>(ERROR_GEN_FAILURE);
    }
}

}  // namespace

std::filesystem::path SharedRegion::folder() { return Machine::current().folder() / "objects"; }

SharedRegion::~SharedRegion() {
    if (header_) munmap(header_, headerSize_);
    if (fd_ < 0) return;
    if (!file_.empty()) {
        // The last holder removes the file, so that a later creator starts a
        // fresh object, as Windows destroys an object with its last handle.
        // (A failed try drops our shared lock, which closing does anyway.)
        GuardLock guard(file_.parent_path());
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) ::unlink(file_.c_str());
        ::close(fd_);
        return;
    }
    ::close(fd_);
}

bool SharedRegion::mapHeader() {
    headerSize_ = pageSize();
    void* p = mmap(nullptr, headerSize_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (p == MAP_FAILED) return false;
    header_ = static_cast<Header*>(p);
    return true;
}

std::shared_ptr<SharedRegion> SharedRegion::createImpl(Kind kind, const std::string& name, std::uint64_t dataSize,
                                                       bool* existed, InitFn init, void* context) {
    // Declared before the guard, so that on a failure it is destroyed after
    // the guard is released: its destructor takes the guard itself.
    std::shared_ptr<SharedRegion> region(new SharedRegion());
    std::uint64_t page = pageSize();
    std::uint64_t total = page + ((dataSize + page - 1) / page) * page;
    *existed = false;

    auto fresh = [&]() -> bool {
        if (ftruncate(region->fd_, 0) != 0 || ftruncate(region->fd_, static_cast<off_t>(total)) != 0) return false;
        if (!region->mapHeader()) return false;
        Header& h = *region->header_;
        h.magic = kMagic;
        h.kind = static_cast<std::uint32_t>(kind);
        h.manualReset = 0;
        h.state = 0;
        h.dataSize = dataSize;
        h.dataOffset = page;
        init(h, context);
        return true;
    };

    if (name.empty()) {
        region->fd_ = memfd_create("win-object", MFD_CLOEXEC);
        if (region->fd_ < 0 || !fresh()) {
            SetLastError(errnoToError(errno));
            return nullptr;
        }
        SetLastError(static_cast<DWORD>(ERROR_SUCCESS));
        return region;
    }

    auto dir = folder();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    GuardLock guard(dir);
    if (!guard.ok()) {
        SetLastError(errnoToError(errno));
        return nullptr;
    }
    region->file_ = dir / fileNameOf(name);
    region->fd_ = ::open(region->file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (region->fd_ < 0) {
        SetLastError(errnoToError(errno));
        region->file_.clear();
        return nullptr;
    }
    if (flock(region->fd_, LOCK_EX | LOCK_NB) == 0) {
        // Nobody holds the object: it is new, or a leftover of a process
        // that ended without closing it.
        if (!fresh() || flock(region->fd_, LOCK_SH) != 0) {
            SetLastError(errnoToError(errno));
            return nullptr;
        }
        SetLastError(static_cast<DWORD>(ERROR_SUCCESS));
        return region;
    }
    if (flock(region->fd_, LOCK_SH | LOCK_NB) != 0 || !region->mapHeader()) {
        SetLastError(errnoToError(errno));
        return nullptr;
    }
    if (region->header_->magic != kMagic || region->header_->kind != static_cast<std::uint32_t>(kind)) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return nullptr;
    }
    *existed = true;
    SetLastError(static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    return region;
}

std::shared_ptr<SharedRegion> SharedRegion::open(Kind kind, const std::string& name) {
    if (name.empty()) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return nullptr;
    }
    auto dir = folder();
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        SetLastError(static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        return nullptr;
    }
    // The region is declared first so that on a failure it is destroyed
    // after the guard is released: its destructor takes the guard itself.
    std::shared_ptr<SharedRegion> region(new SharedRegion());
    GuardLock guard(dir);
    auto file = dir / fileNameOf(name);
    region->fd_ = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (region->fd_ < 0) {
        SetLastError(errnoToError(errno));
        return nullptr;
    }
    // When the lock can be taken exclusively nobody holds the object: the
    // file is a leftover of a process that ended, and opening must fail.
    // (A failed upgrade of a shared lock would drop it, so the exclusive
    // try comes first.)
    if (flock(region->fd_, LOCK_EX | LOCK_NB) == 0) {
        ::unlink(file.c_str());
        SetLastError(static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        return nullptr;
    }
    if (flock(region->fd_, LOCK_SH | LOCK_NB) != 0) {
        SetLastError(errnoToError(errno));
        return nullptr;
    }
    region->file_ = file;
    if (!region->mapHeader()) {
        SetLastError(errnoToError(errno));
        return nullptr;
    }
    if (region->header_->magic != kMagic || region->header_->kind != static_cast<std::uint32_t>(kind)) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return nullptr;
    }
    return region;
}

}  // namespace win
