/*
 * Writes and reads host files directly with standard streams, creating parent folders and
 * truncating old content. writePatternFile fills a file of any size in 64 KiB chunks; each byte
 * comes from patternByte, so a later read at any offset can be checked.
 */
#include "HostFiles.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace testsupport {

void writeHostFile(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

char patternByte(std::uint64_t offset) {
    // Mixes the offset so that neighbouring blocks differ too.
    std::uint64_t x = offset * 0x9E3779B97F4A7C15ull;
    // The top byte of the product, XOR the low byte of the offset; the same offset always gives
    // the same byte.
    return static_cast<char>((x >> 56) ^ (offset & 0xFF));
}

void writePatternFile(const std::filesystem::path& file, std::uint64_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    std::vector<char> chunk(65536);
    for (std::uint64_t done = 0; done < size;) {
        // The last chunk is shorter: a size of 70000 is written as 65536 bytes and then 4464.
        std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), size - done));
        for (std::size_t i = 0; i < n; ++i) chunk[i] = patternByte(done + i);
        out.write(chunk.data(), static_cast<std::streamsize>(n));
        done += n;
    }
}

std::string readHostFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace testsupport
