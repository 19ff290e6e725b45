/*
 * Turns a program or document named by a Windows command into a host command. mapProgram first
 * looks for a [Programs] entry (or a built-in one) whose key matches the program's base name, and
 * expands that entry's template. Otherwise it checks that the Windows file exists and runs the
 * host executable of the same name in lower case, found in the program folders. mapDocument picks
 * the template of the ".EXT" entry for the document's extension. Arguments are converted from
 * Windows-1252 to UTF-8, and fields marked with a tilde are replaced by the host files their
 * Windows paths name, resolved while holding the machine's mutex.
 */
#include "win/ProgramMap.h"

#include "win/Codepage.h"
#include "win/CommandLine.h"
#include "win/Machine.h"
#include "win/PathResolver.h"
#include "win/errors.h"

#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace win {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProgramExtensions[] = {"EXE", "COM", "BAT", "PIF"};

// Cuts after the last backslash, slash or colon: "C:REGEDIT.EXE" gives "REGEDIT.EXE".
std::string_view baseName(std::string_view path) {
    auto cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Only the base name is searched, so "DIR.X\FILE" has no extension, and "A.TAR.GZ" gives "GZ".
std::string extensionOf(std::string_view name) {
    auto base = baseName(name);
    auto dot = base.rfind('.');
    return dot == std::string_view::npos ? std::string() : ansiUpper(base.substr(dot + 1));
}

// "C:\WINDOWS\REGEDIT.EXE" -> "REGEDIT"; "KILNPIPL.exe" -> "KILNPIPL".
std::string programKey(std::string_view name) {
    auto base = baseName(name);
    auto dot = base.rfind('.');
    // The extension is dropped only when it is a program extension: "NOTES.TXT" stays "NOTES.TXT",
    // while "FOO." becomes "FOO".
    if (dot != std::string_view::npos && isProgramName(base)) base = base.substr(0, dot);
    return ansiUpper(base);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ansiLower(c);
    return out;
}

// Folders are searched in this order: the running executable's own folder (skipped when
// /proc/self/exe cannot be read), then WIN_PROGRAM_PATH, then PATH if asked. Empty fields are
// skipped, so "a::b" yields a and b.
std::vector<fs::path> programFolders(bool withHostPath) {
    std::vector<fs::path> folders;
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) folders.push_back(exe.parent_path());
    auto addList = [&](const char* list) {
        if (!list) return;
        std::string_view rest(list);
        while (!rest.empty()) {
            auto colon = rest.find(':');
            if (colon != 0) folders.emplace_back(rest.substr(0, colon));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    };
    addList(std::getenv("WIN_PROGRAM_PATH"));
    if (withHostPath) addList(std::getenv("PATH"));
    return folders;
}

std::optional<fs::path> findHostProgram(std::string_view name, bool withHostPath) {
    for (const auto& folder : programFolders(withHostPath)) {
        auto candidate = folder / std::string(name);
        std::error_code ec;
        // The first candidate that is a regular file and executable by this process wins.
        if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

bool looksLikeWindowsPath(std::string_view arg) {
    bool drive = arg.size() >= 2 && ((arg[0] >= 'A' && arg[0] <= 'Z') || (arg[0] >= 'a' && arg[0] <= 'z')) &&
                 arg[1] == ':';
    // A drive letter with a colon ("C:", "c:x") or a leading "\\" counts as a path; a relative
    // "dir\file" does not.
    return drive || arg.rfind("\\\\", 0) == 0;
}

// Windows programs pass Windows-1252 text; host programs take UTF-8.
std::string hostText(std::string_view windowsText) { return ansiToUtf8(windowsText); }

// A Windows path as the host file it names; other text, and paths that lead
// to no host file (on a disc, outside the drives), stay as they are.
std::string translated(std::string_view arg) {
    if (!looksLikeWindowsPath(arg)) return hostText(arg);
    Machine& machine = Machine::current();
    // resolvePath runs with the machine's mutex held.
    std::lock_guard lock(machine.mutex());
    DWORD error = 0;
    auto resolved = resolvePath(machine, arg, &error);
    if (!resolved || resolved->host.empty()) return hostText(arg);
    return resolved->host.string();
}

// Host-side tokens of a template: blanks separate, double quotes group.
std::vector<std::string> templateTokens(std::string_view text) {
    std::vector<std::string> tokens;
    std::string token;
    bool inToken = false;
    bool quoted = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            inToken = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inToken) tokens.push_back(std::move(token));
            token.clear();
            inToken = false;
        } else {
            token.push_back(c);
            inToken = true;
        }
    }
    if (inToken) tokens.push_back(std::move(token));
    return tokens;
}

std::optional<HostCommand> expandTemplate(const std::string& value, std::string_view program,
                                          const std::vector<std::string>& args, DWORD* error) {
    auto tokens = templateTokens(value);
    if (tokens.empty()) {
        *error = static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    HostCommand command;
    fs::path host = tokens.front();
    // An absolute host path is used as it is, a path with '/' is taken relative to the machine's
    // folder, and a bare name is searched in the program folders and then in PATH.
    if (host.is_absolute()) {
        command.program = host;
    } else if (tokens.front().find('/') != std::string::npos) {
        command.program = Machine::current().folder() / host;
    } else if (auto found = findHostProgram(tokens.front(), true)) {
        command.program = *found;
    } else {
        *error = static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }

    bool anyField = false;
    for (std::size_t t = 1; t < tokens.size(); ++t) {
        const std::string& token = tokens[t];
        // "%*" and "%~*" must be whole tokens. They expand to one argument each: converted with
        // the first, translated to host paths with the second.
        if (token == "%*" || token == "%~*") {
            anyField = true;
            for (const auto& a : args) command.arguments.push_back(token == "%*" ? hostText(a) : translated(a));
            continue;
        }
        std::string out;
        for (std::size_t i = 0; i < token.size(); ++i) {
            // Only one digit is read, so "%10" is "%1" followed by "0". "%0" is the program
            // itself, and a number past the last argument expands to an empty string.
            bool tilde = i + 2 < token.size() && token[i + 1] == '~';
            std::size_t digit = i + (tilde ? 2 : 1);
            if (token[i] == '%' && digit < token.size() && token[digit] >= '0' && token[digit] <= '9') {
                anyField = true;
                std::size_t n = static_cast<std::size_t>(token[digit] - '0');
                std::string field = n == 0 ? std::string(program) : (n <= args.size() ? args[n - 1] : "");
                out += tilde ? translated(field) : hostText(field);
                i = digit;
            } else {
                out.push_back(token[i]);
            }
        }
        command.arguments.push_back(std::move(out));
    }
    // A template with no field receives all arguments at the end, so "regedit" alone acts like
    // "regedit %*".
    if (!anyField)
        for (const auto& a : args) command.arguments.push_back(hostText(a));
    return command;
}

// Entries every machine has unless its profile says otherwise: the system's
// registry editor is our regedit.
constexpr std::pair<const char*, const char*> kBuiltInEntries[] = {
    {"REGEDIT", "regedit %*"},
};

std::optional<std::string> mapEntry(const std::string& key) {
    const Profile& profile = Machine::current().profile();
    for (const auto& k : profile.keys("Programs")) {
        // Keys such as ".TXT" are compared upper-cased; other keys are reduced by programKey, so
        // "regedit.exe" matches "REGEDIT". Profile entries are searched before the built-in ones
        // and can replace them.
        std::string normal = k.size() > 1 && k.front() == '.' ? ansiUpper(k) : programKey(k);
        if (normal == key) return profile.get("Programs", k, "");
    }
    for (const auto& [name, value] : kBuiltInEntries)
        if (key == name) return std::string(value);
    return std::nullopt;
}

// Whether the machine holds the program named (with a folder) by a command;
// a bare name is not looked for, as Windows would search its path.
bool programFileExists(std::string_view program, DWORD* error) {
    // A bare name counts as present, so a command without a folder is never refused here.
    if (program.find_first_of("\\/:") == std::string_view::npos) return true;
    Machine& machine = Machine::current();
    std::lock_guard lock(machine.mutex());
    std::vector<std::string> candidates{std::string(program)};
    // A name without an extension is tried as it is, then with .EXE, .COM, .BAT and .PIF in that
    // order.
    if (extensionOf(program).empty())
        for (const char* ext : kProgramExtensions) candidates.push_back(std::string(program) + "." + ext);
    DWORD firstError = static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
    for (const auto& candidate : candidates) {
        DWORD e = 0;
        auto resolved = resolvePath(machine, candidate, &e);
        if (resolved && resolved->exists && !resolved->isDirectory) return true;
        // ERROR_PATH_NOT_FOUND is reported when some candidate's folder was missing; otherwise the
        // error is ERROR_FILE_NOT_FOUND.
        if (!resolved && e == static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) firstError = e;
    }
    *error = firstError;
    return false;
}

}  // namespace

bool isProgramName(std::string_view name) {
    std::string ext = extensionOf(name);
    // A name without an extension counts as a program.
    if (ext.empty()) return true;
    for (const char* p : kProgramExtensions)
        if (ext == p) return true;
    return false;
}

std::optional<HostCommand> mapProgram(std::string_view program, std::string_view arguments, DWORD* error) {
    auto args = splitArguments(arguments);
    std::string key = programKey(program);
    // A mapping entry wins without checking that the Windows file exists.
    if (auto entry = mapEntry(key)) return expandTemplate(*entry, program, args, error);

    if (!programFileExists(program, error)) return std::nullopt;
    // Only the program folders are searched here, not the host PATH, using the lower-case key:
    // "C:\X\KILN.EXE" looks for "kiln".
    auto host = findHostProgram(lower(key), false);
    if (!host) {
        *error = static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    }
    HostCommand command{*host, {}};
    for (const auto& a : args) command.arguments.push_back(hostText(a));
    return command;
}

std::optional<HostCommand> mapDocument(std::string_view document, std::string_view arguments, DWORD* error) {
    if (!programFileExists(document, error)) return std::nullopt;
    std::string ext = extensionOf(document);
    // A document without an extension, or with no ".EXT" entry, fails with ERROR_NO_ASSOCIATION.
    auto entry = ext.empty() ? std::nullopt : mapEntry("." + ext);
    if (!entry) {
        *error = static_cast<DWORD>(ERROR_NO_ASSOCIATION);
        return std::nullopt;
    }
    // The document becomes %1, ahead of its own arguments, and is also %0.
    std::vector<std::string> args{std::string(document)};
    for (auto& a : splitArguments(arguments)) args.push_back(std::move(a));
    return expandTemplate(*entry, document, args, error);
}

}  // namespace win
