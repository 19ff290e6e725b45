// make-test-disc [--blocks N] [--iso FILE] [--label NAME] FOLDER

#include "TestDiscWriter.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Command-line front end for the test disc writer. main reads options and exactly one folder. It
// writes the test tree there and, with --iso, masters an image of that folder. Usage errors print
// the message and this usage text to standard error and exit with 2. A failed write prints its
// message and exits with 1, and success prints the test file path with its block count, then the
// image name. A block count below the minimum only produces a warning.
constexpr const char* kUsage =
    "Usage: make-test-disc [--blocks N] [--iso FILE] [--label NAME] FOLDER\n"
    "\n"
    "Writes the cdspindrel test tree into FOLDER: BENCHMARKS/CDSPINDREL/CDDEMO.DAT,\n"
    "N blocks of 2,048 bytes (default 330000; the benchmark reads up to block\n"
    "323,056, so fewer make its later measurements meaningless). The data is\n"
    "pseudo-random from the block number and does not compress.\n"
    "\n"
    "  --blocks N     size of the test file in blocks\n"
    "  --iso FILE     also master an ISO 9660 image of FOLDER (needs xorriso),\n"
    "                 to burn on a disc or to mount as a drive\n"
    "  --label NAME   volume label of the image (default CDSPINDREL)\n"
    "  --help         this text\n";

// Returns 2, so every caller can hand its result straight back from main.
int usageError(const std::string& message) {
    std::fprintf(stderr, "make-test-disc: %s\n\n%s", message.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint32_t blocks = testdisc::kDefaultBlocks;
    std::string iso, label = "CDSPINDREL", folder;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // The lambda advances i past the option's value so the loop does not read it again. It
        // returns null when the option is the last argument.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (arg == "--blocks") {
            const char* v = value();
            if (!v) return usageError("--blocks needs a number");
            // Parsing straight into blocks rejects text such as "-5", values beyond 32 bits,
            // trailing characters such as "12x", and zero.
            const auto [end, ec] = std::from_chars(v, v + std::strlen(v), blocks);
            if (ec != std::errc() || *end != '\0' || blocks == 0)
                return usageError(std::string("--blocks ") + v + ": not a positive number");
        } else if (arg == "--iso") {
            const char* v = value();
            if (!v) return usageError("--iso needs a file name");
            iso = v;
        } else if (arg == "--label") {
            const char* v = value();
            if (!v) return usageError("--label needs a name");
            label = v;
        } else if (arg.starts_with("-")) {
            return usageError("unknown option " + std::string(arg));
        } else if (folder.empty()) {
            folder = arg;
        } else {
            return usageError("only one folder");
        }
    }
    if (folder.empty()) return usageError("no folder given");
    // This is only a warning; the shorter file is still written.
    if (blocks < testdisc::kMinimumBlocks)
        std::fprintf(stderr, "make-test-disc: warning: %u blocks is shorter than the %u the benchmark reads\n",
                     blocks, testdisc::kMinimumBlocks);
    std::string error;
    if (!testdisc::writeTestTree(folder, blocks, &error)) {
        std::fprintf(stderr, "make-test-disc: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s: %u blocks\n", testdisc::testFilePath(folder).c_str(), blocks);
    if (!iso.empty()) {
        if (!testdisc::writeIsoImage(folder, iso, label, &error)) {
            std::fprintf(stderr, "make-test-disc: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s: ISO 9660 image\n", iso.c_str());
    }
    return 0;
}
