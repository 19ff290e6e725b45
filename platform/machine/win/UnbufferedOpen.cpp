/*
 * Gives a FileObject a descriptor that reads its host file's bytes straight from the block device,
 * past the page cache. openUnbufferedFromDevice checks that the file is on ISO 9660 and is not
 * opened for writing. It then asks findExtent for the physical byte offset of the file's first
 * byte and opens the underlying device with O_DIRECT. Descriptors are held by Fd, so each early
 * return closes them. Every failure leaves a reason in *why, and the FileObject's fields are set
 * only on success.
 */
#include "win/UnbufferedOpen.h"

#include "win/FileObject.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace win {
namespace {

// The magic number statfs reports for ISO 9660 file systems.
constexpr long kIsoFsMagic = 0x9660;

// Owns one descriptor and closes it on destruction; release() gives up ownership so the descriptor
// outlives the wrapper. Copying is deleted so that no descriptor is closed twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

private:
    int fd_;
};

// Where the file's first byte lies on its device, when the file is one
// contiguous extent; FIEMAP first, the older FIBMAP after.
bool findExtent(int fd, std::uint64_t size, std::uint64_t* physical, std::string* why) {
    // There is room for two extents: a file in one extent maps exactly one, and a second reported
    // extent shows that the file is split.
    std::vector<unsigned char> buf(sizeof(fiemap) + 2 * sizeof(fiemap_extent));
    auto* fm = reinterpret_cast<fiemap*>(buf.data());
    fm->fm_start = 0;
    fm->fm_length = size;
    // FIEMAP_FLAG_SYNC flushes dirty data first, so the reported extents are the ones on the
    // device.
    fm->fm_flags = FIEMAP_FLAG_SYNC;
    fm->fm_extent_count = 2;
    if (::ioctl(fd, FS_IOC_FIEMAP, fm) == 0) {
        if (fm->fm_mapped_extents != 1 || fm->fm_extents[0].fe_logical != 0 ||
            fm->fm_extents[0].fe_length < size) {
            *why = "the file does not lie in one extent of its device";
            return false;
        }
        *physical = fm->fm_extents[0].fe_physical;
        return true;
    }
    // When FIEMAP fails the code falls back to FIBMAP, which needs the block size to turn block
    // numbers into byte offsets.
    int blockSize = 0;
    if (::ioctl(fd, FIGETBSZ, &blockSize) != 0 || blockSize <= 0) {
        *why = std::string("the file system reports no block size: ") + std::strerror(errno);
        return false;
    }
    // FIBMAP takes a logical block number and overwrites it with the physical one, counted in
    // file-system blocks. Physical block 100 with 2048-byte blocks becomes byte offset 204800
    // below.
    int first = 0;
    if (::ioctl(fd, FIBMAP, &first) != 0) {
        *why = std::string("neither FIEMAP nor FIBMAP can locate the file: ") + std::strerror(errno);
        return false;
    }
    // ISO 9660 stores a file in one run of blocks; the last block proves it.
    std::uint64_t blocks = (size + static_cast<std::uint64_t>(blockSize) - 1) / static_cast<std::uint64_t>(blockSize);
    // The block count is rounded up: 5000 bytes on 2048-byte blocks is 3 blocks, so logical block
    // 2 must map to first + 2. A one-block file needs no second lookup.
    if (blocks > 1) {
        int last = static_cast<int>(blocks - 1);
        if (::ioctl(fd, FIBMAP, &last) != 0 || last != first + static_cast<int>(blocks - 1)) {
            *why = "the file does not lie in one run of blocks";
            return false;
        }
    }
    *physical = static_cast<std::uint64_t>(first) * static_cast<std::uint64_t>(blockSize);
    return true;
}

}  // namespace

bool openUnbufferedFromDevice(FileObject& file, const std::filesystem::path& host, std::string* why) {
    Fd fd(::open(host.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        *why = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    struct statfs fs {};
    if (::fstatfs(fd.get(), &fs) != 0) {
        *why = std::string("cannot identify the file system: ") + std::strerror(errno);
        return false;
    }
    if (fs.f_type != kIsoFsMagic) {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%lX", static_cast<unsigned long>(fs.f_type));
        *why = std::string("the host file system (type ") + hex + ") does not support O_DIRECT";
        return false;
    }
    if (file.canWrite) {
        *why = "an ISO 9660 file system cannot be written";
        return false;
    }
    struct stat st {};
    ::fstat(fd.get(), &st);
    std::uint64_t physical = 0;
    if (!findExtent(fd.get(), static_cast<std::uint64_t>(st.st_size), &physical, why)) return false;
    // The device path is built from the major and minor numbers of the device that holds the file.
    auto device = "/dev/block/" + std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev));
    Fd dev(::open(device.c_str(), O_RDONLY | O_DIRECT | O_CLOEXEC));
    if (dev.get() < 0) {
        *why = "cannot open the device " + device + " unbuffered: " + std::strerror(errno);
        return false;
    }
    // Only the device descriptor is handed to the FileObject; the host file's own descriptor fd is
    // closed on return.
    file.deviceFd = dev.release();
    file.deviceOffset = physical;
    file.deviceFileSize = static_cast<std::uint64_t>(st.st_size);
    return true;
}

}  // namespace win
