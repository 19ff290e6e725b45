#pragma once
// The command line of the registry editor, parsed apart from running it so
// that the rules can be tested without a machine.

#include <string>
#include <vector>

namespace regedit {

struct Command {
    enum class Action { Import, Export, Help };
    Action action = Action::Import;
    bool silent = false;
    std::vector<std::string> files;  // import: one or more; export: exactly one
    std::string key;                 // export: empty for the whole registry
};

// Switches may be written "/S" or "-S" in any case. Returns false with a
// message for a command line that makes no sense.
bool parseCommand(const std::vector<std::string>& args, Command* out, std::string* error);

// The text of --help.
std::string usageText();

}  // namespace regedit
