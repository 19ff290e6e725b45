/*
 * Reads a byte range of a file named by a Windows path. The path is resolved under the machine's
 * lock, and the bytes are then read either from the simulated disc of an optical drive or from the
 * host file the path maps to. A failed resolution, a missing file or a folder gives false with the
 * last error set. A range that starts at or past the end gives true with an empty buffer.
 */
#include "win/MachineFileBytes.h"

#include "win/Drive.h"
#include "win/Machine.h"
#include "win/PathResolver.h"
#include "win/errors.h"

#include <algorithm>
#include <fstream>
#include <mutex>

namespace win {

bool readMachineFileRange(LPCSTR fileName, std::uint64_t offset, std::size_t maxBytes, std::vector<BYTE>& out,
                          std::uint64_t* fileSize) {
    // Clearing first means every early return, success or failure, leaves out empty.
    out.clear();
    Machine& machine = Machine::current();
    // The machine's lock stays held through resolution and the read, until the function returns.
    std::lock_guard lock(machine.mutex());
    DWORD error = 0;
    // A null name is passed on as an empty string, and resolvePath decides the error for it.
    auto resolved = resolvePath(machine, fileName ? fileName : "", &error);
    if (!resolved) {
        SetLastError(error);
        return false;
    }
    if (!resolved->exists) {
        SetLastError(static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
        return false;
    }
    if (resolved->isDirectory) {
        SetLastError(static_cast<DWORD>(ERROR_ACCESS_DENIED));
        return false;
    }

    if (resolved->onDisc()) {
        const sim::Disc* disc = resolved->drive->disc();
        // A missing disc, or a path without a disc entry, is answered as a drive that is not
        // ready.
        if (!disc || !resolved->discEntry) {
            SetLastError(static_cast<DWORD>(ERROR_NOT_READY));
            return false;
        }
        std::uint64_t size = resolved->discEntry->size;
        *fileSize = size;
        // An offset at or past the end is a success with out empty, and the size has already been
        // reported.
        if (offset >= size) return true;
        // Since offset < size here, the subtraction cannot wrap. For example, size 100, offset 90
        // and maxBytes 64 ask for 10 bytes.
        out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, size - offset)));
        std::size_t got = disc->read(resolved->discEntry->id, offset,
                                     std::span<std::byte>(reinterpret_cast<std::byte*>(out.data()), out.size()));
        // The disc may return fewer bytes than asked, so out shrinks to what arrived.
        out.resize(got);
        return true;
    }

    std::ifstream in(resolved->host, std::ios::binary);
    std::error_code ec;
    auto size = std::filesystem::file_size(resolved->host, ec);
    if (!in || ec) {
        SetLastError(static_cast<DWORD>(ERROR_ACCESS_DENIED));
        return false;
    }
    *fileSize = size;
    if (offset >= size) return true;
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(maxBytes, size - offset)));
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // gcount shrinks out when the stream delivers fewer bytes than the size taken just before.
    out.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

}  // namespace win
