/*
 * Tests the test-disc writer twice: once as a library through writeTestTree and writeIsoImage, and
 * once as the built program run through the shell. The tree it writes holds
 * BENCHMARKS/CDSPINDREL/CDDEMO.DAT. That file is the block count times 2048 bytes long, and its
 * bytes must equal those that sim::fillTestData produces. Each test works in a scratch folder that
 * Temp creates on entry and removes on exit.
 */
#include "TestDiscWriter.h"

#include "sim/TestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder name carries the process id, so test processes running at once get separate folders.
// The destructor removes the folder even when an ASSERT ends the test early.
struct Temp {
    fs::path path = fs::temp_directory_path() / ("make-test-disc-" + std::to_string(::getpid()));
    Temp() { fs::create_directories(path); }
    ~Temp() { fs::remove_all(path); }
};

TEST(MakeTestDisc, WritesTheSameBytesAsTheSimulatedDisc) {
    Temp temp;
    std::string error;
    ASSERT_TRUE(testdisc::writeTestTree(temp.path, 600, &error)) << error;
    const auto file = temp.path / "BENCHMARKS" / "CDSPINDREL" / "CDDEMO.DAT";
    // 600 blocks of 2048 bytes each give 1228800 bytes.
    ASSERT_EQ(fs::file_size(file), 600u * 2048);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::byte> want(bytes.size());
    // Generates the simulator's data for the same length as the file, so the memcmp compares the
    // file against it byte for byte.
    sim::fillTestData(0, want);
    EXPECT_EQ(std::memcmp(bytes.data(), want.data(), bytes.size()), 0);
}

TEST(MakeTestDisc, CommandLine) {
    Temp temp;
    struct Row {
        std::string args;
        int exitCode;
    };
    const std::string exe = MAKE_TEST_DISC_EXE;
    // Every usage error gives status 2: no arguments, --blocks with no value, a count that is not
    // a number, a count of zero, and an unknown option. Only --help and a valid count give 0.
    const Row rows[] = {
        {"--help", 0},
        {"", 2},
        {"--blocks", 2},
        {"--blocks x " + temp.path.string(), 2},
        {"--blocks 0 " + temp.path.string(), 2},
        {"--frobnicate " + temp.path.string(), 2},
        {"--blocks 3 " + temp.path.string(), 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.args);
        // std::system returns a wait status, not the exit code. WIFEXITED is false when the
        // program was killed by a signal.
        const int status = std::system((exe + " " + row.args + " >/dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), row.exitCode);
    }
    // The last row wrote 3 blocks, so the file is 3 * 2048 = 6144 bytes.
    EXPECT_EQ(fs::file_size(temp.path / "BENCHMARKS" / "CDSPINDREL" / "CDDEMO.DAT"), 3u * 2048);
}

TEST(MakeTestDisc, IsoImageWhenXorrisoIsThere) {
    // Skips the test when xorriso is not on PATH.
    if (std::system("command -v xorriso >/dev/null 2>&1") != 0) GTEST_SKIP() << "xorriso not installed";
    Temp temp;
    std::string error;
    ASSERT_TRUE(testdisc::writeTestTree(temp.path / "tree", 16, &error)) << error;
    ASSERT_TRUE(testdisc::writeIsoImage(temp.path / "tree", temp.path / "disc.iso", "CDSPINDREL", &error))
        << error;
    // The image is larger than the 16 * 2048 = 32768 data bytes because it also holds the file
    // system's own structures.
    EXPECT_GT(fs::file_size(temp.path / "disc.iso"), 16u * 2048);
}

}  // namespace
