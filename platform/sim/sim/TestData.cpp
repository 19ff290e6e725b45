/*
 * Produces the test file's bytes on demand. makeBlock derives a seed from the block number and
 * fills 2,048 bytes with eight-byte outputs of a splitmix generator. fillTestData copies the
 * needed part of each block, so any offset gives the same bytes however the reads are split.
 */
#include "sim/TestData.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace sim {
namespace {

constexpr std::uint64_t kBlock = 2048;
// A fixed salt so that the data is not simply the generator's output for 0, 1, 2...
constexpr std::uint64_t kSalt = 0x43445350494E4452ull;

std::uint64_t splitmix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void makeBlock(std::uint64_t block, std::array<std::byte, kBlock>& out) {
    std::uint64_t state = block * 0x100000001B3ull ^ kSalt;
    // 256 outputs of 8 bytes each, copied in the host's byte order.
    for (std::size_t i = 0; i < kBlock; i += 8) {
        const std::uint64_t v = splitmix(state);
        std::memcpy(out.data() + i, &v, 8);
    }
}

}  // namespace

void fillTestData(std::uint64_t offset, std::span<std::byte> out) {
    std::array<std::byte, kBlock> block{};
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t pos = offset + done;
        const std::uint64_t inBlock = pos % kBlock;
        makeBlock(pos / kBlock, block);
        // Offset 3000 and 5000 bytes take 1096 bytes of block 1 from byte 952, then all 2048 bytes
        // of block 2, then 1856 bytes of block 3.
        const std::size_t n = std::min<std::size_t>(kBlock - inBlock, out.size() - done);
        std::memcpy(out.data() + done, block.data() + inBlock, n);
        done += n;
    }
}

}  // namespace sim
