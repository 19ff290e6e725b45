// The cdspindrel program itself, run headless on a fresh machine per test with
// the real engine and the machine's simulated drive.

#include "Commands.h"
#include "HostFiles.h"
#include "MachineFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testsupport::shellQuote;

struct Result {
    // Stays -1 when the program did not exit normally, for example when it was killed by a signal.
    int status = -1;
    std::string out;
    std::string err;
};

class HeadlessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* binary = std::getenv("SUITE_BINARY_DIR");
        // Without SUITE_BINARY_DIR the program is looked for under the current directory.
        program_ = fs::path(binary ? binary : ".") / "bin" / "cdspindrel";
        machine_ = temp_.path() / "machine";
        // Creating the machine: the program opens (and makes) it before anything else.
        ASSERT_EQ(run({"--help"}).status, 0);
        ASSERT_TRUE(fs::exists(machine_ / "machine.ini"));
    }

    Result run(const std::vector<std::string>& args)
    {
        // Each argument is quoted separately, so commas, spaces, pipes and backslashes reach the
        // program unchanged.
        std::string command = shellQuote(program_.string()) + " --machine " + shellQuote(machine_.string());
        for (const auto& a : args)
            command += " " + shellQuote(a);
        const fs::path out = temp_.path() / "stdout";
        const fs::path err = temp_.path() / "stderr";
        // Output goes to files that each run overwrites, so a Result holds only its own run's
        // output.
        command += " >" + shellQuote(out.string()) + " 2>" + shellQuote(err.string());
        Result r;
        const int raw = std::system(command.c_str());
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = testsupport::readHostFile(out);
        r.err = testsupport::readHostFile(err);
        return r;
    }

    void appendProfile(const std::string& text)
    {
        // Appends to the end of machine.ini, so a new section follows the existing ones.
        std::ofstream(machine_ / "machine.ini", std::ios::app) << text;
    }
    void replaceInProfile(const std::string& from, const std::string& to)
    {
        // Replaces only the first occurrence. A missing text fails the test and returns before the
        // file is rewritten.
        std::string ini = testsupport::readHostFile(machine_ / "machine.ini");
        const auto at = ini.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        ini.replace(at, from.size(), to);
        std::ofstream(machine_ / "machine.ini", std::ios::trunc) << ini;
    }

    testsupport::TempFolder temp_;
    fs::path program_;
    fs::path machine_;
};

TEST_F(HeadlessTest, OnePassOfEveryTestWritesLogPrintoutDetailsAndScreenshots)
{
    const fs::path pdf = temp_.path() / "out" / "results.pdf";
    const fs::path shots = temp_.path() / "shots";
    const Result r = run({"--headless", "--tests", "16k,2k,random,full,burst,4x,8x,12x,auto", "--log", "C:\\RUN.EXP",
                          "--print", pdf.string(), "--details", "--screenshots", shots.string(), "--tester",
                          "Sim drive|IDE, PCI|Test \"PC\""});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Testing 16k sequential reads at 644mb."), std::string::npos) << "progress on stderr";
    EXPECT_EQ(r.out.rfind("               CD Spindrel 98 version 2.00 Test Details\n \nTEST PARAMETERS\n", 0), 0u)
        << r.out.substr(0, 200);
    EXPECT_NE(r.out.find("1 PASS TEST RESULT AVERAGES"), std::string::npos);

    // The program's C: drive maps to the machine's drives/c folder.
    const std::string log = testsupport::readHostFile(machine_ / "drives" / "c" / "RUN.EXP");
    EXPECT_EQ(log.rfind("CD Spindrel 98 version 2.00 Test Details\r\n\"CD-ROM drive\",\"Sim drive\"\r\n"
                        "\"CD-ROM controller\",\"IDE, PCI\"\r\n\"Computer Type\",\"Test \"PC\"\"\r\n",
                        0),
              0u)
        << log.substr(0, 300);
    EXPECT_NE(log.find("\"16k read\",\""), std::string::npos);

    ASSERT_TRUE(fs::exists(pdf));
    // The "-" argument makes pdftotext write the text to standard output.
    const std::string text = testsupport::runCommand("pdftotext " + shellQuote(pdf.string()) + " -").output;
    EXPECT_NE(text.find("CD-ROM drive: Sim drive"), std::string::npos);
    for (const char* png : {"main.png", "results-running.png", "results.png", "details.png"})
        EXPECT_TRUE(fs::exists(shots / png)) << png;
}

TEST_F(HeadlessTest, RefusalsAndDiscMessagesGoToStandardErrorWithAFailingExit)
{
    struct Case {
        const char* what;
        std::string profile;  // text appended to machine.ini before the run
        bool noDisc;
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {"passes", "", false, {"--headless", "--passes", "0"}, "Invalid setting for test passes (must be 1-99)"},
        {"passes too long", "", false, {"--headless", "--passes", "100"}, "Invalid setting for test passes (must be 1-99)"},
        {"cpu without 16k", "", false, {"--headless", "--tests", "8x"}, "16k read must be enabled to test any CPU speed."},
        {"user speed", "", false, {"--headless", "--tests", "16k,user=13"}, "Invalid setting for user CPU test (must be 14-80X)"},
        {"log folder", "", false, {"--headless", "--log", "C:\\NO\\SUCH\\LOG.TXT"}, "Error opening log file."},
        {"no disc", "", true, {"--headless"}, "Insert CD Spindrel disc in drive before running test."},
        {"two discs", "\n[Drive E]\ntype=cdrom\ndevice=sim:24x-cav\ndisc=test\n", false, {"--headless"},
         "Please insert only ONE CD Spindrel disc in CD-ROM drive(s) for test."},
    };
    const std::string ini = testsupport::readHostFile(machine_ / "machine.ini");
    for (const Case& c : cases) {
        // The original profile is restored before each case, so edits from one case never leak
        // into the next.
        std::ofstream(machine_ / "machine.ini", std::ios::trunc) << ini;
        appendProfile(c.profile);
        // The simulated drive stays, but without the disc.
        if (c.noDisc)
            replaceInProfile("disc=test", "disc=none");
        const Result r = run(c.args);
        // Refusals exit with 1 and print only to standard error; standard output must stay empty.
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_NE(r.err.find(std::string(c.message) + "\n"), std::string::npos) << c.what << ": " << r.err;
        EXPECT_TRUE(r.out.empty()) << c.what;
    }
}

TEST_F(HeadlessTest, AReadErrorEndsTheProgramWithItsMessageAndNoLog)
{
    // Disc blocks from 200,000 on fail: the spin-up's first positioned read
    // lands there, whatever the test file's first block.
    replaceInProfile("disc=test", "disc=test\nerrorBlocks=200000-400000");
    const Result r = run({"--headless", "--log", "C:\\ERR.TXT"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Error reading from CD-ROM.\n"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    const fs::path log = machine_ / "drives" / "c" / "ERR.TXT";
    ASSERT_TRUE(fs::exists(log)) << "Run Test created the log before the run";
    // The log file exists but is empty, so nothing was written after the failure.
    EXPECT_EQ(fs::file_size(log), 0u) << "no results survive";
}

TEST_F(HeadlessTest, ARunOnAHostFolderDriveNamesTheHostClockSource)
{
    // D: keeps its drive but loses its disc; E: is a CD-ROM drive backed by a
    // host folder holding a (short) test file, as a real disc would.
    replaceInProfile("disc=test", "disc=none");
    appendProfile("\n[Drive E]\ntype=cdrom\nhost=drives/e\n");
    const fs::path folder = machine_ / "drives" / "e" / "BENCHMARKS" / "CDSPINDREL";
    fs::create_directories(folder);
    // A 1 MiB file of 'x' stands as the test file on the host-folder drive.
    std::ofstream(folder / "CDDEMO.DAT", std::ios::binary) << std::string(1 << 20, 'x');

    const Result onHost = run({"--headless", "--tests", "random"});
    ASSERT_EQ(onHost.status, 0) << onHost.err;
    EXPECT_NE(onHost.err.find("host clock source: "), std::string::npos) << onHost.err;

    // The simulated drive's run is timed by the machine's own clock: no note.
    replaceInProfile("disc=none", "disc=test");
    fs::remove_all(machine_ / "drives" / "e");
    const Result simulated = run({"--headless", "--tests", "random"});
    ASSERT_EQ(simulated.status, 0) << simulated.err;
    EXPECT_EQ(simulated.err.find("host clock source"), std::string::npos) << simulated.err;
}

TEST_F(HeadlessTest, WrongCommandLinesAreRefusedWithTheUsage)
{
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--headless", "--tests", "16k,fast"},
                                                 std::vector<std::string>{"--passes", "2"},
                                                 std::vector<std::string>{"--headless", "--log"}}) {
        const Result r = run(args);
        // Command-line mistakes exit with 2 and print the usage, unlike refusals, which exit with
        // 1. The last argument labels the failing case.
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("Usage: cdspindrel"), std::string::npos) << args.back();
    }
}

}  // namespace
