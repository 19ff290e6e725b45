#pragma once
// The contents of a simulated disc: a tree of files and folders laid out in
// blocks of 2,048 bytes. The cdspindrel test file is generated (pseudo-random,
// incompressible data computed from the block number), so a 631 MB file costs
// no storage; other files come from host folders placed on the disc.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

inline constexpr std::uint32_t kBlockSize = 2048;

struct DiscEntry {
    std::string name;          // long name as stored on the disc, original case
    bool isDirectory = false;
    std::uint64_t size = 0;    // bytes; 0 for folders
    std::int64_t mtime = 0;    // seconds since the Unix epoch
    std::uint32_t firstBlock = 0;  // where the file starts on the disc (for the head model)
    std::uint32_t id = 0;      // file id for Disc::read
};

class Disc {
public:
    Disc();
    ~Disc();
    Disc(Disc&&) noexcept;
    Disc& operator=(Disc&&) noexcept;

    // A disc holding the benchmark's test file of the given size in blocks
    // (\BENCHMARKS\CDSPINDREL\CDDEMO.DAT, 323,057 blocks at least by default).
    static Disc testDisc(std::uint32_t testFileBlocks = 330000);

    // Places every file and folder below hostDir on the disc under winDir
    // ("\" for the root). Host names are taken as UTF-8 and kept as they are.
    void addHostTree(std::string_view winDir, const std::filesystem::path& hostDir);
    // Adds one generated file of the given size.
    void addGeneratedFile(std::string_view winPath, std::uint64_t size);

    std::string label;             // volume label
    std::uint32_t serial = 0;      // volume serial number

    // winPath: a path from the disc's root with "\" separators, e.g.
    // "\BENCHMARKS\CDSPINDREL\CDDEMO.DAT"; "\" is the root. Case-insensitive.
    std::optional<DiscEntry> lookup(std::string_view winPath) const;
    // Entries of a folder, in disc order; empty when the folder does not exist.
    std::vector<DiscEntry> list(std::string_view winDir) const;
    // Copies file bytes into out; returns the number of bytes copied (short at
    // the end of the file, 0 past it). No time is spent: the drive does that.
    std::size_t read(std::uint32_t fileId, std::uint64_t offset, std::span<std::byte> out) const;
    // Total blocks used on the disc.
    std::uint32_t totalBlocks() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
