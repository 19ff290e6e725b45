// machine reg query KEY [VALUE] | machine reg list KEY

#include "Command.h"


#include "win/Codepage.h"
#include "win/RegistryApi.h"

#include <cstdio>
#include <ostream>
#include <vector>

namespace machinetool {
namespace {

using win::DWORD;
using win::LONG;

// Runs the reg subcommand, which reads the machine's registry through the win registry functions.
// reg checks the verb and argument count. splitKey maps the root name at the start of KEY to one
// of four root handles and keeps the rest as the subkey path, and the key is then opened for
// reading. query with a VALUE prints that one value. query without a VALUE and list both walk all
// values, and list first prints each subkey name followed by a backslash. Each value line is built
// by valueLine from the name, typeName and formatData. Usage errors exit with 2 and registry
// errors with 1.
struct Root {
    const char* longName;
    const char* shortName;
    win::HKEY key;
};
// Each root can be written by its long or its short name, and splitKey compares both without
// regard to case, so "hklm" and "HKEY_LOCAL_MACHINE" pick the same handle.
constexpr Root kRoots[] = {
    {"HKEY_CLASSES_ROOT", "HKCR", win::HKEY_CLASSES_ROOT},
    {"HKEY_CURRENT_USER", "HKCU", win::HKEY_CURRENT_USER},
    {"HKEY_LOCAL_MACHINE", "HKLM", win::HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", "HKU", win::HKEY_USERS},
};

// "HKLM\Software\X" -> (HKEY_LOCAL_MACHINE, "Software\X")
bool splitKey(const std::string& path, win::HKEY* root, std::string* sub) {
    // With no backslash, sep is npos: first becomes the whole path and sub becomes empty. On a
    // failed match, root is left as the caller set it.
    auto sep = path.find('\\');
    std::string first = path.substr(0, sep);
    *sub = sep == std::string::npos ? std::string() : path.substr(sep + 1);
    for (const auto& r : kRoots)
        if (win::ansiEqualNoCase(first, r.longName) || win::ansiEqualNoCase(first, r.shortName)) {
            *root = r.key;
            return true;
        }
    return false;
}

// Types without a case here print as "type N" with their number, so every type still gets a
// printable name.
std::string typeName(DWORD type) {
    switch (type) {
    case win::REG_SZ: return "REG_SZ";
    case win::REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case win::REG_BINARY: return "REG_BINARY";
    case win::REG_DWORD: return "REG_DWORD";
    case win::REG_MULTI_SZ: return "REG_MULTI_SZ";
    case win::REG_NONE: return "REG_NONE";
    default: return "type " + std::to_string(type);
    }
}

// Produces the display text for one value. Strings are quoted, a 4-byte REG_DWORD prints as hex
// and decimal, and a multi-string prints as a comma-separated list. Any other type, or a REG_DWORD
// of the wrong size, falls through to a hex dump.
std::string formatData(DWORD type, const std::vector<win::BYTE>& data) {
    char buf[32];
    switch (type) {
    case win::REG_SZ:
    case win::REG_EXPAND_SZ: {
        std::string s(data.begin(), data.end());
        // Data is cut at the first NUL, so a terminator or any bytes after it never reach the
        // output.
        if (auto z = s.find('\0'); z != std::string::npos) s.resize(z);
        return "\"" + win::ansiToUtf8(s) + "\"";
    }
    case win::REG_DWORD:
        if (data.size() == 4) {
            // The four bytes are read little-endian. For example, 78 56 34 12 gives 0x12345678,
            // printed as "0x12345678 (305419896)".
            DWORD v = static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
                      static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24;
            // The longest result is 23 characters plus the NUL ("0x" + 8 hex digits + " (" + 10
            // digits + ")"), which fits in buf.
            std::snprintf(buf, sizeof buf, "0x%08X (%u)", v, v);
            return buf;
        }
        break;
    case win::REG_MULTI_SZ: {
        std::string out, item;
        for (auto b : data) {
            if (b == 0) {
                // An item is emitted only at its NUL and only when it is non-empty. So "a\0b\0\0"
                // prints "a", "b", and bytes after the last NUL are dropped.
                if (!item.empty()) out += (out.empty() ? "\"" : ", \"") + win::ansiToUtf8(item) + "\"";
                item.clear();
            } else {
                item += static_cast<char>(b);
            }
        }
        return out;
    }
    default: break;
    }
    // The hex dump puts a space between bytes, so {0x01, 0xAB} becomes "01 AB". Empty data gives
    // an empty string.
    std::string hex;
    for (auto b : data) {
        std::snprintf(buf, sizeof buf, "%s%02X", hex.empty() ? "" : " ", b);
        hex += buf;
    }
    return hex;
}

std::string valueLine(const std::string& name, DWORD type, const std::vector<win::BYTE>& data) {
    // An empty value name is the key's default value and is shown as "(default)".
    return (name.empty() ? "(default)" : win::ansiToUtf8(name)) + "  " + typeName(type) + "  " + formatData(type, data);
}

int reg(Invocation& inv) {
    if (inv.args.size() < 2 || (inv.args[0] != "query" && inv.args[0] != "list")) {
        inv.err << "machine reg: use \"reg query KEY [VALUE]\" or \"reg list KEY\"\n";
        return 2;
    }
    const bool query = inv.args[0] == "query";
    // query accepts KEY with an optional VALUE (2 or 3 arguments); list accepts exactly KEY.
    if ((query && inv.args.size() > 3) || (!query && inv.args.size() != 2)) {
        inv.err << "machine reg: too many arguments\n";
        return 2;
    }
    win::HKEY root = 0;
    std::string sub;
    if (!splitKey(inv.args[1], &root, &sub)) {
        inv.err << "machine reg: \"" << inv.args[1] << "\" does not start with a root key such as HKEY_LOCAL_MACHINE\n";
        return 2;
    }
    win::HKEY key = 0;
    LONG rc = win::RegOpenKeyExA(root, sub.c_str(), 0, win::KEY_READ, &key);
    if (rc != win::ERROR_SUCCESS) {
        inv.err << inv.args[1] << ": " << describeError(static_cast<unsigned long>(rc)) << "\n";
        return 1;
    }
    // The guard owns the opened handle from here on, so every return below releases the key.
    win::unique_hkey guard(key);
    if (query && inv.args.size() == 3) {
        // The first call passes no buffer and only learns the type and size. The buffer is then
        // sized, and the second call fills it. If the first call fails, its error code is
        // reported.
        DWORD type = 0, size = 0;
        rc = win::RegQueryValueExA(key, inv.args[2].c_str(), nullptr, &type, nullptr, &size);
        std::vector<win::BYTE> data(size);
        if (rc == win::ERROR_SUCCESS)
            rc = win::RegQueryValueExA(key, inv.args[2].c_str(), nullptr, &type, data.data(), &size);
        if (rc != win::ERROR_SUCCESS) {
            inv.err << inv.args[1] << " \"" << inv.args[2] << "\": " << describeError(static_cast<unsigned long>(rc)) << "\n";
            return 1;
        }
        // The second call reports the bytes actually written, which can be fewer than the first
        // size.
        data.resize(size);
        inv.out << valueLine(inv.args[2], type, data) << "\n";
        return 0;
    }
    // Subkeys are printed only by list, each followed by a backslash. Enumeration stops at the
    // first index that does not succeed, which includes running past the last subkey.
    if (!query) {
        for (DWORD i = 0;; ++i) {
            char name[256];
            // len must be reset on each pass because the call overwrites it with the name length.
            DWORD len = sizeof name;
            if (win::RegEnumKeyExA(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != win::ERROR_SUCCESS) break;
            inv.out << win::ansiToUtf8(std::string(name, len)) << "\\\n";
        }
    }
    // Reached by list and by query without a VALUE; both print every value of the key in index
    // order.
    for (DWORD i = 0;; ++i) {
        char name[16384];
        DWORD nameLen = sizeof name, type = 0, size = 0;
        if (win::RegEnumValueA(key, i, name, &nameLen, nullptr, &type, nullptr, &size) != win::ERROR_SUCCESS) break;
        std::vector<win::BYTE> data(size);
        // The first call replaced nameLen with the name length, so it is restored to the buffer
        // size before the call that also fetches data.
        nameLen = sizeof name;
        if (win::RegEnumValueA(key, i, name, &nameLen, nullptr, &type, data.data(), &size) != win::ERROR_SUCCESS) break;
        data.resize(size);
        inv.out << valueLine(std::string(name, nameLen), type, data) << "\n";
    }
    return 0;
}

const Registration registration(Command{
    "reg",
    "read the machine's registry",
    "usage: machine reg query KEY [VALUE]\n"
    "       machine reg list KEY\n"
    "\n"
    "query prints one value (VALUE, \"\" for the default value) or every value\n"
    "of KEY; list prints the subkeys of KEY (ending in \\) and then its values.\n"
    "KEY starts with a root: HKEY_LOCAL_MACHINE (HKLM), HKEY_CURRENT_USER\n"
    "(HKCU), HKEY_CLASSES_ROOT (HKCR) or HKEY_USERS (HKU), for example\n"
    "  machine reg query \"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\" ProgramFilesDir\n",
    reg,
});

}  // namespace
}  // namespace machinetool

