// Version information of files: blocks appended by setversion, a
// hand-made executable's resource, the queries of VerQueryValueA, and files
// whose bytes only look like a version.

#include "MachineFixture.h"
#include "HostFiles.h"
#include "PeFixture.h"

#include "win/FileVersion.h"
#include "win/VersionBlockWriter.h"
#include "win/VersionResource.h"
#include "win/VersionStamp.h"
#include "win/errors.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>

namespace {

using testsupport::readHostFile;
using testsupport::writeHostFile;

// Tests file version information end to end: version blocks are made with buildVersionBlock and
// stampVersion, or by the setversion tool run as a child process, written to drive C through the
// host folder, and read back through GetFileVersionInfoSizeA, GetFileVersionInfoA and
// VerQueryValueA. asText turns bytes into text for writeHostFile and specOf fills both the file
// and the product version from four numbers; the fixture's info does the size-then-read calls and
// fileVersion formats the fixed information as "a.b.c.d". Cases cover appended blocks, resources
// in PE32 and PE32+ images next to a decoy, string and translation queries, kept sample files, and
// failures with their error codes.
std::string asText(const std::vector<win::BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

win::VersionInfoSpec specOf(win::WORD a, win::WORD b, win::WORD c, win::WORD d) {
    win::VersionInfoSpec spec;
    win::WORD v[4] = {a, b, c, d};
    std::memcpy(spec.fileVersion, v, sizeof v);
    std::memcpy(spec.productVersion, v, sizeof v);
    return spec;
}

class FileVersionTest : public testsupport::MachineFixture {
protected:
    // The version info buffer of a Windows file, empty when there is none.
    std::vector<win::BYTE> info(const char* file) {
        // The handle starts non-zero so the check below shows that the size call writes 0 into it.
        win::DWORD handle = 0xdeadbeef;
        win::DWORD size = win::GetFileVersionInfoSizeA(file, &handle);
        EXPECT_EQ(handle, 0u);
        if (size == 0) return {};
        // The buffer is filled with 0xCD so bytes the call does not write stay recognisable.
        std::vector<win::BYTE> buffer(size, 0xCD);
        EXPECT_TRUE(win::GetFileVersionInfoA(file, 0, size, buffer.data()));
        return buffer;
    }

    // File version "a.b.c.d" of the fixed information, or "" when absent.
    std::string fileVersion(const char* file) {
        auto buffer = info(file);
        if (buffer.empty()) return "";
        win::LPVOID p = nullptr;
        win::UINT len = 0;
        // The query "\" returns the fixed information, and its length must be the whole structure.
        EXPECT_TRUE(win::VerQueryValueA(buffer.data(), "\\", &p, &len));
        EXPECT_EQ(len, sizeof(win::VS_FIXEDFILEINFO));
        win::VS_FIXEDFILEINFO fixed;
        std::memcpy(&fixed, p, sizeof fixed);
        EXPECT_EQ(fixed.dwSignature, win::VS_FFI_SIGNATURE);
        // Each DWORD holds two parts, high word first: 4.71.1155.0 comes from MS = (4 << 16) | 71
        // and LS = (1155 << 16) | 0.
        return std::to_string(fixed.dwFileVersionMS >> 16) + "." + std::to_string(fixed.dwFileVersionMS & 0xFFFF) +
               "." + std::to_string(fixed.dwFileVersionLS >> 16) + "." +
               std::to_string(fixed.dwFileVersionLS & 0xFFFF);
    }

    // Host path of a file on drive C.
    std::filesystem::path cFile(const std::string& name) { return driveHost('C') / name; }
};

// Runs a shell command and returns its exit status, or -1 when the child did not exit normally,
// for example when a signal ended it.
int run(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FileVersionTest, SetVersionGivesAFileAVersionAndReplacesItsOwnBlock) {
    // 1001 bytes is odd, so the appended block must be padded.
    writeHostFile(cFile("WINDOWS/SYSTEM/KILNSI.DLL"), std::string(1001, 'x'));  // odd size: padding needed
    std::string file = cFile("WINDOWS/SYSTEM/KILNSI.DLL").string();
    ASSERT_EQ(run(std::string(SETVERSION_PATH) + " '" + file + "' 4.0.0.1 --type dll --string 'CompanyName=Halvane Software'"), 0);
    EXPECT_EQ(fileVersion("C:\\WINDOWS\\SYSTEM\\KILNSI.DLL"), "4.0.0.1");

    // A second stamp with a new version must replace the first block: the first 1001 bytes stay as
    // they were, and the block's signature bytes appear only once.
    ASSERT_EQ(run(std::string(SETVERSION_PATH) + " '" + file + "' 4.71.1155.0 --string 'CompanyName=Halvane Software'"), 0);
    EXPECT_EQ(fileVersion("c:\\windows\\system\\kilnsi.dll"), "4.71.1155.0");
    auto size2 = std::filesystem::file_size(file);
    std::string bytes = readHostFile(file);
    EXPECT_EQ(bytes.substr(0, 1001), std::string(1001, 'x')) << "the file's own bytes must stay";
    std::size_t signatures = 0;
    for (auto at = bytes.find("\xBD\x04\xEF\xFE"); at != std::string::npos; at = bytes.find("\xBD\x04\xEF\xFE", at + 1))
        ++signatures;
    EXPECT_EQ(signatures, 1u) << "the old block should have been replaced, not kept";
    // Stamping again with the same arguments must leave the size unchanged, so the tool replaces
    // its own block instead of appending another.
    ASSERT_EQ(run(std::string(SETVERSION_PATH) + " '" + file + "' 4.71.1155.0 --string 'CompanyName=Halvane Software'"), 0);
    EXPECT_EQ(std::filesystem::file_size(file), size2) << "stamping again must not make the file grow";

    auto buffer = info("C:\\WINDOWS\\SYSTEM\\KILNSI.DLL");
    win::LPVOID p = nullptr;
    win::UINT len = 0;
    // The string table's FileVersion follows the new version, and len counts the terminator, 11 +
    // 1 = 12.
    ASSERT_TRUE(win::VerQueryValueA(buffer.data(), "\\StringFileInfo\\040904E4\\FileVersion", &p, &len));
    EXPECT_STREQ(static_cast<const char*>(p), "4.71.1155.0");
    EXPECT_EQ(len, std::strlen("4.71.1155.0") + 1);
}

TEST_F(FileVersionTest, SetVersionRefusesBadArguments) {
    writeHostFile(cFile("A.DLL"), "data");
    std::string file = cFile("A.DLL").string();
    // Each argument list must make the tool exit non-zero (a part over 65535, an empty part, five
    // parts, no version, and option lists it refuses), and the file must still read "data".
    for (const char* args : {" 4.0.0.70000", " 4..0", " 1.2.3.4.5", "", " 4.0 --type exe", " 4.0 --bogus"})
        EXPECT_NE(run(std::string(SETVERSION_PATH) + " '" + file + "'" + args + " 2>/dev/null"), 0) << args;
    EXPECT_EQ(readHostFile(file), "data");
}

TEST_F(FileVersionTest, ExecutableResourceWinsOverDecoyAndOtherTypes) {
    // Run for PE32 and PE32+ images alike; the version must come from the real resource, never the
    // decoy's 9.9.9.9.
    for (bool pe32Plus : {false, true}) {
        auto real = win::buildVersionBlock(specOf(4, 70, 1155, 0));
        auto decoy = win::buildVersionBlock(specOf(9, 9, 9, 9));
        writeHostFile(cFile("WINDOWS/SYSTEM/SHDOCVW.DLL"), asText(systest::buildPeImage(real, decoy, pe32Plus)));
        EXPECT_EQ(fileVersion("C:\\WINDOWS\\SYSTEM\\SHDOCVW.DLL"), "4.70.1155.0") << "PE32+: " << pe32Plus;
    }
}

TEST_F(FileVersionTest, StampingAnExecutableRewritesItsResourceInPlace) {
    auto image = systest::buildPeImage(win::buildVersionBlock(specOf(4, 0, 0, 0)),
                                       win::buildVersionBlock(specOf(9, 9, 9, 9)), false);
    auto stamped = image;
    std::string error;
    // In an executable the resource is rewritten where it is, so the image keeps its size.
    ASSERT_TRUE(win::stampVersion(stamped, specOf(5, 0, 2, 1), &error)) << error;
    EXPECT_EQ(stamped.size(), image.size());
    writeHostFile(cFile("APP.EXE"), asText(stamped));
    EXPECT_EQ(fileVersion("C:\\APP.EXE"), "5.0.2.1");

    auto withText = specOf(5, 0, 0, 0);
    withText.strings = {{"CompanyName", "x"}};
    // A spec that adds strings is refused for this executable.
    EXPECT_FALSE(win::stampVersion(stamped, withText, &error));
}

TEST_F(FileVersionTest, QueriesOfTheStringTableAndTranslation) {
    auto spec = specOf(1, 2, 3, 4);
    spec.strings = {{"CompanyName", "Halvane Software"}, {"FileDescription", "Caf\xE9 tool"}, {"Comments", ""}};
    // Seven bytes that are not an executable, so stampVersion appends the block after them.
    std::vector<win::BYTE> file(7, 'z');
    std::string error;
    ASSERT_TRUE(win::stampVersion(file, spec, &error));
    writeHostFile(cFile("TOOL.DAT"), asText(file));
    auto buffer = info("C:\\TOOL.DAT");
    ASSERT_FALSE(buffer.empty());

    struct Row {
        const char* query;
        const char* text;  // null: no such value
    };
    // Key and value names match without regard to case; an empty value is found as "", while a
    // missing name, another language key and an unknown block are not found.
    const Row rows[] = {
        {"\\StringFileInfo\\040904E4\\CompanyName", "Halvane Software"},
        {"\\StringFileInfo\\040904e4\\companyname", "Halvane Software"},
        {"\\StringFileInfo\\040904E4\\FileDescription", "Caf\xE9 tool"},
        {"\\StringFileInfo\\040904E4\\Comments", ""},
        {"\\StringFileInfo\\040904E4\\LegalCopyright", nullptr},
        {"\\StringFileInfo\\040704B0\\CompanyName", nullptr},
        {"\\NoSuchBlock", nullptr},
    };
    // Look every value up first, then check them all: the copies of
    // different texts must not overwrite each other.
    std::vector<const char*> found;
    for (const auto& row : rows) {
        win::LPVOID p = nullptr;
        win::UINT len = 0;
        found.push_back(win::VerQueryValueA(buffer.data(), row.query, &p, &len) ? static_cast<const char*>(p) : nullptr);
    }
    // Each pointer found must lie inside the caller's buffer, which checks that the value was not
    // left in storage shared between queries.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        if (!rows[i].text) {
            EXPECT_EQ(found[i], nullptr) << rows[i].query;
        } else {
            ASSERT_NE(found[i], nullptr) << rows[i].query;
            EXPECT_STREQ(found[i], rows[i].text) << rows[i].query;
            EXPECT_GE(found[i], reinterpret_cast<const char*>(buffer.data()));
            EXPECT_LT(found[i], reinterpret_cast<const char*>(buffer.data() + buffer.size()));
        }
    }

    win::LPVOID p = nullptr;
    win::UINT len = 0;
    // The translation value is one pair of WORDs, 4 bytes.
    ASSERT_TRUE(win::VerQueryValueA(buffer.data(), "\\VarFileInfo\\Translation", &p, &len));
    ASSERT_EQ(len, 4u);
    win::WORD pair[2];
    std::memcpy(pair, p, sizeof pair);
    // The pair matches the two halves of the key 040904E4: 0x0409 and 0x04E4, which is 1252.
    EXPECT_EQ(pair[0], 0x0409);
    EXPECT_EQ(pair[1], 1252);
}

// Files kept beside the tests (and used as the fuzzer's seeds): "good-V-..."
// has file version V, "bad-..." none.
TEST_F(FileVersionTest, KeptSamplesReadAsTheirNamesSay) {
    std::size_t samples = 0;
    // Each sample is copied in turn to the same Windows path before it is read.
    for (const auto& entry : std::filesystem::directory_iterator(VERSION_DATA_DIR)) {
        std::string name = entry.path().filename().string();
        writeHostFile(cFile("SAMPLE.BIN"), readHostFile(entry.path()));
        ++samples;
        if (name.rfind("good-", 0) == 0) {
            auto version = name.substr(5, name.find('-', 5) - 5);
            EXPECT_EQ(fileVersion("C:\\SAMPLE.BIN"), version) << name;
        } else {
            win::SetLastError(0);
            // A null handle pointer is accepted; files without a version give 0 and
            // ERROR_RESOURCE_TYPE_NOT_FOUND.
            EXPECT_EQ(win::GetFileVersionInfoSizeA("C:\\SAMPLE.BIN", nullptr), 0u) << name;
            EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_RESOURCE_TYPE_NOT_FOUND) << name;
        }
    }
    // Keeps an empty sample folder from passing with nothing checked.
    EXPECT_GT(samples, 0u) << "no samples in " << VERSION_DATA_DIR;
}

TEST_F(FileVersionTest, MissingFilesAndFilesWithoutVersion) {
    struct Row {
        const char* file;
        win::LONG error;
    };
    writeHostFile(cFile("EMPTY.DLL"), "");
    writeHostFile(cFile("TEXT.DLL"), "MZ but nothing more");
    // An empty file and one that starts like an executable but stops have no version; a missing
    // file or folder gives the matching not-found error, and a folder gives ERROR_ACCESS_DENIED.
    const Row rows[] = {
        {"C:\\EMPTY.DLL", win::ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"C:\\TEXT.DLL", win::ERROR_RESOURCE_TYPE_NOT_FOUND},
        {"C:\\NOWHERE.DLL", win::ERROR_FILE_NOT_FOUND},
        {"C:\\NO\\NOWHERE.DLL", win::ERROR_PATH_NOT_FOUND},
        {"C:\\WINDOWS", win::ERROR_ACCESS_DENIED},
    };
    for (const auto& row : rows) {
        win::DWORD handle = 0xdeadbeef;
        win::SetLastError(0);
        EXPECT_EQ(win::GetFileVersionInfoSizeA(row.file, &handle), 0u) << row.file;
        EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), row.error) << row.file;
        // Even on failure the size call sets the handle to 0.
        EXPECT_EQ(handle, 0u) << row.file;
    }
}

TEST_F(FileVersionTest, BufferSmallerThanAskedForIsRefused) {
    std::vector<win::BYTE> file;
    std::string error;
    // Stamping an empty vector leaves a file that is only the version block.
    ASSERT_TRUE(win::stampVersion(file, specOf(1, 0, 0, 0), &error));
    writeHostFile(cFile("V.DLL"), asText(file));
    win::DWORD size = win::GetFileVersionInfoSizeA("C:\\V.DLL", nullptr);
    ASSERT_GT(size, 0u);
    std::vector<win::BYTE> buffer(size - 1, 0xCD);
    // One byte short is enough for a refusal with ERROR_INSUFFICIENT_BUFFER, and the first byte
    // keeps its fill value.
    EXPECT_FALSE(win::GetFileVersionInfoA("C:\\V.DLL", 0, size - 1, buffer.data()));
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(buffer[0], 0xCD) << "nothing may be written into a refused buffer";
}

}  // namespace
