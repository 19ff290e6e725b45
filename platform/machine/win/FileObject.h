#pragma once
// An open file: a host file descriptor, or an entry of the disc in a
// simulated drive read through its model. Closing the last handle closes the
// file, leaves the share table and carries out FILE_FLAG_DELETE_ON_CLOSE.

#include "win/KernelObjects.h"
#include "win/types.h"

#include "sim/Disc.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace sim {
class OpticalDrive;
}

namespace win {

class FileObject final : public KernelObject {
public:
    ~FileObject() override;
    const char* kind() const override { return "file"; }

    std::mutex mutex;
    int fd = -1;  // host file, or -1 on a disc
    // A file on a mounted ISO 9660 file system read unbuffered: the block
    // device opened with O_DIRECT and where the file's bytes start on it.
    int deviceFd = -1;
    std::uint64_t deviceOffset = 0;
    std::uint64_t deviceFileSize = 0;

    std::shared_ptr<sim::OpticalDrive> optical;  // disc files
    sim::DiscEntry discEntry;

    bool canRead = false;
    bool canWrite = false;
    bool noBuffering = false;
    DWORD sectorSize = 512;
    std::uint64_t position = 0;

    std::string shareKey;
    std::uint64_t shareId = 0;
    bool deleteOnClose = false;
    std::filesystem::path host;
};

}  // namespace win
