#pragma once
// Helpers that write and read host files directly, behind the machine's
// back, to prepare a test or to check what the Windows calls did.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// Writes bytes to a host file, creating its folders.
void writeHostFile(const std::filesystem::path& file, std::string_view bytes);
// A file of size bytes whose every byte is a function of its offset, so a
// read at any place can be checked with patternByte.
void writePatternFile(const std::filesystem::path& file, std::uint64_t size);
char patternByte(std::uint64_t offset);
std::string readHostFile(const std::filesystem::path& file);

}  // namespace testsupport
