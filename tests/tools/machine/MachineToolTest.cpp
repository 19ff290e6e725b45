// The machine tool, run as a program on a fresh machine folder.

#include "Commands.h"
#include "HostFiles.h"
#include "MachineFixture.h"

#include <gmock/gmock.h>


namespace {

using ::testing::HasSubstr;
using testsupport::shellQuote;
using testsupport::TempFolder;

// Standard output and error together.
testsupport::CommandResult machine(const std::filesystem::path& folder, const std::vector<std::string>& args) {
    // Each argument passes through shellQuote, so backslashes and spaces, as in
    // "C:\\no\\such.txt", reach the tool as written.
    std::string cmd = std::string(MACHINE_TOOL_PATH) + " --machine " + shellQuote(folder.string());
    for (const auto& a : args) cmd += " " + shellQuote(a);
    // Sends stderr into stdout, so error text shows up in r.output together with normal output.
    return testsupport::runCommand(cmd + " 2>&1");
}

// The folder "m" does not exist yet, so create builds it with the nt4 profile. A second create
// without --profile succeeds and keeps the machine. Asking for win95 on the same folder fails with
// status 1.
TEST(MachineTool, CreateInfoAndDrivesOnAFreshFolder) {
    TempFolder temp;
    auto folder = temp.path() / "m";
    testsupport::CommandResult r = machine(folder, {"create", "--profile", "nt4"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("nt4"));
    // Creating it again is fine; asking for another profile is not.
    EXPECT_EQ(machine(folder, {"create"}).status, 0);
    r = machine(folder, {"create", "--profile", "win95"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.output, HasSubstr("already holds a nt4 machine"));

    // info reports the nt4 profile's version, its platform and its system folder.
    r = machine(folder, {"info"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("4.0 build 1381"));
    EXPECT_THAT(r.output, HasSubstr("Windows NT"));
    EXPECT_THAT(r.output, HasSubstr("C:\\WINNT\\SYSTEM32"));

    // Each drive line is the letter, a colon, two spaces and the type name, so the seeded A:, C:
    // and D: drives match these strings.
    r = machine(folder, {"drives"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("A:  removable"));
    EXPECT_THAT(r.output, HasSubstr("C:  fixed"));
    EXPECT_THAT(r.output, HasSubstr("D:  cdrom"));
}

TEST(MachineTool, PathPrintsTheHostFileOrTheError) {
    TempFolder temp;
    auto folder = temp.path() / "m";
    ASSERT_EQ(machine(folder, {"create"}).status, 0);
    // The extra ".." steps above the drive root stop at the root, so the path comes out as
    // C:\TEMP. The lower-case "c:" maps to the drives/c folder, and the tool prints the host path
    // followed by " (folder)".
    testsupport::CommandResult r = machine(folder, {"path", "c:\\windows\\..\\..\\..\\TEMP"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, (folder / "drives" / "c" / "TEMP").string() + " (folder)\n");
    // A missing path gives status 1, and the output holds the numeric code in describeError's
    // "error N" form.
    r = machine(folder, {"path", "C:\\no\\such.txt"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.output, HasSubstr("error 3"));
}

TEST(MachineTool, SetDriveKeepsOnlyChangesThatWork) {
    TempFolder temp;
    auto folder = temp.path() / "m";
    ASSERT_EQ(machine(folder, {"create"}).status, 0);
    // disc=none leaves D: without a disc, so drives then reports it as not ready.
    testsupport::CommandResult r = machine(folder, {"set-drive", "D:", "disc=none"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(machine(folder, {"drives"}).output, HasSubstr("not ready"));
    // An invalid type is refused with status 1. The message quotes the rejected setting, and
    // machine.ini never gets it.
    r = machine(folder, {"set-drive", "E:", "type=floppy"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.output, HasSubstr("type=floppy"));
    EXPECT_THAT(testsupport::readHostFile(folder / "machine.ini"), ::testing::Not(HasSubstr("floppy")));
    // A removable E: drive with a host folder and 104857600 bytes (100 MB) in total is accepted.
    r = machine(folder, {"set-drive", "E:", "type=removable", "host=drives/e", "totalBytes=104857600"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(machine(folder, {"drives"}).output, HasSubstr("E:  removable"));
}

// Each line of the pending file is an operation and a path, separated by a tab. old.dll exists, so
// its DELETE succeeds. gone.dll was never written, so its DELETE fails, yet restart still exits
// with 0.
TEST(MachineTool, RestartCarriesOutThePendingQueue) {
    TempFolder temp;
    auto folder = temp.path() / "m";
    ASSERT_EQ(machine(folder, {"create"}).status, 0);
    testsupport::writeHostFile(folder / "drives" / "c" / "old.dll", "x");
    testsupport::writeHostFile(folder / "pending", "DELETE\tC:\\old.dll\nDELETE\tC:\\gone.dll\n");
    testsupport::CommandResult r = machine(folder, {"restart"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("done    DELETE\tC:\\old.dll"));
    EXPECT_THAT(r.output, HasSubstr("failed  DELETE\tC:\\gone.dll"));
    EXPECT_FALSE(std::filesystem::exists(folder / "drives" / "c" / "old.dll"));
}

// A query prints the value name, its type and the value in quotes. list accepts the full hive name
// as well as HKLM and marks subkeys with a trailing backslash. An unknown hive gives status 2.
TEST(MachineTool, RegistryQueriesShowTheSeededValues) {
    TempFolder temp;
    auto folder = temp.path() / "m";
    ASSERT_EQ(machine(folder, {"create"}).status, 0);
    testsupport::CommandResult r = machine(folder, {"reg", "query", "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, "ProgramFilesDir  REG_SZ  \"C:\\Program Files\"\n");
    r = machine(folder, {"reg", "list", "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("CurrentVersion\\"));
    EXPECT_EQ(machine(folder, {"reg", "query", "HKXX\\Software"}).status, 2);
}

// Checks that each of the seven commands is listed in the overview and has its own help starting
// with "usage: machine NAME".
TEST(MachineTool, EveryCommandHasHelp) {
    TempFolder temp;
    auto folder = temp.path() / "m";
    testsupport::CommandResult overview = machine(folder, {"--help"});
    ASSERT_EQ(overview.status, 0);
    for (const char* command : {"create", "info", "drives", "set-drive", "path", "restart", "reg"}) {
        EXPECT_THAT(overview.output, HasSubstr(command));
        testsupport::CommandResult r = machine(folder, {command, "--help"});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_THAT(r.output, HasSubstr(std::string("usage: machine ") + command)) << command;
    }
    // Help never creates a machine.
    EXPECT_FALSE(std::filesystem::exists(folder));
    // An unknown command gives status 2.
    EXPECT_EQ(machine(folder, {"bogus"}).status, 2);
}

}  // namespace
