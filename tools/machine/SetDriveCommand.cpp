// machine set-drive X: KEY=VALUE... | --remove

#include "Command.h"

#include "win/Codepage.h"
#include "win/Machine.h"

#include <ostream>

namespace machinetool {
namespace {

// Runs the set-drive subcommand, which edits the [Drive X] section of the current machine's
// profile. The first argument must be a letter, optionally followed by a colon. Each later
// argument is either --remove or KEY=VALUE and is applied in order; an empty VALUE removes the
// key. After all edits, the drives are rebuilt from the profile. If that fails, the saved copy is
// restored, the drives are rebuilt again and the command exits with 1. Only after a successful
// rebuild is the profile written out with saveProfile.
int setDrive(Invocation& inv) {
    if (inv.args.empty() || inv.args[0].size() < 1 || inv.args[0].size() > 2 ||
        (inv.args[0].size() == 2 && inv.args[0][1] != ':')) {
        inv.err << "machine set-drive: the first argument is a drive letter such as D:\n";
        return 2;
    }
    // The letter is upper-cased first, so "d", "d:" and "D:" all name section "Drive D".
    char letter = win::ansiUpper(inv.args[0][0]);
    if (letter < 'A' || letter > 'Z') {
        inv.err << "machine set-drive: \"" << inv.args[0] << "\" is not a drive letter\n";
        return 2;
    }
    auto& m = win::Machine::current();
    const std::string section = std::string("Drive ") + letter;
    // This copy is taken before any edit so the whole command can be undone if the drives cannot
    // be built.
    const win::Profile before = m.profile();
    for (std::size_t i = 1; i < inv.args.size(); ++i) {
        const auto& a = inv.args[i];
        // --remove acts at its place in the argument order, so keys set before it are removed with
        // the section.
        if (a == "--remove") {
            m.profile().removeSection(section);
            continue;
        }
        auto eq = a.find('=');
        // An argument without "=" or with an empty key, such as "=5", is a usage error.
        if (eq == std::string::npos || eq == 0) {
            inv.err << "machine set-drive: expected KEY=VALUE, got \"" << a << "\"\n";
            return 2;
        }
        std::string key = a.substr(0, eq), value = a.substr(eq + 1);
        if (value.empty()) m.profile().remove(section, key);
        else m.profile().set(section, key, value);
    }
    // The change is kept only when the drive can be built from it.
    std::string error;
    if (!m.reloadDrives(&error)) {
        // The profile is restored and the drives rebuilt from it; the error from this second
        // rebuild is not collected.
        m.profile() = before;
        m.reloadDrives(nullptr);
        inv.err << "machine set-drive: " << error << "\n";
        return 1;
    }
    // The profile is saved only after a successful rebuild.
    if (!m.saveProfile(&error)) {
        inv.err << "machine set-drive: " << error << "\n";
        return 1;
    }
    inv.out << "Drive " << letter << ": updated\n";
    return 0;
}

const Registration registration(Command{
    "set-drive",
    "change a drive letter's settings",
    "usage: machine set-drive X: KEY=VALUE... [--remove]\n"
    "\n"
    "Changes the [Drive X] section of machine.ini; an empty VALUE removes the\n"
    "key, --remove the whole drive. Keys: type (removable, fixed, remote, cdrom,\n"
    "ramdisk, none), host (a folder, relative to the machine folder or absolute),\n"
    "unc (a [Network] connection for a remote drive), label, serial (XXXX-XXXX),\n"
    "fs, maxNameLength, bytesPerSector, sectorsPerCluster, totalBytes, freeBytes,\n"
    "readOnly (0/1); for a simulated CD-ROM drive device (sim:PRESET), disc\n"
    "(test or none), discHost (a folder placed on the disc) and the drive\n"
    "model's parameters. Examples:\n"
    "  machine set-drive D: disc=none\n"
    "  machine set-drive C: freeBytes=26214400\n"
    "  machine set-drive E: type=removable host=drives/e totalBytes=104857600\n",
    setDrive,
});

}  // namespace
}  // namespace machinetool
