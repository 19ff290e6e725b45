#pragma once
// Running a program from a test the way a person would from a shell, and
// reading what it printed.

#include <string>

namespace testsupport {

struct CommandResult {
    int status = -1;      // exit status; -1 when it did not exit normally
    std::string output;   // standard output (add "2>&1" to the command for both)
};

// Runs command through /bin/sh.
CommandResult runCommand(const std::string& command);

// s in single quotes for the shell, whatever it holds.
std::string shellQuote(const std::string& s);

}  // namespace testsupport
