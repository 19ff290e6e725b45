// machine create [--profile P] [DIR]

#include "Command.h"

#include "win/Machine.h"
#include "win/Profile.h"

#include <ostream>

namespace machinetool {
namespace {

// Accepts --profile P, --profile=P and one positional DIR. A second positional, a trailing
// "--profile" with no value, or any other dash word gives status 2.
int create(Invocation& inv) {
    std::optional<std::string> profile;
    std::optional<std::filesystem::path> dir;
    for (std::size_t i = 0; i < inv.args.size(); ++i) {
        const auto& a = inv.args[i];
        if (a == "--profile" && i + 1 < inv.args.size()) {
            profile = inv.args[++i];
        } else if (a.starts_with("--profile=")) {
            profile = a.substr(10);
        } else if (!a.starts_with("-") && !dir) {
            dir = a;
        } else {
            inv.err << "machine create: unexpected argument \"" << a << "\"\n";
            return 2;
        }
    }
    // The DIR argument takes precedence over the --machine option.
    auto folder = win::Machine::resolveFolder(dir ? dir : inv.machineOption);
    std::error_code ec;
    // With the error_code overload, a failure to check counts as "not there", so the code goes on
    // to create the machine.
    if (std::filesystem::exists(folder / "machine.ini", ec)) {
        // Creating the machine that is already there is no error, so that a
        // script may always start with "machine create"; asking for another
        // profile than it has is one.
        win::Profile existing;
        std::string error;
        if (!existing.load(folder / "machine.ini", &error)) {
            inv.err << "machine create: " << error << "\n";
            return 1;
        }
        // Without --profile, an existing machine of any profile is accepted.
        if (profile && *profile != existing.profileName()) {
            inv.err << "machine create: " << folder.string() << " already holds a " << existing.profileName()
                    << " machine\n";
            return 1;
        }
        inv.out << "A " << existing.profileName() << " machine already exists in " << folder.string() << "\n";
        return 0;
    }
    std::string error;
    // With no --profile given, the machine is created as win98.
    if (!win::Machine::create(folder, profile.value_or("win98"), &error)) {
        inv.err << "machine create: " << error << "\n";
        return 1;
    }
    inv.out << "Created a " << profile.value_or("win98") << " machine in " << folder.string() << "\n";
    return 0;
}

const Registration registration(Command{
    "create",
    "create a machine folder",
    "usage: machine create [--profile win98|win95|nt4] [DIR]\n"
    "\n"
    "Creates a machine in DIR (else the --machine folder, WIN_MACHINE or the\n"
    "default): machine.ini, a seeded registry and the drives' folders. The\n"
    "profiles: win98 (Windows 98, 4.10 build 1998, the default), win95 (4.0\n"
    "build 950 with CD read-ahead), nt4 (Windows NT 4.0 build 1381). An existing\n"
    "machine of the same profile is left as it is.\n",
    create,
    false,
});

}  // namespace
}  // namespace machinetool
