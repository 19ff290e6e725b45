/*
 * Runs the machine tool: it matches the first word of the command line to a subcommand and calls
 * that subcommand's handler. Subcommands and added options sit in two lists, which static
 * Registration objects in other files fill before main runs. runMachineTool first pulls out the
 * --machine options and finds the command by name. It answers --help from the command's own text
 * plus the help lines of its options, and lets a registered option's handler replace the
 * command's. When the command asks for it, the machine is opened before the handler runs. Usage
 * errors return 2, and a machine that cannot be opened returns 1.
 */
#include "Command.h"

#include "win/Machine.h"
#include "win/errors.h"

#include <algorithm>
#include <map>
#include <ostream>

namespace machinetool {
namespace {

// The lists are function-local statics, so they are built on first use. A Registration in another
// file's static initializer therefore never pushes into a list that is not constructed yet.
std::vector<Command>& commandList() {
    static std::vector<Command> list;
    return list;
}
std::vector<CommandOption>& optionList() {
    static std::vector<CommandOption> list;
    return list;
}

const char* kOverview =
    "usage: machine [--machine DIR] COMMAND [ARGS...]\n"
    "\n"
    "Creates and inspects a simulated Windows machine: a folder holding the\n"
    "profile (machine.ini), the registry, the drives' folders and the queue of\n"
    "operations deferred to the next restart. The machine is the one given with\n"
    "--machine, else the one named by WIN_MACHINE, else the default machine in\n"
    "${XDG_DATA_HOME:-$HOME/.local/share}/win-machine (created on first use).\n"
    "\n"
    "Commands:\n";

void printOverview(std::ostream& out) {
    out << kOverview;
    // Sorts a copy, so the registered order that dispatch searches stays untouched.
    auto list = commandList();
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : list) {
        std::string name = c.name;
        // Pads names shorter than 10 characters to 10 and keeps longer ones whole. For example,
        // "set-drive" (9 characters) becomes "set-drive ".
        name.resize(std::max<std::size_t>(name.size(), 10), ' ');
        out << "  " << name << "  " << c.synopsis << "\n";
    }
    out << "\n\"machine COMMAND --help\" describes a command.\n";
}

void printCommandHelp(const Command& c, std::ostream& out) {
    out << c.help;
    // Appends one line for each option registered for this command, in registration order.
    for (const auto& o : optionList())
        if (o.command == c.name) out << o.help << "\n";
}

}  // namespace

Registration::Registration(Command command) { commandList().push_back(std::move(command)); }
Registration::Registration(CommandOption option) { optionList().push_back(std::move(option)); }

const std::vector<Command>& commands() { return commandList(); }
const std::vector<CommandOption>& commandOptions() { return optionList(); }

bool openMachine(Invocation& inv) {
    auto folder = win::Machine::resolveFolder(inv.machineOption);
    std::string error;
    if (!win::Machine::open(folder, &error)) {
        inv.err << "machine: cannot open the machine in " << folder.string() << ": " << error << "\n";
        return false;
    }
    return true;
}

// Known codes give "error N: text". Any other code gives "error N" alone.
std::string describeError(unsigned long code) {
    static const std::map<unsigned long, const char*> texts = {
        {win::ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
        {win::ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
        {win::ERROR_ACCESS_DENIED, "Access is denied."},
        {win::ERROR_INVALID_DRIVE, "The system cannot find the drive specified."},
        {win::ERROR_NOT_READY, "The device is not ready."},
        {win::ERROR_SHARING_VIOLATION, "The file is in use by another process."},
        {win::ERROR_BAD_NET_NAME, "The network name cannot be found."},
        {win::ERROR_FILE_EXISTS, "The file exists."},
        {win::ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
        {win::ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
        {win::ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
        {win::ERROR_BAD_PATHNAME, "The specified path is invalid."},
        {win::ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
        {win::ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
        {win::ERROR_DIRECTORY, "The directory name is invalid."},
    };
    auto it = texts.find(code);
    std::string text = "error " + std::to_string(code);
    if (it != texts.end()) text += ": " + std::string(it->second);
    return text;
}

int runMachineTool(int argc, char** argv, std::ostream& out, std::ostream& err) {
    std::optional<std::filesystem::path> machineOption;
    std::vector<std::string> args;
    // --machine is picked out wherever it appears, even after the command, and the last one given
    // wins. substr(10) drops the ten characters of "--machine=".
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--machine") {
            if (i + 1 >= argc) {
                err << "machine: --machine needs a folder\n";
                return 2;
            }
            machineOption = argv[++i];
        } else if (a.starts_with("--machine=")) {
            machineOption = a.substr(10);
        } else {
            args.push_back(std::move(a));
        }
    }
    // With no command, the overview still prints but the status is 2. An explicit request for help
    // returns 0.
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printOverview(out);
        return args.empty() ? 2 : 0;
    }
    // If two commands share a name, the first one registered is used.
    auto it = std::find_if(commandList().begin(), commandList().end(), [&](const auto& c) { return c.name == args[0]; });
    if (it == commandList().end()) {
        err << "machine: unknown command \"" << args[0] << "\"; \"machine --help\" lists them\n";
        return 2;
    }
    const Command& command = *it;
    Invocation inv{std::vector<std::string>(args.begin() + 1, args.end()), machineOption, out, err};
    // --help anywhere after the command answers before the machine is opened, so asking for help
    // never opens or creates a machine.
    for (const auto& a : inv.args)
        if (a == "--help" || a == "-h") {
            printCommandHelp(command, out);
            return 0;
        }
    Handler handler = command.run;
    // When several of the command's options appear, the handler of the last one registered wins.
    for (const auto& o : optionList())
        if (o.command == command.name && std::find(inv.args.begin(), inv.args.end(), o.option) != inv.args.end())
            handler = o.run;
    // Commands registered with opensMachine false, such as create, run without an open machine.
    if (command.opensMachine && !openMachine(inv)) return 1;
    return handler(inv);
}

}  // namespace machinetool
