/*
 * Turns the argument list into HeadlessOptions in one pass. Flags are set directly, valued options
 * take the next argument, and --tests is split on commas and checked against the known names. Any
 * other word not starting with "--" is kept in params for the engine. The first error stops the
 * scan, and a last check refuses run options given without --headless. Values stay as text; their
 * ranges are checked later, by the run.
 */
#include "headless/HeadlessOptions.h"

namespace spindrel {

namespace {

// The names --tests accepts; "user" also stands for the user=N form once its number is split off.
const char* const kTestNames[] = {"16k", "2k", "random", "full", "burst", "4x", "8x", "12x", "auto", "user"};

// Every separator ends a part, and the text after the last one is a part too, so "a,,b" gives "a",
// "", "b" and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == separator) {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

}  // namespace

const char* HeadlessOptions::usage()
{
    return "Usage: cdspindrel [NET]\n"
           "       cdspindrel --headless [options] [NET]\n"
           "\n"
           "Measures a CD-ROM drive with the CD Spindrel test disc. Without --headless the\n"
           "main window opens. With it the same run happens without a display:\n"
           "  --tests LIST        16k,2k,random,full,burst,4x,8x,12x,auto,user=N\n"
           "                      (default: the main window's initial choices)\n"
           "  --passes N          test passes, 1 to 99 (default 1)\n"
           "  --log FILE          log file (a Windows path on the machine; .EXP in the\n"
           "                      name gives the comma-delimited form)\n"
           "  --print FILE.pdf    press Print after the run; the printout goes to FILE.pdf\n"
           "  --details           press Details and write the list to standard output\n"
           "  --tester \"A|B|C\"    drive, controller and computer for the log and printout\n"
           "  --screenshots DIR   PNGs of the main, results and details windows\n"
           "  --machine DIR       the machine to run on (else WIN_MACHINE, else the default)\n"
           "  NET                 search network drives for the test disc too\n"
           "  --help              this text\n"
           "Progress goes to standard error; refusals and errors too, with a non-zero exit.\n";
}

HeadlessOptions HeadlessOptions::parse(const std::vector<std::string>& args)
{
    HeadlessOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value it takes, so the loop does not read that value as an option. With
        // no argument left it records the error instead and leaves the value unset.
        auto value = [&](std::optional<std::string>& into) {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return;
            }
            into = args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--details") {
            o.details = true;
        } else if (a == "--passes") {
            value(o.passes);
        } else if (a == "--log") {
            value(o.log);
        } else if (a == "--print") {
            value(o.print);
        } else if (a == "--tester") {
            value(o.tester);
        } else if (a == "--screenshots") {
            value(o.screenshots);
        } else if (a == "--tests") {
            std::optional<std::string> list;
            value(list);
            // The missing value has already set the error, so the test list is skipped.
            if (!list)
                break;
            o.tests.emplace();
            for (const std::string& name : split(*list, ',')) {
                std::string key = name;
                // "user=20" is stored as the name "user" with userSpeed "20"; the number is not
                // checked here.
                if (name.rfind("user=", 0) == 0) {
                    key = "user";
                    o.userSpeed = name.substr(5);
                }
                bool known = false;
                for (const char* t : kTestNames)
                    known = known || key == t;
                // An empty name left by a stray comma is not known either, so "16k,,2k" is refused
                // as unknown test "".
                if (!known) {
                    o.error = "unknown test \"" + name + "\"";
                    // Only the inner loop ends here; the error check below ends the outer one.
                    break;
                }
                o.tests->push_back(key);
            }
        } else if (a.rfind("--", 0) == 0) {
            o.error = "unknown option " + a;
        } else {
            o.params.push_back(a);
        }
        if (!o.error.empty())
            break;
    }
    // --help is not among these, so it is accepted alone. An earlier error is kept rather than
    // replaced.
    if (o.error.empty() && !o.headless &&
        (o.tests || o.passes || o.log || o.print || o.details || o.tester || o.screenshots))
        o.error = "these options need --headless";
    return o;
}

}  // namespace spindrel
