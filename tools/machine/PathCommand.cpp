// machine path WINPATH

#include "Command.h"

#include "win/Machine.h"
#include "win/PathResolver.h"

#include <ostream>

namespace machinetool {
namespace {

using win::DWORD;
using win::LONG;

// Runs the path subcommand. It requires exactly one argument and exits with 2 otherwise. It
// resolves that argument against the current machine with win::resolvePath. If resolution fails,
// it prints the described Windows error and exits with 1. Otherwise it prints the drive and the
// place on the disc when the path is on a simulated disc, or the host path otherwise. It then adds
// a note when the target does not exist or is a folder.
int path(Invocation& inv) {
    if (inv.args.size() != 1) {
        inv.err << "machine path: give one Windows path\n";
        return 2;
    }
    DWORD error = 0;
    auto r = win::resolvePath(win::Machine::current(), inv.args[0], &error);
    if (!r) {
        inv.err << inv.args[0] << ": " << describeError(error) << "\n";
        return 1;
    }
    if (r->onDisc()) {
        inv.out << "disc in drive " << r->path.drive << ": " << r->discPath();
    } else {
        inv.out << r->host.string();
    }
    // The existence check comes first, so a missing path never gets the "(folder)" note.
    if (!r->exists) inv.out << " (does not exist)";
    else if (r->isDirectory) inv.out << " (folder)";
    inv.out << "\n";
    return 0;
}

const Registration registration(Command{
    "path",
    "show the host file a Windows path resolves to",
    "usage: machine path WINPATH\n"
    "\n"
    "Resolves a Windows path as the machine's programs would (current folders,\n"
    "case, short names, network connections) and prints the host file, or the\n"
    "place on the disc of a simulated drive, or the Windows error.\n",
    path,
});

}  // namespace
}  // namespace machinetool
