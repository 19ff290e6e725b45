/*
 * Turns what a program passes as a path into a WinPath and rebuilds text forms from one.
 * makeFullPath picks the UNC, drive-letter or current-drive form. For relative forms it takes base
 * names from the machine's current directory, then walks the raw names. That walk applies "." and
 * "..", trims trailing dots and blanks, and checks characters, device names and lengths. The
 * MAX_PATH limit is checked last, on the rebuilt full path.
 */
#include "win/WinPath.h"

#include "win/Codepage.h"
#include "win/Machine.h"
#include "win/errors.h"

namespace win {
namespace {

bool isSep(char c) { return c == '\\' || c == '/'; }

// Longest input taken at all; longer strings are refused before any work.
constexpr std::size_t kMaxInput = 32767;

// Empty pieces are dropped, so "\a\\b\" gives {"a", "b"}. The pieces are views into s, which must
// outlive them.
std::vector<std::string_view> splitNames(std::string_view s) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size(); ++i) {
        if (i == s.size() || isSep(s[i])) {
            if (i > start) parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Device names are not files on any folder; a path naming one is refused
// rather than quietly made into a host file called "CON".
bool isDeviceName(std::string_view name) {
    // Only the part before the first dot counts, so "con.txt" and "Con" are both the device CON.
    std::string upper = ansiUpper(name.substr(0, name.find('.')));
    for (const char* d : {"CON", "PRN", "AUX", "NUL", "CLOCK$"})
        if (upper == d) return true;
    // COM1 to COM9 and LPT1 to LPT9 match; COM0 and COM10 do not.
    if (upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) && upper[3] >= '1' && upper[3] <= '9')
        return true;
    return false;
}

}  // namespace

std::string WinPath::root() const {
    if (isUnc()) return "\\\\" + server + "\\" + share + "\\";
    return std::string{drive, ':', '\\'};
}

std::string WinPath::full() const {
    std::string s = root();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i) s += '\\';
        s += names[i];
    }
    // A share with no names is written as "\\srv\sh" without the trailing backslash, while a drive
    // root stays "C:\".
    if (isUnc() && names.empty()) s.pop_back();
    return s;
}

std::string WinPath::key() const { return ansiUpper(full()); }

WinPath WinPath::parent() const {
    WinPath p = *this;
    // The parent of a root is the root itself.
    if (!p.names.empty()) p.names.pop_back();
    return p;
}

WinPath WinPath::child(std::string_view name) const {
    WinPath p = *this;
    p.names.emplace_back(name);
    return p;
}

bool isValidWinName(std::string_view name, bool wildcards) {
    if (name.empty()) return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        // Only bytes below 32 are refused, so ANSI characters at 128 and above pass.
        if (u < 32) return false;
        switch (c) {
        case '<': case '>': case ':': case '"': case '/': case '\\': case '|': return false;
        case '*': case '?':
            if (!wildcards) return false;
            break;
        default: break;
        }
    }
    return true;
}

std::optional<WinPath> makeFullPath(Machine& machine, std::string_view path, DWORD* error, bool wildcards) {
    auto fail = [&](LONG code) -> std::optional<WinPath> {
        if (error) *error = static_cast<DWORD>(code);
        return std::nullopt;
    };
    if (path.size() > kMaxInput) return fail(ERROR_FILENAME_EXCED_RANGE);
    if (path.empty()) return fail(ERROR_BAD_PATHNAME);
    if (path.find('\0') != std::string_view::npos) return fail(ERROR_INVALID_NAME);

    WinPath result;
    std::vector<std::string_view> relParts;  // names after the root, still raw
    std::vector<std::string> base;  // names the relative part starts from

    if (path.size() >= 2 && isSep(path[0]) && isSep(path[1])) {
        // UNC: \\server\share\rest. The "\\?\" and "\\.\" forms reach devices
        // and raw name spaces; no program of this system needs them.
        auto parts = splitNames(path.substr(2));
        // "\\srv" alone has one part and so is a bad pathname, not an invalid name.
        if (parts.size() < 2) return fail(ERROR_BAD_PATHNAME);
        if (parts[0] == "?" || parts[0] == "." || !isValidWinName(parts[0]) || !isValidWinName(parts[1]))
            return fail(ERROR_INVALID_NAME);
        result.server = std::string(parts[0]);
        result.share = std::string(parts[1]);
        relParts.assign(parts.begin() + 2, parts.end());
    } else if (path.size() >= 2 && path[1] == ':') {
        char letter = ansiUpper(path[0]);
        if (letter < 'A' || letter > 'Z') return fail(ERROR_INVALID_NAME);
        result.drive = letter;
        std::string_view rest = path.substr(2);
        relParts = splitNames(rest);
        // "D:" and "D:foo" start from drive D's current folder. "D:\foo" starts from its root.
        if (rest.empty() || !isSep(rest[0])) {
            // "D:foo" is relative to the current folder of drive D.
            auto cur = machine.currentDirectory(letter);
            auto curParts = splitNames(std::string_view(cur).substr(2));
            for (auto p : curParts) base.emplace_back(p);
        }
    } else {
        std::string cur = machine.currentDirectory(machine.currentDrive());
        result.drive = cur.empty() ? 'C' : cur[0];
        relParts = splitNames(path);
        // "\foo" starts from the root of the current drive. "foo" starts from that drive's current
        // folder.
        if (!isSep(path[0])) {
            auto curParts = splitNames(std::string_view(cur).substr(2));
            for (auto p : curParts) base.emplace_back(p);
        }
    }

    result.names = std::move(base);
    for (std::size_t i = 0; i < relParts.size(); ++i) {
        std::string_view name = relParts[i];
        if (name == ".") continue;
        if (name == "..") {
            // ".." at the root stays at the root, so "C:\..\a" becomes "C:\a".
            if (!result.names.empty()) result.names.pop_back();
            continue;
        }
        // Windows drops trailing dots and blanks of every name ("foo. " is "foo").
        while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
        // A name such as "..." trims to nothing and is skipped, not refused.
        if (name.empty()) continue;
        // Wildcards are allowed only in the last name, and only when the caller asked for them.
        bool last = i + 1 == relParts.size();
        if (!isValidWinName(name, wildcards && last)) return fail(ERROR_INVALID_NAME);
        if (isDeviceName(name)) return fail(ERROR_INVALID_NAME);
        if (name.size() > 255) return fail(ERROR_FILENAME_EXCED_RANGE);
        result.names.emplace_back(name);
    }
    // The limit counts the whole rebuilt path, root included, after "." and ".." have been
    // applied.
    if (result.full().size() >= MAX_PATH) return fail(ERROR_FILENAME_EXCED_RANGE);
    return result;
}

}  // namespace win
