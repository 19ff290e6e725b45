// machine restart

#include "Command.h"

#include "win/DeferredRemoval.h"

#include <ostream>

namespace machinetool {
namespace {

// Runs the restart subcommand, which takes no arguments and exits with 2 when given one. It calls
// win::RestartMachine and prints one line per returned step, either "done" or "failed" with the
// step's described error. It ends with the number of steps and of failures. Failed steps are only
// reported: the exit code stays 0.
int restart(Invocation& inv) {
    if (!inv.args.empty()) {
        inv.err << "machine restart: unexpected argument \"" << inv.args[0] << "\"\n";
        return 2;
    }
    auto steps = win::RestartMachine();
    int failed = 0;
    for (const auto& s : steps) {
        inv.out << (s.done ? "done    " : "failed  ") << s.operation;
        if (!s.done) {
            inv.out << "  (" << describeError(s.error) << ")";
            ++failed;
        }
        inv.out << "\n";
    }
    inv.out << "Restarted: " << steps.size() << " deferred operation(s), " << failed << " failed\n";
    return 0;
}

const Registration registration(Command{
    "restart",
    "carry out the operations deferred to the next restart",
    "usage: machine restart\n"
    "\n"
    "Restarts the machine: every file marked in use is released, then the\n"
    "operations queued in the pending file (deletions, folder removals, moves)\n"
    "are carried out in the order they were queued. Failed operations are\n"
    "reported and dropped, as a real restart drops them.\n",
    restart,
});

}  // namespace
}  // namespace machinetool
