#pragma once
// The subcommands of the machine tool. Each one registers itself from its
// own file with a static Registration; other files may add options to an
// existing subcommand the same way (for example "drives --expected").

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace machinetool {

struct Invocation {
    std::vector<std::string> args;  // the arguments after the subcommand
    std::optional<std::filesystem::path> machineOption;  // --machine DIR
    std::ostream& out;
    std::ostream& err;
};

using Handler = std::function<int(Invocation&)>;

struct Command {
    std::string name;
    std::string synopsis;  // one line for the overview
    std::string help;      // the full text of "machine NAME --help"
    Handler run;
    bool opensMachine = true;  // the dispatcher opens the machine first
};

// An option added to a subcommand from elsewhere: when the option is among
// the arguments, its handler runs instead of the subcommand's own.
struct CommandOption {
    std::string command;
    std::string option;  // "--expected"
    std::string help;    // one line added to the subcommand's help
    Handler run;
};

struct Registration {
    explicit Registration(Command command);
    explicit Registration(CommandOption option);
};

const std::vector<Command>& commands();
const std::vector<CommandOption>& commandOptions();

// Opens the machine the invocation names; prints the reason and answers
// false when it cannot.
bool openMachine(Invocation& inv);

// "The system cannot find the file specified." and so on, for the errors a
// path or file call can give; the number alone for others.
std::string describeError(unsigned long code);

int runMachineTool(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace machinetool
