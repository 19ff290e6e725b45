// Starting programs through the machine's program map.

#include "MachineFixture.h"
#include "HostFiles.h"

#include "win/Environment.h"
#include "win/Programs.h"
#include "win/errors.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::readHostFile;
using testsupport::writeHostFile;

// Maps Windows program names to sysprobe, runs commands through CreateProcessA and reads back the
// lines the probe wrote to out_.
class ProgramsTest : public testsupport::MachineFixture {
protected:
    void SetUp() override {
        testsupport::MachineFixture::SetUp();
        // The probe's output file lies in the machine folder and is read with readHostFile.
        out_ = machineFolder() / "probe-out.txt";
    }

    // Maps a Windows program name to sysprobe with the given template.
    void mapProbe(const char* key, const std::string& tail) {
        // The profile value is the probe's host path followed by the tail; fields such as %* in
        // the tail take the Windows arguments.
        setProfile("Programs", key, std::string(SYSPROBE_PATH) + " " + tail);
    }

    std::vector<std::string> outputLines() {
        std::vector<std::string> lines;
        std::istringstream in(readHostFile(out_));
        // One entry per line of the file, with the "\n" removed.
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Starts a command with CreateProcessA and waits for it; its exit code.
    win::DWORD runAndWait(const std::string& commandLine, const char* directory = nullptr) {
        // A copy, because CreateProcessA is given a writable command buffer.
        std::string text = commandLine;
        win::STARTUPINFOA si{};
        si.cb = sizeof si;
        win::PROCESS_INFORMATION pi{};
        EXPECT_TRUE(win::CreateProcessA(nullptr, text.data(), nullptr, nullptr, win::FALSE, 0, nullptr, directory, &si, &pi))
            << commandLine << ": " << win::lastProgramDiagnostic();
        EXPECT_EQ(win::WaitForSingleObject(pi.hProcess, 20000), win::WAIT_OBJECT_0);
        // Preset, so a failed GetExitCodeProcess does not look like a real exit code.
        win::DWORD code = 0xdeadbeef;
        EXPECT_TRUE(win::GetExitCodeProcess(pi.hProcess, &code));
        EXPECT_TRUE(win::CloseHandle(pi.hThread));
        EXPECT_TRUE(win::CloseHandle(pi.hProcess));
        return code;
    }

    std::string out() const { return out_.string(); }

private:
    std::filesystem::path out_;
};

TEST_F(ProgramsTest, ArgumentsReachTheHostProgramAsTheMapSays) {
    writeHostFile(driveHost('C') / "TEMP" / "Setup Files" / "VANTOR.REG", "REGEDIT4\r\n");
    // The host path the Windows path is expected to resolve to; the third row reaches it through
    // lower case and forward slashes.
    std::string host = (driveHost('C') / "TEMP" / "Setup Files" / "VANTOR.REG").string();
    struct Row {
        const char* templ;
        const char* arguments;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        // As given: quotes group, backslashes stay, "\"" is a quote.
        {"%*", "/S \"C:\\TEMP\\Setup Files\\vantor.reg\" a\\\\b \\\"q\\\"",
         {"/S", "C:\\TEMP\\Setup Files\\vantor.reg", "a\\\\b", "\"q\""}},
        // Windows paths become host paths where the map asks for it.
        {"%~*", "/S \"C:\\TEMP\\Setup Files\\vantor.reg\"", {"/S", host}},
        {"--file=%~2 --switch=%1", "/S \"c:/temp/setup files/VANTOR.REG\"", {"--file=" + host, "--switch=/S"}},
        // A path that does not resolve stays as it was given.
        {"%~1", "Q:\\NO\\DRIVE", {"Q:\\NO\\DRIVE"}},
        // Windows-1252 text reaches the host program as UTF-8.
        {"%*", "Caf\xE9 \"C:\\Caf\xE9\"", {"Caf\xC3\xA9", "C:\\Caf\xC3\xA9"}},
        // No field: the arguments follow the template's own.
        {"fixed", "x y", {"fixed", "x", "y"}},
    };
    for (const auto& row : rows) {
        mapProbe("REGEDIT", "record " + out() + " 7 " + row.templ);
        EXPECT_EQ(runAndWait("C:\\WINDOWS\\REGEDIT.EXE " + std::string(row.arguments)), 7u) << row.templ;
        EXPECT_EQ(outputLines(), row.expected) << row.templ;
    }
}

TEST_F(ProgramsTest, WinExecAndShellExecuteAnswerAsWindowsDoes) {
    mapProbe("REGEDIT", "record " + out() + " 0 %*");
    setProfile("Programs", ".TXT", std::string(SYSPROBE_PATH) + " record " + out() + " 0 %~1");
    writeHostFile(driveHost('C') / "README.TXT", "hello");
    writeHostFile(driveHost('C') / "README.DOC", "hello");

    // WinExec returns more than 31 on success, 2 when the program is not found and 3 when its
    // folder is missing.
    EXPECT_GT(win::WinExec("C:\\WINDOWS\\REGEDIT /S C:\\X.REG", 6), 31u);
    EXPECT_EQ(win::WinExec("C:\\WINDOWS\\NOTAPROGRAM.EXE", 1), 2u);
    EXPECT_EQ(win::WinExec("C:\\NOWHERE\\KILNPIPL.EXE @x", 1), 3u) << "the folder is missing";
    EXPECT_EQ(win::WinExec("", 1), 2u);
    writeHostFile(driveHost('C') / "SYSPROBE.EXE", "");
    // The file exists on the machine, but an empty map entry keeps the program from running.
    setProfile("Programs", "SYSPROBE", "");
    EXPECT_EQ(win::WinExec("C:\\SYSPROBE.EXE record x 0", 1), 2u) << "an empty entry takes the program away";

    // ShellExecuteA returns more than 32 on success. Files open through the extension's map entry:
    // .DOC has none, which gives SE_ERR_NOASSOC. A missing file gives SE_ERR_FNF and a missing
    // working folder SE_ERR_PNF.
    EXPECT_GT(win::ShellExecuteA(0, "open", "REGEDIT", "/S x", nullptr, 1), 32u);
    EXPECT_GT(win::ShellExecuteA(0, nullptr, "C:\\README.TXT", nullptr, "C:\\", 1), 32u);
    EXPECT_EQ(win::ShellExecuteA(0, "open", "C:\\README.DOC", nullptr, nullptr, 1), win::SE_ERR_NOASSOC);
    EXPECT_EQ(win::ShellExecuteA(0, "open", "C:\\MISSING.TXT", nullptr, nullptr, 1), win::SE_ERR_FNF);
    EXPECT_EQ(win::ShellExecuteA(0, "open", "REGEDIT", nullptr, "C:\\NO\\SUCH", 1), win::SE_ERR_PNF);
}

TEST_F(ProgramsTest, AnUnmappedProgramOnTheMachineRunsTheBuildsProgramOfItsName) {
    // sysprobe stands beside the test program, so "SYSPROBE.EXE" needs no map
    // entry, only its file on the machine.
    writeHostFile(driveHost('A') / "SYSPROBE.EXE", "");
    // The probe runs without a map entry and exits with the code it was given, 3.
    EXPECT_EQ(runAndWait("A:\\SYSPROBE.EXE record " + out() + " 3 one"), 3u);
    EXPECT_EQ(outputLines(), std::vector<std::string>{"one"});

    std::string text = "A:\\MISSING\\SYSPROBE.EXE record x 0";
    win::STARTUPINFOA si{};
    win::PROCESS_INFORMATION pi{};
    // A value CreateProcessA must leave as it is when the call fails.
    pi.hProcess = 0xdeadbeef;
    EXPECT_FALSE(win::CreateProcessA(nullptr, text.data(), nullptr, nullptr, win::FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(pi.hProcess, 0xdeadbeefu) << "nothing is filled in on failure";
}

TEST_F(ProgramsTest, ChildInheritsTheWindowsEnvironmentAndCurrentFolder) {
    // "env" makes the probe write one line for each named variable, then its working folder.
    mapProbe("PROBE", "env " + out() + " PATH windir UNSET");
    ASSERT_TRUE(win::SetEnvironmentVariableA("PATH", "C:\\WINDOWS;C:\\VANTOR"));
    // A null value removes the variable, so the child is expected to report it as missing.
    ASSERT_TRUE(win::SetEnvironmentVariableA("windir", nullptr));
    // The lower-case "c:\" is expected to resolve to drive C's host folder, which becomes the
    // child's working folder.
    EXPECT_EQ(runAndWait("PROBE", "c:\\"), 0u);
    auto lines = outputLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "PATH=C:\\WINDOWS;C:\\VANTOR");
    EXPECT_EQ(lines[1], "windir missing");
    EXPECT_EQ(lines[2], "UNSET missing");
    ASSERT_EQ(lines[3].rfind("cwd=", 0), 0u);
    EXPECT_TRUE(std::filesystem::equivalent(lines[3].substr(4), driveHost('C'))) << lines[3];
}

TEST_F(ProgramsTest, WaitTimesOutOnARunningProgramUntilItIsTerminated) {
    mapProbe("SLOW", "sleep 60000");
    std::string text = "SLOW";
    win::STARTUPINFOA si{};
    win::PROCESS_INFORMATION pi{};
    ASSERT_TRUE(win::CreateProcessA(nullptr, text.data(), nullptr, nullptr, win::FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_NE(pi.dwProcessId, win::GetCurrentProcessId());
    // The probe sleeps for 60 s, so a 50 ms wait times out, and the exit code reads STILL_ACTIVE.
    EXPECT_EQ(win::WaitForSingleObject(pi.hProcess, 50), win::WAIT_TIMEOUT);
    win::DWORD code = 0;
    EXPECT_TRUE(win::GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, win::STILL_ACTIVE);
    EXPECT_TRUE(win::TerminateProcess(pi.hProcess, 42));
    // The thread handle is signalled too once the process has been terminated.
    EXPECT_EQ(win::WaitForSingleObject(pi.hThread, 20000), win::WAIT_OBJECT_0);
    EXPECT_TRUE(win::GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 42u);
    win::CloseHandle(pi.hProcess);
    win::CloseHandle(pi.hThread);
    // After both handles are closed, the handle value no longer names an object, so the wait gives
    // WAIT_FAILED.
    EXPECT_EQ(win::WaitForSingleObject(pi.hProcess, 0), win::WAIT_FAILED);
}

}  // namespace
