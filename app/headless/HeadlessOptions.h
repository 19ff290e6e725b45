#pragma once
// The command line of cdspindrel. Without --headless only NET has a meaning
// (and --machine, taken by the platform); with it, the options below stand in
// for the main window's controls and the buttons a person would press.

#include <optional>
#include <string>
#include <vector>

namespace spindrel {

struct HeadlessOptions {
    bool headless = false;
    bool help = false;
    std::optional<std::vector<std::string>> tests;  // names as in --tests
    std::optional<std::string> userSpeed;           // from user=N
    std::optional<std::string> passes;
    std::optional<std::string> log;
    std::optional<std::string> print;               // host path of the PDF
    bool details = false;
    std::optional<std::string> tester;              // "drive|controller|computer"
    std::optional<std::string> screenshots;         // host folder
    std::vector<std::string> params;                // what the engine sees (NET)
    std::string error;                              // set when the line is wrong

    static HeadlessOptions parse(const std::vector<std::string>& args);
    static const char* usage();
};

}  // namespace spindrel
