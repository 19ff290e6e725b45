// The regedit program as a user and the setup run it: import with and
// without /S, the line numbers of skipped lines on stderr, the exit status,
// export of a key, and the command-line rules.

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RegeditCommand.h"
#include "RegistryFixture.h"
#include "win/RegistryApi.h"
#include "win/RegistryText.h"

using namespace win;

namespace {

// status stays -1 when the program did not exit normally. err holds everything the program wrote
// to stderr.
struct ToolRun {
    int status = -1;
    std::string err;
};

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class RegeditTool : public ::testing::Test {
protected:
    std::filesystem::path machine() const { return folder_.path() / "machine"; }

    // Paths are single-quoted for the shell and stdout is discarded. stderr goes to stderr.txt in
    // the temp folder, which each run overwrites and which is read back afterwards.
    ToolRun regedit(const std::string& args) {
        std::filesystem::path errFile = folder_.path() / "stderr.txt";
        std::string cmd = std::string("'") + REGEDIT_PROGRAM + "' --machine '" + machine().string() + "' " + args +
                          " >/dev/null 2>'" + errFile.string() + "'";
        ToolRun r;
        int raw = std::system(cmd.c_str());
        // WEXITSTATUS means something only after a normal exit, so a run killed by a signal
        // records -1.
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.err = readFile(errFile);
        return r;
    }

    // Binary mode keeps the "\r\n" line ends exactly as given.
    std::filesystem::path write(const std::string& name, const std::string& text) {
        auto p = folder_.path() / name;
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }

    // Reads the machine's store directly, as any program of the machine would.
    std::string readText(const char* path, const char* name) {
        // Binds to the store with the Windows95 flavor and reads one value under
        // HKEY_LOCAL_MACHINE. The closing steps run in this order: the key is closed, then the
        // store is unbound.
        std::string error;
        EXPECT_TRUE(RegistryBind(machine() / "registry.db", RegistryFlavor::Windows95, &error)) << error;
        unique_hkey k;
        char buf[256] = {};
        // The buffer is zeroed and size is one less than its length, so even a value that fills it
        // stays zero-terminated.
        DWORD size = sizeof buf - 1;
        LONG rc = RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, k.put());
        if (rc == ERROR_SUCCESS) rc = RegQueryValueExA(k.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
        k.reset();
        RegistryUnbind();
        // A failure at either the open or the query gives "<missing>".
        return rc == ERROR_SUCCESS ? std::string(buf) : "<missing>";
    }

    regtest::TempFolder folder_;
};

const std::string kFile =
    "REGEDIT4\r\n"
    "\r\n"
    "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool]\r\n"
    "\"Good\"=\"yes\"\r\n"
    "\"Broken\"=dword:nothex\r\n"
    "\"Also\"=\"C:\\\\Data\"\r\n";

TEST_F(RegeditTool, ReportsSkippedLinesByNumberAndImportsTheRest) {
    auto file = write("a.reg", kFile);
    ToolRun r = regedit("'" + file.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("line 5"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("line 4"), std::string::npos) << r.err;
    EXPECT_EQ(readText("SOFTWARE\\Tool", "Good"), "yes");
    EXPECT_EQ(readText("SOFTWARE\\Tool", "Also"), "C:\\Data");
}

// "/s" in lower case counts as silent. The same bad line then gives status 0 and nothing on
// stderr.
TEST_F(RegeditTool, SilentImportSaysNothingAndSucceeds) {
    auto file = write("a.reg", kFile);
    ToolRun r = regedit("/s '" + file.string() + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(readText("SOFTWARE\\Tool", "Good"), "yes");
}

// Status 3 means the file could not be used at all. This happens for a missing file even with /S,
// and for a file with no REGEDIT4 header, whose message names that header.
TEST_F(RegeditTool, UnreadableFileFailsEvenWhenSilent) {
    EXPECT_EQ(regedit("/S '" + (folder_.path() / "none.reg").string() + "'").status, 3);
    auto notReg = write("b.reg", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\X]\r\n");
    ToolRun r = regedit("'" + notReg.string() + "'");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("REGEDIT4"), std::string::npos) << r.err;
}

// The export must match byte for byte: the header, a blank line, the key, the two imported values
// and a closing blank line. "Broken" is absent because it never imported. Exporting a missing key
// gives status 3.
TEST_F(RegeditTool, ExportsAKeyThatImportsBack) {
    auto file = write("a.reg", kFile);
    ASSERT_EQ(regedit("/S '" + file.string() + "'").status, 0);
    auto out = folder_.path() / "out.reg";
    ToolRun r = regedit("/E '" + out.string() + "' 'HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(out),
              "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tool]\r\n\"Good\"=\"yes\"\r\n"
              "\"Also\"=\"C:\\\\Data\"\r\n\r\n");
    EXPECT_EQ(regedit("/E '" + out.string() + "' 'HKEY_LOCAL_MACHINE\\SOFTWARE\\Missing'").status, 3);
}

// For a failing case the table checks only that parseCommand gave an error text; the other fields
// are not compared. --help anywhere yields Help with no files. A word such as "/tmp/x.reg" counts
// as a file, while "/Q" is rejected as an unknown switch.
TEST(RegeditCommandLine, Table) {
    using A = regedit::Command::Action;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        bool ok;
        A action;
        bool silent;
        std::vector<std::string> files;
        std::string key;
    } cases[] = {
        {"import", {"x.reg"}, true, A::Import, false, {"x.reg"}, ""},
        {"silent import, switch in lower case", {"/s", "x.reg"}, true, A::Import, true, {"x.reg"}, ""},
        {"dash switch", {"-S", "x.reg", "y.reg"}, true, A::Import, true, {"x.reg", "y.reg"}, ""},
        {"export of the whole registry", {"/E", "out.reg"}, true, A::Export, false, {"out.reg"}, ""},
        {"export of a key", {"/e", "out.reg", "HKEY_USERS\\.DEFAULT"}, true, A::Export, false, {"out.reg"},
         "HKEY_USERS\\.DEFAULT"},
        {"help", {"x.reg", "--help"}, true, A::Help, false, {}, ""},
        {"nothing to import", {"/S"}, false, A::Import, false, {}, ""},
        {"export without a file", {"/E"}, false, A::Import, false, {}, ""},
        {"export with two keys", {"/E", "o", "k1", "k2"}, false, A::Import, false, {}, ""},
        {"unknown switch", {"/Q", "x.reg"}, false, A::Import, false, {}, ""},
        {"host path with slashes is a file", {"/tmp/x.reg"}, true, A::Import, false, {"/tmp/x.reg"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        regedit::Command cmd;
        std::string error;
        ASSERT_EQ(regedit::parseCommand(c.args, &cmd, &error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(cmd.action, c.action);
        EXPECT_EQ(cmd.silent, c.silent);
        EXPECT_EQ(cmd.files, c.files);
        EXPECT_EQ(cmd.key, c.key);
    }
}

}  // namespace
