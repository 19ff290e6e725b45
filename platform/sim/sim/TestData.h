#pragma once
// The contents of the benchmark's test file: every 2,048-byte block is
// pseudo-random data computed from its block number, so the file is not
// compressible (a drive or file system that compresses cannot cheat) and yet
// needs no storage. The simulated disc and tools/make-test-disc share it.

#include <cstdint>
#include <span>

namespace sim {

// Fills out with the test file's bytes starting at the byte offset.
void fillTestData(std::uint64_t offset, std::span<std::byte> out);

}  // namespace sim
