// The Windows environment of the process.

#include "MachineFixture.h"

#include "win/Environment.h"
#include "win/Machine.h"
#include "win/errors.h"

#include <cstring>
#include <string>

namespace {

// Checks the process environment a machine presents: its starting variables, those added by the
// profile's Environment section, the buffer-size answers of GetEnvironmentVariableA, setting and
// removing variables, expansion of %NAME% text, and that variables belong to one machine. get
// turns an answer of 0, or one at least the buffer size (the size needed), into "<missing>";
// expand checks that its answer counts the terminator.
class EnvironmentTest : public testsupport::MachineFixture {
protected:
    std::string get(const char* name) {
        char buffer[512];
        win::DWORD n = win::GetEnvironmentVariableA(name, buffer, sizeof buffer);
        return n == 0 || n >= sizeof buffer ? std::string("<missing>") : std::string(buffer, n);
    }
    std::string expand(const char* text) {
        char buffer[512];
        win::DWORD n = win::ExpandEnvironmentStringsA(text, buffer, sizeof buffer);
        EXPECT_EQ(n, std::strlen(buffer) + 1) << text;
        return buffer;
    }
};

TEST_F(EnvironmentTest, StartsWithTheSystemsWindowsFormPath) {
    EXPECT_EQ(get("PATH"), "C:\\WINDOWS;C:\\WINDOWS\\COMMAND");
    // Names are matched without regard to case.
    EXPECT_EQ(get("path"), "C:\\WINDOWS;C:\\WINDOWS\\COMMAND");
    EXPECT_EQ(get("windir"), "C:\\WINDOWS");
    EXPECT_EQ(get("TEMP"), "C:\\TEMP");
    EXPECT_EQ(get("HOME"), "<missing>") << "the host's variables are not the machine's";
}

TEST_F(EnvironmentTest, ProfileSetsAndOverridesVariables) {
    // Profile entries override defaults, here PATH, and add new ones; windir keeps its default.
    setProfile("Environment", "PATH", "C:\\DOS;C:\\WINDOWS");
    setProfile("Environment", "BLASTER", "A220 I5 D1");
    EXPECT_EQ(get("PATH"), "C:\\DOS;C:\\WINDOWS");
    EXPECT_EQ(get("Blaster"), "A220 I5 D1");
    EXPECT_EQ(get("windir"), "C:\\WINDOWS");
}

TEST_F(EnvironmentTest, BufferSizesAsWindowsAnswersThem) {
    // "C:\WINDOWS" is 10 characters.
    struct Row {
        win::DWORD size;
        win::DWORD answer;
        bool written;
    };
    // A buffer short by even the terminator (0 or 10) gets the needed size 11 and is left
    // untouched; one that fits (11 or 64) gets the text and its length without the terminator, 10.
    for (const Row& row : {Row{0, 11, false}, Row{10, 11, false}, Row{11, 10, true}, Row{64, 10, true}}) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(win::GetEnvironmentVariableA("WINDIR", buffer, row.size), row.answer) << row.size;
        if (row.written) EXPECT_STREQ(buffer, "C:\\WINDOWS") << row.size;
        else EXPECT_EQ(buffer[0], '#') << "a short buffer is left alone: " << row.size;
    }
    char buffer[8];
    win::SetLastError(0);
    // An unknown name gives 0 and ERROR_ENVVAR_NOT_FOUND.
    EXPECT_EQ(win::GetEnvironmentVariableA("NO_SUCH_THING", buffer, sizeof buffer), 0u);
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_ENVVAR_NOT_FOUND);
}

TEST_F(EnvironmentTest, SetChangesDeleteRemovesAndBadNamesAreRefused) {
    // SetPath of the setup appends three targets to the process's PATH.
    ASSERT_TRUE(win::SetEnvironmentVariableA("Path", (get("PATH") + ";C:\\VANTOR;;").c_str()));
    EXPECT_EQ(get("PATH"), "C:\\WINDOWS;C:\\WINDOWS\\COMMAND;C:\\VANTOR;;");
    ASSERT_TRUE(win::SetEnvironmentVariableA("MyVar", "1"));
    EXPECT_EQ(get("MYVAR"), "1");
    // A null value removes the variable; names match without case, so "myvar" removes MyVar.
    ASSERT_TRUE(win::SetEnvironmentVariableA("myvar", nullptr));
    EXPECT_EQ(get("MyVar"), "<missing>");
    // A name containing '=' and an empty name are both refused.
    EXPECT_FALSE(win::SetEnvironmentVariableA("A=B", "x"));
    EXPECT_FALSE(win::SetEnvironmentVariableA("", "x"));
}

TEST_F(EnvironmentTest, ChangesBelongToTheMachineTheyWereMadeOn) {
    ASSERT_TRUE(win::SetEnvironmentVariableA("PATH", "C:\\CHANGED"));
    testsupport::TempFolder other;
    std::string error;
    ASSERT_TRUE(win::Machine::create(other.path() / "m", "nt4", &error)) << error;
    ASSERT_TRUE(win::Machine::open(other.path() / "m", &error)) << error;
    // A second machine opened in the same process starts with its own PATH, not the value set
    // above.
    EXPECT_EQ(get("PATH"), "C:\\WINNT\\SYSTEM32;C:\\WINNT");
    reopen();
}

TEST_F(EnvironmentTest, ExpandsKnownVariablesAndLeavesTheRest) {
    ASSERT_TRUE(win::SetEnvironmentVariableA("EMPTY", ""));
    struct Row {
        const char* in;
        const char* out;
    };
    // Unknown names and a lone '%' stay as written; in "%%WINDIR%" the first '%' is kept and the
    // rest expands; a variable set to "" expands to nothing.
    const Row rows[] = {
        {"%WINDIR%\\SYSTEM", "C:\\WINDOWS\\SYSTEM"},
        {"%windir%%TEMP%", "C:\\WINDOWSC:\\TEMP"},
        {"%NOPE%\\x", "%NOPE%\\x"},
        {"100%", "100%"},
        {"%%WINDIR%", "%C:\\WINDOWS"},
        {"a%EMPTY%b", "ab"},
        {"", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(expand(row.in), row.out) << row.in;

    char small[4] = {'#', '#', '#', '#'};
    // The answer 11 is the expanded length plus terminator; the 4-byte buffer is too small and
    // stays untouched.
    EXPECT_EQ(win::ExpandEnvironmentStringsA("%WINDIR%", small, sizeof small), 11u);
    EXPECT_EQ(small[0], '#');
}

}  // namespace
