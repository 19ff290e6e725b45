// machine drives --expected [--json]: what a perfect run of the benchmark
// measures on every simulated drive of the machine, as the drive model states
// it. Speeds in KB/s, access times in milliseconds, processor shares in percent.

#include "Command.h"

#include "sim/OpticalDrive.h"
#include "win/Drive.h"
#include "win/Machine.h"

#include <cstdio>
#include <ostream>
#include <span>
#include <string>

namespace machinetool {
namespace {

// Formats v with a fixed number of decimals.
std::string num(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Joins the values with the separator. An empty span gives an empty string.
std::string list(std::span<const double> values, int decimals, const char* separator) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += separator;
        out += num(values[i], decimals);
    }
    return out;
}

// Text form: speeds with no decimals, times and processor shares with two.
void printText(std::ostream& out, char letter, const win::Drive& d, const sim::ExpectedFigures& f) {
    out << letter << ":  simulated " << d.optical()->model().name << "\n"
        << "    read16k        " << list(f.read16k, 0, " ") << " KB/s\n"
        << "    read2k         " << list(f.read2k, 0, " ") << " KB/s\n"
        << "    randomAccessMs " << num(f.randomAccessMs, 2) << "\n"
        << "    fullStrokeMs   " << num(f.fullStrokeMs, 2) << "\n"
        << "    burst2k/8k/16k " << num(f.burst2k, 0) << " " << num(f.burst8k, 0) << " " << num(f.burst16k, 0)
        << " KB/s\n"
        << "    cpu4x/8x/12x   " << num(f.cpu4x, 2) << " " << num(f.cpu8x, 2) << " " << num(f.cpu12x, 2) << " %\n";
}

// first decides whether a ",\n" comes before the entry, which keeps the JSON free of a leading
// comma. Numbers carry three or four decimals.
void printJson(std::ostream& out, char letter, const sim::ExpectedFigures& f, bool first) {
    out << (first ? "" : ",\n") << "  \"" << letter << ":\": {\n"
        << "    \"read16k\": [" << list(f.read16k, 3, ", ") << "],\n"
        << "    \"read2k\": [" << list(f.read2k, 3, ", ") << "],\n"
        << "    \"randomAccessMs\": " << num(f.randomAccessMs, 4) << ",\n"
        << "    \"fullStrokeMs\": " << num(f.fullStrokeMs, 4) << ",\n"
        << "    \"burst2k\": " << num(f.burst2k, 3) << ",\n"
        << "    \"burst8k\": " << num(f.burst8k, 3) << ",\n"
        << "    \"burst16k\": " << num(f.burst16k, 3) << ",\n"
        << "    \"cpu4x\": " << num(f.cpu4x, 4) << ",\n"
        << "    \"cpu8x\": " << num(f.cpu8x, 4) << ",\n"
        << "    \"cpu12x\": " << num(f.cpu12x, 4) << "\n"
        << "  }";
}

// The dispatcher passes every argument on, so "--expected" itself is skipped here. Anything other
// than it and --json gives status 2.
int expected(Invocation& inv) {
    bool json = false;
    for (const auto& a : inv.args) {
        if (a == "--expected") continue;
        if (a == "--json") {
            json = true;
            continue;
        }
        inv.err << "machine drives --expected: unexpected argument \"" << a << "\"\n";
        return 2;
    }
    auto& m = win::Machine::current();
    if (json) inv.out << "{\n";
    bool first = true;
    for (char c = 'A'; c <= 'Z'; ++c) {
        win::Drive* d = m.drive(c);
        // Drives that are not optical have no figures and are skipped.
        if (!d || !d->isOptical()) continue;
        const sim::ExpectedFigures f = d->optical()->expected();
        if (json)
            printJson(inv.out, c, f, first);
        else
            printText(inv.out, c, *d, f);
        first = false;
    }
    // With no optical drive, JSON mode prints "{\n}\n". Otherwise it closes the last entry's line
    // and then the object. Text mode adds nothing, so a machine without optical drives prints
    // nothing and still returns 0.
    inv.out << (json ? (first ? "}\n" : "\n}\n") : "");
    return 0;
}

// Attaches to "drives": when "--expected" is among the arguments, the dispatcher runs expected in
// place of the drive list.
const Registration registration(CommandOption{
    "drives",
    "--expected",
    "  --expected [--json]  what a perfect benchmark measures on each simulated drive",
    expected,
});

}  // namespace
}  // namespace machinetool
