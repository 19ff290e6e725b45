/*
 * Keeps the process's Windows environment in one lock-guarded map keyed by upper-case name. The
 * map is loaded on first use and reloaded whenever the current machine's folder changes. A load
 * takes the variables a parent passed through the host environment when both run on the same
 * machine. Otherwise it takes the profile's [Environment] section and fills in PATH, TEMP, TMP,
 * windir, COMSPEC and PROMPT where missing. Every call except encodeEnvironment goes through
 * withVariables, and encodeEnvironment writes the text that decode reads back.
 */
#include "win/Environment.h"

#include "win/Codepage.h"
#include "win/Machine.h"
#include "win/errors.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace win {
namespace {

struct Variable {
    std::string name;  // as first set
    std::string value;
};

struct State {
    std::mutex mutex;
    std::filesystem::path machine;  // the machine the variables belong to
    bool loaded = false;
    std::map<std::string, Variable> variables;  // keyed by upper-case name
};

State& state() {
    static State s;
    return s;
}

// Names match regardless of case and keep the spelling first stored, so setting path after PATH
// changes the value but leaves the name PATH.
void put(State& s, const std::string& name, const std::string& value) {
    auto& v = s.variables[ansiUpper(name)];
    if (v.name.empty()) v.name = name;
    v.value = value;
}

// Reverses encodeEnvironment: a backslash escapes the next character, \n stands for a line feed,
// and each unescaped line feed ends a variable. The '=' search starts at index 1 so a name may
// begin with '='; a line with no later '=' is dropped.
std::vector<std::pair<std::string, std::string>> decode(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string line;
    auto flush = [&] {
        auto eq = line.find('=', 1);
        if (eq != std::string::npos) out.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        line.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            char n = text[++i];
            line.push_back(n == 'n' ? '\n' : n);
        } else if (c == '\n') {
            flush();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty()) flush();
    return out;
}

void loadFromMachine(State& s) {
    Machine& machine = Machine::current();
    s.variables.clear();
    s.machine = machine.folder();
    s.loaded = true;

    // A child started by CreateProcessA inherits its parent's variables,
    // provided it runs on the same machine.
    const char* inherited = std::getenv(kChildEnvironmentVariable);
    const char* inheritedMachine = std::getenv(kChildEnvironmentMachineVariable);
    // Both host variables must be present and the machine paths must compare equal; otherwise the
    // inherited text is ignored and the profile is used.
    if (inherited && inheritedMachine && std::filesystem::path(inheritedMachine) == s.machine) {
        for (auto& [name, value] : decode(inherited)) put(s, name, value);
        return;
    }

    const Profile& profile = machine.profile();
    // [Environment] entries are put first, so fill only supplies the defaults the profile left
    // out.
    for (const auto& key : profile.keys("Environment")) put(s, key, profile.get("Environment", key, ""));
    auto fill = [&](const std::string& name, const std::string& value) {
        if (!s.variables.count(ansiUpper(name))) put(s, name, value);
    };
    std::string windows = profile.windowsDir();
    std::string system = profile.systemDir();
    bool nt = profile.platform() == PlatformKind::NT;
    // NT puts the system folder first; other platforms list the Windows folder and its COMMAND
    // folder.
    fill("PATH", nt ? system + ";" + windows : windows + ";" + windows + "\\COMMAND");
    fill("TEMP", profile.tempDir());
    fill("TMP", profile.tempDir());
    fill("windir", windows);
    fill("COMSPEC", nt ? system + "\\cmd.exe" : windows + "\\COMMAND.COM");
    fill("PROMPT", "$p$g");
}

// Runs f on the variables of the current machine, loading them first when
// the process has none yet or the machine changed since.
template <class F>
auto withVariables(F f) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    // Comparing folders means that switching to another machine reloads from scratch, which drops
    // changes made by SetEnvironmentVariableA.
    if (!s.loaded || s.machine != Machine::current().folder()) loadFromMachine(s);
    return f(s);
}

}  // namespace

DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size) {
    if (!name) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return 0;
    }
    return withVariables([&](State& s) -> DWORD {
        auto it = s.variables.find(ansiUpper(name));
        if (it == s.variables.end()) {
            SetLastError(static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
            return 0;
        }
        const std::string& value = it->second.value;
        // If the buffer is missing or too small (size must exceed the length), the call returns
        // the size needed including the terminator. Success returns the length without it. E.g.
        // for the value "abc", size 3 returns 4, and size 4 copies and returns 3.
        if (!buffer || size <= value.size()) return static_cast<DWORD>(value.size() + 1);
        std::memcpy(buffer, value.c_str(), value.size() + 1);
        SetLastError(static_cast<DWORD>(ERROR_SUCCESS));
        return static_cast<DWORD>(value.size());
    });
}

BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value) {
    // An '=' is allowed only as the first character of the name.
    if (!name || !*name || std::strchr(name + 1, '=')) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    return withVariables([&](State& s) -> BOOL {
        // A null value deletes the variable, and deleting one that is not set fails.
        if (!value) {
            if (!s.variables.erase(ansiUpper(name))) {
                SetLastError(static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
                return FALSE;
            }
            return TRUE;
        }
        put(s, name, value);
        return TRUE;
    });
}

DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size) {
    if (!source) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return 0;
    }
    std::string out = withVariables([&](State& s) {
        std::string result;
        std::string_view text(source);
        // E.g. with X=1, "a%X%b" gives "a1b". "%%" and "%Q%" with Q unset stay as written, and
        // text after a lone "%" is copied unchanged.
        while (!text.empty()) {
            auto open = text.find('%');
            if (open == std::string_view::npos) {
                result += text;
                break;
            }
            result += text.substr(0, open);
            auto close = text.find('%', open + 1);
            if (close == std::string_view::npos) {
                result += text.substr(open);
                break;
            }
            auto it = s.variables.find(ansiUpper(text.substr(open + 1, close - open - 1)));
            if (it != s.variables.end() && close > open + 1) {
                result += it->second.value;
                text.remove_prefix(close + 1);
            } else {
                // Not a variable: the first "%" stays and the second may
                // open the next reference.
                result += '%';
                text.remove_prefix(open + 1);
            }
        }
        return result;
    });
    // Returns the size needed including the terminator whether or not it fit; nothing is copied
    // when it does not fit.
    DWORD needed = static_cast<DWORD>(out.size() + 1);
    if (destination && size >= needed) std::memcpy(destination, out.c_str(), needed);
    return needed;
}

// Pairs come in upper-case-name order, each with its stored spelling.
std::vector<std::pair<std::string, std::string>> environmentVariables() {
    return withVariables([](State& s) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [key, v] : s.variables) out.emplace_back(v.name, v.value);
        return out;
    });
}

// Backslashes are doubled and line feeds written as \n, so decode can split on bare line feeds;
// each variable ends with a line feed.
std::string encodeEnvironment(const std::vector<std::pair<std::string, std::string>>& variables) {
    std::string out;
    for (const auto& [name, value] : variables) {
        for (char c : name + "=" + value) {
            if (c == '\\') out += "\\\\";
            else if (c == '\n') out += "\\n";
            else out.push_back(c);
        }
        out.push_back('\n');
    }
    return out;
}

}  // namespace win
