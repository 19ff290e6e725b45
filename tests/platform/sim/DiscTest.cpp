/*
 * Exercises sim::Disc, a simulated disc whose test disc holds one generated file at
 * \BENCHMARKS\CDSPINDREL\CDDEMO.DAT. Lookups ignore case and accept either slash. Reads take a
 * file id and a byte offset and return how many bytes they copied, stopping at the end of the
 * file. addHostTree mounts a host folder under a disc path, placing its files in blocks after the
 * test file and listing entries in name order.
 */
#include "sim/Disc.h"
#include "sim/TestData.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <set>
#include <unistd.h>

namespace {

TEST(Disc, TestDiscHoldsTheTestFileUnderAnyCase) {
    const auto disc = sim::Disc::testDisc();
    for (const char* path : {"\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT",
                             "\\benchmarks\\cdspindrel\\cddemo.dat", "/Benchmarks/CDSpindrel/CDDemo.dat"}) {
        SCOPED_TRACE(path);
        const auto e = disc.lookup(path);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->name, "CDDEMO.DAT");
        EXPECT_FALSE(e->isDirectory);
        // At least 323057 blocks of 2048 bytes.
        EXPECT_GE(e->size, 323'057ull * 2048);
    }
    // The file is found only at its full path, and a path that continues past a file fails.
    EXPECT_FALSE(disc.lookup("\\BENCHMARKS\\CDDEMO.DAT"));
    EXPECT_FALSE(disc.lookup("\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT\\X"));
    const auto root = disc.list("\\");
    ASSERT_EQ(root.size(), 1u);
    EXPECT_TRUE(root[0].isDirectory);
    EXPECT_GE(disc.totalBlocks(), 330'000u);
}

TEST(Disc, GeneratedDataDependsOnTheBlockAndLooksRandom) {
    const auto disc = sim::Disc::testDisc(400);
    const auto e = *disc.lookup("\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT");
    std::array<std::byte, 4096> a{}, b{};
    ASSERT_EQ(disc.read(e.id, 10 * 2048, a), 4096u);
    // The same bytes, read unaligned across the block boundary.
    ASSERT_EQ(disc.read(e.id, 10 * 2048 + 1000, std::span(b).first(2048)), 2048u);
    EXPECT_TRUE(std::equal(a.begin() + 1000, a.begin() + 3048, b.begin()));
    // Blocks differ from one another and use every byte value about equally,
    // which is what makes the file incompressible.
    std::array<int, 256> counts{};
    std::set<std::uint64_t> firstWords;
    std::array<std::byte, 2048> block{};
    for (std::uint64_t k = 0; k < 64; ++k) {
        sim::fillTestData(k * 2048, block);
        for (auto x : block) ++counts[static_cast<unsigned>(x)];
        std::uint64_t w;
        std::memcpy(&w, block.data(), 8);
        firstWords.insert(w);
    }
    EXPECT_EQ(firstWords.size(), 64u);
    // 64 blocks of 2048 bytes spread over 256 byte values gives 512 per value, allowed to vary by
    // 120.
    for (int c : counts) EXPECT_NEAR(c, 64 * 2048 / 256, 120);
}

TEST(Disc, ReadsStopAtTheEndOfTheFile) {
    // With testDisc(2) the file ends at byte 4096. A read from 2048 gets the last 2048 bytes, and
    // one from 4096 or far beyond gets none. An unknown id also gets none.
    const auto disc = sim::Disc::testDisc(2);
    const auto e = *disc.lookup("\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT");
    std::array<std::byte, 4096> buf{};
    EXPECT_EQ(disc.read(e.id, 2048, buf), 2048u);
    EXPECT_EQ(disc.read(e.id, 4096, buf), 0u);
    EXPECT_EQ(disc.read(e.id, 1 << 30, buf), 0u);
    EXPECT_EQ(disc.read(999, 0, buf), 0u);
}

TEST(Disc, HostTreesArePlacedUnderAFolderAfterTheTestFile) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("disc-test-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sub");
    std::ofstream(dir / "b.txt") << "hello";
    std::ofstream(dir / "Sub" / "a.bin") << std::string(5000, 'x');
    // A link back to the tree itself must neither loop nor appear.
    fs::create_directory_symlink(dir, dir / "Sub" / "loop");
    auto disc = sim::Disc::testDisc(100);
    disc.addHostTree("\\MEDIA", dir);
    fs::remove_all(dir);  // data read later comes from the host; size stays known

    const auto test = *disc.lookup("\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT");
    const auto txt = disc.lookup("\\media\\B.TXT");
    const auto bin = disc.lookup("\\MEDIA\\SUB\\A.BIN");
    ASSERT_TRUE(txt && bin);
    EXPECT_EQ(txt->size, 5u);
    EXPECT_EQ(bin->size, 5000u);
    // testDisc(100) makes the test file 100 blocks, so host files start at or after its last
    // block.
    EXPECT_GE(txt->firstBlock, test.firstBlock + 100);
    EXPECT_NE(txt->firstBlock, bin->firstBlock);
    const auto media = disc.list("\\MEDIA");
    // Only Sub and b.txt appear because the loop link is not listed, and Sub holds only a.bin.
    ASSERT_EQ(media.size(), 2u);
    EXPECT_EQ(disc.list("\\MEDIA\\SUB").size(), 1u);
    // Names sort by byte value: 'S' (83) comes before 'b' (98).
    EXPECT_EQ(media[0].name, "Sub");  // name order
    EXPECT_EQ(media[1].name, "b.txt");
}

TEST(Disc, HostFileContentsAreRead) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("disc-read-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "F.TXT") << "0123456789";
    // A default Disc has no test file, and the host folder is mounted at the root.
    sim::Disc disc;
    disc.addHostTree("\\", dir);
    const auto e = disc.lookup("\\f.txt");
    ASSERT_TRUE(e);
    std::array<std::byte, 8> buf{};
    // Offset 4 of a 10-byte file leaves 6 bytes for the 8-byte buffer.
    ASSERT_EQ(disc.read(e->id, 4, buf), 6u);
    EXPECT_EQ(static_cast<char>(buf[0]), '4');
    EXPECT_EQ(static_cast<char>(buf[5]), '9');
    fs::remove_all(dir);
}

}  // namespace
