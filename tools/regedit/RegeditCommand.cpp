/*
 * Turns regedit's argument list into a Command and supplies its help text. parseCommand walks the
 * arguments once: a help word returns at once, switches set flags and every other argument is
 * collected as plain. The plain list is then read by position for an export, or taken whole as the
 * files to import.
 */
#include "RegeditCommand.h"

#include <cctype>

namespace regedit {

namespace {
// Matches exactly two characters, '/' or '-' followed by the letter in either case; "/s" and "-S"
// match, "/SX" does not. Callers pass the letter in upper case.
bool isSwitch(const std::string& arg, char letter) {
    return arg.size() == 2 && (arg[0] == '/' || arg[0] == '-') &&
           std::toupper(static_cast<unsigned char>(arg[1])) == letter;
}
}  // namespace

bool parseCommand(const std::vector<std::string>& args, Command* out, std::string* error) {
    Command c;
    bool exportSeen = false;
    std::vector<std::string> plain;
    for (const auto& a : args) {
        // Help wins only if it comes before any unknown option, since arguments are checked in
        // order.
        if (a == "--help" || a == "-h" || a == "/?") {
            c.action = Command::Action::Help;
            *out = c;
            return true;
        }
        if (isSwitch(a, 'S')) {
            c.silent = true;
        } else if (isSwitch(a, 'E')) {
            exportSeen = true;
        } else if (a.size() > 1 && (a[0] == '-' || (a[0] == '/' && a.size() == 2))) {
            *error = "unknown option " + a;
            return false;
        } else {
            // Arguments count as plain when they are a single character or start with '/' and are
            // longer than two characters, so "/tmp/a.reg" is a file while "/X" is an error.
            plain.push_back(a);
        }
    }
    // /E may appear anywhere in the list; the first plain argument is the output file and the
    // second is the key, as in "/E out.reg KEY".
    if (exportSeen) {
        if (plain.empty() || plain.size() > 2) {
            *error = "/E needs a file name and at most one key";
            return false;
        }
        c.action = Command::Action::Export;
        c.files.push_back(plain[0]);
        if (plain.size() == 2) c.key = plain[1];
    } else {
        if (plain.empty()) {
            *error = "no file to import";
            return false;
        }
        // Import takes every plain argument as a file, in order, and leaves `key` empty.
        c.files = plain;
    }
    *out = c;
    return true;
}

std::string usageText() {
    return "Usage: regedit [--machine DIR] [/S] FILE...\n"
           "       regedit [--machine DIR] /E FILE [KEY]\n"
           "\n"
           "Imports registry-editor files (REGEDIT4) into the machine's registry, or\n"
           "exports a key and its subkeys (the whole registry when no KEY is given).\n"
           "\n"
           "  /S            silent: no messages; skipped lines do not fail the import\n"
           "  /E FILE [KEY] export to FILE, for example\n"
           "                regedit /E out.reg \"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\"\n"
           "  --machine DIR the machine folder (else WIN_MACHINE, else the default machine)\n"
           "  --help        this text\n"
           "\n"
           "A FILE written as a Windows path (C:\\SETUP\\APP.REG) is found on the machine's\n"
           "drives; any other name is a host file. A malformed line is reported with its\n"
           "line number and skipped; the rest of the file is imported.\n"
           "\n"
           "Exit status: 0 when everything was imported or exported, 1 when lines were\n"
           "skipped (not with /S), 2 for a wrong command line, 3 when a file could not\n"
           "be read, written or imported at all.\n";
}

}  // namespace regedit
