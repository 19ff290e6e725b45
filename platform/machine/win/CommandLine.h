#pragma once
// Windows command lines: one text that the started program splits itself.
// The program's name is split off as CreateProcessA does, the arguments as
// the C run-time of Windows programs does (quotes group, backslashes escape
// a quote only when they precede one).

#include <string>
#include <string_view>
#include <vector>

namespace win {

struct SplitCommand {
    std::string program;  // without quotes
    std::string rest;     // the text after the program's name, leading blanks removed
};

SplitCommand splitProgram(std::string_view commandLine);
std::vector<std::string> splitArguments(std::string_view arguments);

}  // namespace win
