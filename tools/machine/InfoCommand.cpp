// machine info

#include "Command.h"

#include "win/DeferredOps.h"
#include "win/Machine.h"

#include <ostream>

namespace machinetool {
namespace {

// Any argument gives status 2.
int info(Invocation& inv) {
    if (!inv.args.empty()) {
        inv.err << "machine info: unexpected argument \"" << inv.args[0] << "\"\n";
        return 2;
    }
    auto& m = win::Machine::current();
    const auto& p = m.profile();
    // Pads each label to 20 columns so the values line up.
    auto line = [&](const char* label, const std::string& value) {
        std::string l = label;
        l.resize(20, ' ');
        inv.out << l << value << "\n";
    };
    line("Machine", m.folder().string());
    line("Profile", p.profileName());
    line("Version", std::to_string(p.majorVersion()) + "." + std::to_string(p.minorVersion()) + " build " +
                        std::to_string(p.buildNumber()));
    // Every platform other than NT prints as "Windows 95", including the win98 profile.
    line("Platform", p.platform() == win::PlatformKind::NT ? "Windows NT" : "Windows 95");
    // The quotes make an empty service pack visible as "".
    line("Service pack", "\"" + p.csdVersion() + "\"");
    line("Counter frequency", std::to_string(p.counterFrequency()) + " Hz");
    line("Clock", p.virtualClock() ? "virtual" : "real");
    line("Owner", p.owner());
    line("Organization", p.organization());
    line("Windows folder", p.windowsDir());
    line("System folder", p.systemDir());
    line("Program files", p.programFilesDir());
    line("Temporary folder", p.tempDir());
    line("Time format", p.longTimeFormat());
    line("Date format", p.shortDateFormat());
    // Counts the deferred operations that "machine restart" would carry out.
    line("Pending at restart", std::to_string(m.deferred().pending().size()) + " operation(s)");
    return 0;
}

const Registration registration(Command{
    "info",
    "show the machine's profile",
    "usage: machine info\n"
    "\n"
    "Shows the machine's folder, Windows version and platform, counter and\n"
    "clock, owner, well-known folders, formats and the operations waiting for\n"
    "the next restart.\n",
    info,
});

}  // namespace
}  // namespace machinetool
