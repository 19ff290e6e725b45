/*
 * Writes the benchmark's test file into a host folder and can master an ISO image of that folder.
 * writeTestTree creates the folder path, then streams the requested number of 2,048-byte blocks in
 * chunks, each filled by sim::fillTestData from its byte offset. writeIsoImage runs xorriso in
 * mkisofs mode as a child process and waits for it. Both report failure as false with a message in
 * error.
 */
#include "TestDiscWriter.h"

#include "sim/TestData.h"

#include <cstdio>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace testdisc {

std::filesystem::path testFilePath(const std::filesystem::path& folder) {
    return folder / "BENCHMARKS" / "CDSPINDREL" / "CDDEMO.DAT";
}

bool writeTestTree(const std::filesystem::path& folder, std::uint32_t blocks, std::string* error) {
    std::error_code ec;
    const auto file = testFilePath(folder);
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        *error = file.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        *error = file.string() + ": cannot be written";
        return false;
    }
    // Whole megabytes at a time keep the writing as fast as the disc allows.
    constexpr std::uint64_t kChunk = 512 * 2048;
    std::vector<std::byte> chunk(kChunk);
    // The block count is widened before multiplying, because a large 32-bit count times 2,048
    // overflows 32 bits. The default 330,000 blocks give 675,840,000 bytes.
    const std::uint64_t total = std::uint64_t{blocks} * 2048;
    for (std::uint64_t done = 0; done < total;) {
        // Only the last chunk is short: 330,000 blocks are 644 full chunks plus 272 blocks, which
        // is 557,056 bytes.
        const std::uint64_t n = std::min(kChunk, total - done);
        // fillTestData is given the file offset of the chunk, so the bytes depend only on their
        // place in the file, not on the chunk size.
        sim::fillTestData(done, std::span(chunk).first(n));
        out.write(reinterpret_cast<const char*>(chunk.data()), static_cast<std::streamsize>(n));
        if (!out) {
            *error = file.string() + ": write failed (disc full?)";
            return false;
        }
        done += n;
    }
    // Buffered data is flushed on close, so a late write error shows up only in the check after
    // it.
    out.close();
    if (!out) {
        *error = file.string() + ": write failed";
        return false;
    }
    return true;
}

bool writeIsoImage(const std::filesystem::path& folder, const std::filesystem::path& image,
                   const std::string& label, std::string* error) {
    // -r and -J add Rock Ridge and Joliet names, -V sets the volume label and -o names the image.
    std::vector<std::string> args = {"xorriso", "-as", "mkisofs", "-quiet", "-r", "-J",
                                     "-V", label, "-o", image.string(), folder.string()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawnp looks xorriso up on PATH. Any spawn failure is reported as xorriso not being
    // installed.
    if (posix_spawnp(&pid, "xorriso", nullptr, nullptr, argv.data(), environ) != 0) {
        *error = "xorriso is not installed; the ISO image was not written";
        return false;
    }
    int status = 0;
    // Failure covers a failed wait, a child ended by a signal, and any nonzero exit status.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = "xorriso failed to master " + image.string();
        return false;
    }
    return true;
}

}  // namespace testdisc
