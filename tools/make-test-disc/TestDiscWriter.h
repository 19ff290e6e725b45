#pragma once
// Writes the benchmark's test tree into a host folder:
// BENCHMARKS/CDSPINDREL/CDDEMO.DAT, pseudo-random data computed from the block
// number (the same bytes as the simulated disc's), so that nothing along the
// way can compress it. Optionally masters an ISO 9660 image of the folder.

#include <cstdint>
#include <filesystem>
#include <string>

namespace testdisc {

// The benchmark reads up to block 323,056; a little more is written.
inline constexpr std::uint32_t kDefaultBlocks = 330'000;
inline constexpr std::uint32_t kMinimumBlocks = 323'057;

// Writes the test file below folder; false with a message on failure.
bool writeTestTree(const std::filesystem::path& folder, std::uint32_t blocks, std::string* error);
// Masters an ISO 9660 image (with long names) of folder through xorriso;
// false with a message when xorriso is missing or fails.
bool writeIsoImage(const std::filesystem::path& folder, const std::filesystem::path& image,
                   const std::string& label, std::string* error);
// Where the test file lives below a folder.
std::filesystem::path testFilePath(const std::filesystem::path& folder);

}  // namespace testdisc
