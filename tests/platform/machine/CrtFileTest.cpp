// The run-time's text files over the machine's paths.

#include "HostFiles.h"
#include "MachineFixture.h"

#include "win/CrtFile.h"
#include "win/FileOps.h"

namespace {

using win::BOOL;
using win::DWORD;
using win::FALSE;
using win::LONG;
using win::MAX_PATH;
using win::TRUE;
using win::UINT;

using testsupport::readHostFile;
using testsupport::writeHostFile;
namespace crt = win::crt;

class CrtFiles : public testsupport::MachineFixture {};

TEST_F(CrtFiles, TextModeWritesCarriageReturnsAndReadsLines) {
    crt::CrtFile* f = crt::fopen("c:\\temp\\LOG.TXT", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(crt::fputs("first line\n", f), 0);
    // fprintf counts the characters it was given before newline translation. "pass 3\n" returns 7,
    // even though the file receives 8 bytes.
    EXPECT_EQ(crt::fprintf(f, "%s %d\n", "pass", 3), 7);
    EXPECT_EQ(crt::fputs("no end", f), 0);
    EXPECT_EQ(crt::fclose(f), 0);
    // Each \n reached the disk as \r\n, and the unterminated last line gets none. The lower-case
    // temp in the path found the host folder TEMP.
    EXPECT_EQ(readHostFile(driveHost('C') / "TEMP" / "LOG.TXT"), "first line\r\npass 3\r\nno end");

    f = crt::fopen("C:\\TEMP\\log.txt", "r");
    ASSERT_NE(f, nullptr);
    // An 8-byte buffer holds 7 characters plus the terminator, so "first line\n" arrives as "first
    // l" and then "ine\n".
    char line[8];
    std::vector<std::string> lines;
    while (crt::fgets(line, sizeof line, f)) lines.emplace_back(line);
    // A line longer than the buffer comes in pieces; CR LF reads as LF.
    EXPECT_EQ(lines, (std::vector<std::string>{"first l", "ine\n", "pass 3\n", "no end"}));
    // The final fgets hit the end and returned null, which is what makes feof report 1.
    EXPECT_EQ(crt::feof(f), 1);
    crt::fclose(f);
}

TEST_F(CrtFiles, TextModeStopsAtCtrlZAndBinaryModeDoesNot) {
    writeHostFile(driveHost('C') / "old.txt", std::string("one\r\ntwo\x1A" "after"));
    auto readAll = [](const char* mode) {
        crt::CrtFile* f = crt::fopen("C:\\old.txt", mode);
        EXPECT_NE(f, nullptr);
        std::string out;
        for (int c; (c = crt::fgetc(f)) != crt::kEof;) out += static_cast<char>(c);
        crt::fclose(f);
        return out;
    };
    // Text mode turns CR LF into LF and stops at byte 0x1A, so "after" is never returned. Binary
    // mode returns every byte unchanged.
    EXPECT_EQ(readAll("r"), "one\ntwo");
    EXPECT_EQ(readAll("rb"), std::string("one\r\ntwo\x1A" "after"));
}

TEST_F(CrtFiles, AppendAddsAtTheEndAndReadOnlyFilesRefuseWriting) {
    writeHostFile(driveHost('C') / "a.txt", "start\r\n");
    crt::CrtFile* f = crt::fopen("C:\\a.txt", "a");
    ASSERT_NE(f, nullptr);
    crt::fputs("more\n", f);
    crt::fclose(f);
    // Append mode writes after the existing content and still translates \n into \r\n.
    EXPECT_EQ(readHostFile(driveHost('C') / "a.txt"), "start\r\nmore\r\n");

    ASSERT_TRUE(win::SetFileAttributesA("C:\\a.txt", win::FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(crt::fopen("C:\\a.txt", "w"), nullptr);
    EXPECT_EQ(crt::fopen("C:\\missing\\a.txt", "w"), nullptr);
    // Three refusals: mode "w" on a read-only file, a path whose folder does not exist, and a mode
    // letter that is not recognised.
    EXPECT_EQ(crt::fopen("C:\\a.txt", "x"), nullptr);
}

TEST_F(CrtFiles, TellAndSeekCountRawBytes) {
    writeHostFile(driveHost('C') / "s.txt", "ab\r\ncd\r\n");
    crt::CrtFile* f = crt::fopen("C:\\s.txt", "r");
    ASSERT_NE(f, nullptr);
    char line[16];
    ASSERT_NE(crt::fgets(line, sizeof line, f), nullptr);
    // ftell counts raw file bytes, so after reading "ab\r\n" it is 4, although fgets handed back
    // the three characters "ab\n".
    EXPECT_EQ(crt::ftell(f), 4);
    EXPECT_EQ(crt::fseek(f, 0, crt::kSeekSet), 0);
    ASSERT_NE(crt::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "ab\n");
    crt::fclose(f);
}

}  // namespace
