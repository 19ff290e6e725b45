// machine drives

#include "Command.h"

#include "win/Drive.h"
#include "win/Machine.h"
#include "win/Volumes.h"

#include "sim/OpticalDrive.h"

#include <cstdio>
#include <ostream>

namespace machinetool {
namespace {

// Divides by 1024 * 1024 and keeps one decimal, so 104857600 bytes prints as "100.0 MB".
std::string megabytes(std::uint64_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return buf;
}

int drives(Invocation& inv) {
    // The first argument of any kind gives status 2.
    for (const auto& a : inv.args) {
        inv.err << "machine drives: unexpected argument \"" << a << "\"\n";
        return 2;
    }
    auto& m = win::Machine::current();
    // Lists each letter from A to Z that has a drive. Letters without one are skipped.
    for (char c = 'A'; c <= 'Z'; ++c) {
        win::Drive* d = m.drive(c);
        if (!d) continue;
        std::string type = win::Drive::typeName(d->type());
        // Pads or cuts the type name to exactly 10 columns so the next column lines up.
        type.resize(10, ' ');
        inv.out << c << ":  " << type;
        if (d->isOptical()) {
            inv.out << "simulated " << d->optical()->model().name;
        } else if (!d->host().empty()) {
            inv.out << d->host().string();
        }
        inv.out << "\n";
        // A drive with a reason for not being ready, or an optical drive without a disc, gets a
        // single "not ready" line with no details. Its reason reads "no disc" when none is set.
        if (!d->notReadyReason().empty() || (d->isOptical() && !d->disc())) {
            inv.out << "    not ready: " << (d->notReadyReason().empty() ? "no disc" : d->notReadyReason()) << "\n";
            continue;
        }
        char serial[16];
        // Prints the high and low 16 bits of the serial as four hex digits each, so 0x12345678
        // prints as "1234-5678".
        std::snprintf(serial, sizeof serial, "%04X-%04X", d->serial() >> 16, d->serial() & 0xFFFF);
        inv.out << "    label \"" << d->label() << "\", serial " << serial << ", " << d->fileSystem() << ", names up to "
                << d->maxNameLength() << "\n";
        inv.out << "    " << megabytes(d->freeBytes()) << " free of " << megabytes(d->totalBytes()) << ", "
                << d->bytesPerSector() << " bytes per sector, " << d->sectorsPerCluster() << " per cluster"
                << (d->readOnly() ? ", read-only" : "") << "\n";
    }
    return 0;
}

const Registration registration(Command{
    "drives",
    "list the drive letters",
    "usage: machine drives\n"
    "\n"
    "Lists each drive letter with its type, what backs it (a host folder or a\n"
    "simulated drive), volume label, serial number, file system and space.\n",
    drives,
});

}  // namespace
}  // namespace machinetool
