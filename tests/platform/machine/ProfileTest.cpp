// The machine folder and its profile: what each profile creates, what the
// profile refuses, and how a program finds its machine.

#include "MachineFixture.h"

#include "win/Machine.h"
#include "win/PathApi.h"
#include "win/Profile.h"

#include <gmock/gmock.h>

#include <fstream>

namespace {

using win::BOOL;
using win::DWORD;
using win::FALSE;
using win::LONG;
using win::MAX_PATH;
using win::TRUE;
using win::UINT;

using testsupport::TempFolder;

// Checks machine folders and their profiles through win::Machine and win::Profile: create writes a
// folder for a named profile, open makes it the process-wide current machine, and closeCurrent
// releases it, so tests that open a machine end by closing it. ProfileCase rows drive one test per
// profile, comparing the opened machine's version numbers and its Windows and system folders with
// the row. Profile text is parsed, validated, edited and written back, and each validation failure
// must name the offending key or limit. The last tests check the order in which the machine folder
// is chosen and how a --machine option is taken out of argv.
struct ProfileCase {
    const char* profile;
    const char* version;
    win::PlatformKind platform;
    DWORD major, minor, build;
    const char* windowsDir;
    const char* systemDir;
};

class ProfileKinds : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileKinds, CreateWritesTheProfileAndTheSystemFolders) {
    const auto& c = GetParam();
    TempFolder temp;
    auto folder = temp.path() / "m";
    std::string error;
    // create only writes the folder; open is what makes the machine current, so both must succeed
    // before current() is used.
    ASSERT_TRUE(win::Machine::create(folder, c.profile, &error)) << error;
    ASSERT_TRUE(win::Machine::open(folder, &error)) << error;
    auto& m = win::Machine::current();
    EXPECT_EQ(m.profile().profileName(), c.profile);
    // The version is read as raw text from the System section, and the numeric accessors below
    // must agree with it, e.g. "4.10.1998" gives 4, 10 and 1998.
    EXPECT_EQ(m.profile().get("System", "version", ""), c.version);
    EXPECT_EQ(m.profile().platform(), c.platform);
    EXPECT_EQ(m.profile().majorVersion(), c.major);
    EXPECT_EQ(m.profile().minorVersion(), c.minor);
    EXPECT_EQ(m.profile().buildNumber(), c.build);
    // Every profile in the rows gives this same counter frequency.
    EXPECT_EQ(m.profile().counterFrequency(), 1193180);

    char buf[MAX_PATH];
    // The call returns the length of the string, so 0 means failure; buf holds MAX_PATH
    // characters.
    ASSERT_GT(win::GetWindowsDirectoryA(buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, c.windowsDir);
    ASSERT_GT(win::GetSystemDirectoryA(buf, sizeof buf), 0u);
    EXPECT_STREQ(buf, c.systemDir);
    // The folders exist on drive C.
    EXPECT_TRUE(win::SetCurrentDirectoryA(c.systemDir));
    EXPECT_TRUE(win::SetCurrentDirectoryA("C:\\Program Files"));
    EXPECT_TRUE(win::SetCurrentDirectoryA("C:\\TEMP"));
    // The registry database file sits in the machine folder itself, beside the profile.
    EXPECT_TRUE(std::filesystem::exists(folder / "registry.db"));
    // Closing here leaves no current machine for the next row or test.
    win::Machine::closeCurrent();
}

// The name generator turns each row's profile into the test's suffix, such as .../win98, which
// works because the profile names are plain identifiers.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileKinds,
    ::testing::Values(ProfileCase{"win98", "4.10.1998", win::PlatformKind::Windows, 4, 10, 1998, "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"},
                      ProfileCase{"win95", "4.0.950", win::PlatformKind::Windows, 4, 0, 950, "C:\\WINDOWS", "C:\\WINDOWS\\SYSTEM"},
                      ProfileCase{"nt4", "4.0.1381", win::PlatformKind::NT, 4, 0, 1381, "C:\\WINNT", "C:\\WINNT\\SYSTEM32"}),
    [](const auto& row) { return std::string(row.param.profile); });

TEST(Machine, RefusesUnknownProfilesAndExistingMachines) {
    TempFolder temp;
    std::string error;
    // "win31" is not a known profile, and the message must name it.
    EXPECT_FALSE(win::Machine::create(temp.path() / "x", "win31", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("win31"));
    ASSERT_TRUE(win::Machine::create(temp.path() / "y", "win98", &error)) << error;
    // A second create on a folder that already holds a machine fails whatever the profile, here
    // nt4 over win98.
    EXPECT_FALSE(win::Machine::create(temp.path() / "y", "nt4", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("already exists"));
}

TEST(Machine, OpenCreatesAWin98MachineOnFirstUse) {
    TempFolder temp;
    std::string error;
    // open on a folder that does not exist creates it with the win98 profile and writes
    // machine.ini before opening it.
    ASSERT_TRUE(win::Machine::open(temp.path() / "fresh", &error)) << error;
    EXPECT_EQ(win::Machine::current().profile().profileName(), "win98");
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "fresh" / "machine.ini"));
    win::Machine::closeCurrent();
}

struct BadValue {
    const char* key;
    const char* value;
    const char* mentions;
};

class ProfileValidation : public ::testing::TestWithParam<BadValue> {};

TEST_P(ProfileValidation, RefusesValuesOutOfRangeWithAMessage) {
    auto p = win::Profile::makeDefault("win98");
    ASSERT_TRUE(p);
    std::string error;
    // The default must validate first, so the failure below can come only from the one value the
    // row sets.
    ASSERT_TRUE(p->validate(&error)) << error;
    p->set("System", GetParam().key, GetParam().value);
    EXPECT_FALSE(p->validate(&error));
    EXPECT_THAT(error, ::testing::HasSubstr(GetParam().mentions));
}

// Rows: one above the limit, zero, a non-number, and unknown clock and platform names; each
// message must mention the key or, for the limit, the limit itself.
INSTANTIATE_TEST_SUITE_P(Values, ProfileValidation,
                         ::testing::Values(BadValue{"counterFrequency", "100000001", "100,000,000"},
                                           BadValue{"counterFrequency", "0", "counterFrequency"},
                                           BadValue{"counterFrequency", "fast", "counterFrequency"},
                                           BadValue{"clock", "sundial", "clock"},
                                           BadValue{"platform", "os2", "platform"}));

TEST(Profile, AcceptsTheLimitFrequencyItself) {
    auto p = win::Profile::makeDefault("win98");
    // The limit is inclusive: exactly 100000000 passes, while 100000001 in the rows above fails.
    p->set("System", "counterFrequency", "100000000");
    std::string error;
    EXPECT_TRUE(p->validate(&error)) << error;
}

TEST(Profile, HandEditsSurviveARoundTrip) {
    win::Profile p;
    std::string error;
    // The text has a comment before any section, blanks around '=', a quoted value with blanks,
    // and a comment inside a section.
    const std::string text =
        "; my machine\n[system]\nProfile = nt4\ncsdVersion=\" A \"\n\n[Drive C]\n; the big disk\ntype=fixed\nhost=/somewhere\n";
    ASSERT_TRUE(p.parse(text, &error)) << error;
    EXPECT_EQ(p.get("SYSTEM", "profile", ""), "nt4");       // names without regard to case
    EXPECT_EQ(p.csdVersion(), " A ");                       // quotes keep the blanks
    // A key set on an existing section is appended after its existing keys, as keys() shows below.
    p.set("Drive C", "label", "DATA");
    win::Profile again;
    // toText writes "Profile = nt4" back as "Profile=nt4", keeps the section's own spelling
    // "system" and the quotes, and puts a blank line between the opening comment and the first
    // section.
    ASSERT_TRUE(again.parse(p.toText(), &error)) << error;
    EXPECT_EQ(again.csdVersion(), " A ");
    EXPECT_EQ(again.get("drive c", "host", ""), "/somewhere");
    EXPECT_EQ(again.get("Drive C", "label", ""), "DATA");
    EXPECT_EQ(again.sections(), (std::vector<std::string>{"system", "Drive C"}));
    // Comments stay where they were.
    EXPECT_EQ(again.toText(),
              "; my machine\n\n[system]\nProfile=nt4\ncsdVersion=\" A \"\n\n[Drive C]\n; the big disk\ntype=fixed\n"
              "host=/somewhere\nlabel=DATA\n");
    EXPECT_EQ(again.keys("Drive C"), (std::vector<std::string>{"type", "host", "label"}));
}

TEST(Profile, ReportsTheLineOfAMalformedEntry) {
    win::Profile p;
    std::string error;
    // The third line has no '=', so parse fails, and the message counts lines from 1.
    EXPECT_FALSE(p.parse("[System]\nprofile=win98\nthis line is wrong\n", &error));
    EXPECT_THAT(error, ::testing::HasSubstr("line 3"));
}

TEST(Machine, OpenRefusesAnInvalidProfile) {
    TempFolder temp;
    auto folder = temp.path() / "m";
    std::string error;
    ASSERT_TRUE(win::Machine::create(folder, "win98", &error)) << error;
    win::Profile p;
    ASSERT_TRUE(p.load(folder / "machine.ini", &error));
    // 3000000000 is above the 100,000,000 limit, so the saved file still parses but open must
    // refuse it.
    p.set("System", "counterFrequency", "3000000000");
    ASSERT_TRUE(p.save(folder / "machine.ini", &error));
    EXPECT_FALSE(win::Machine::open(folder, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("counterFrequency"));
}

// Restores one environment variable when the guard goes out of scope: the value seen at
// construction is put back, or the variable is removed if it was unset then. name_ is kept only as
// a pointer, so the name must outlive the guard; the tests pass literals.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) saved_ = v;
    }
    ~EnvGuard() {
        if (saved_) ::setenv(name_, saved_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(Machine, FolderComesFromTheCommandLineThenTheEnvironmentThenTheDefault) {
    // Both variables the folder resolution reads are saved, so the host's values come back after
    // the test.
    EnvGuard machineVar("WIN_MACHINE");
    EnvGuard xdg("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", "/data/home", 1);
    ::setenv("WIN_MACHINE", "/from/env", 1);
    // An explicit path wins even while WIN_MACHINE is set.
    EXPECT_EQ(win::Machine::resolveFolder(std::filesystem::path("/from/cmdline")), "/from/cmdline");
    EXPECT_EQ(win::Machine::resolveFolder(std::nullopt), "/from/env");
    ::unsetenv("WIN_MACHINE");
    // With WIN_MACHINE gone, the folder is XDG_DATA_HOME plus "win-machine".
    EXPECT_EQ(win::Machine::resolveFolder(std::nullopt), "/data/home/win-machine");
    EXPECT_EQ(win::Machine::defaultFolder(), "/data/home/win-machine");
}

TEST(Machine, TakeMachineOptionStripsTheOptionAndOpensThatMachine) {
    TempFolder temp;
    auto folder = (temp.path() / "opt").string();
    std::string a0 = "prog", a1 = "--machine", a3 = "NET", a4 = "-x";
    // argv ends in nullptr like a real argv, so argv[argc] can be checked after the option is
    // removed.
    std::vector<char*> argv = {a0.data(), a1.data(), folder.data(), a3.data(), a4.data(), nullptr};
    int argc = 5;
    std::string error;
    ASSERT_TRUE(win::takeMachineOption(argc, argv.data(), &error)) << error;
    // The option and its value are removed, 5 - 2 = 3, and the later entries move down two places,
    // the terminating null included.
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[1], "NET");
    EXPECT_STREQ(argv[2], "-x");
    EXPECT_EQ(argv[3], nullptr);
    // Taking the option also opened the named folder as the current machine, which is why the test
    // closes it.
    EXPECT_EQ(win::Machine::current().folder(), std::filesystem::path(folder));
    win::Machine::closeCurrent();
}

}  // namespace
