// Export of a key tree as registry-editor text ("REGEDIT4"), in a form the
// import reads back to the same keys, values, types and bytes.

#include <cstdio>
#include <string>

#include "win/RegistryBinding.h"
#include "win/RegistryInternal.h"
#include "win/RegistryStoreError.h"
#include "win/RegistryText.h"

namespace win {

// Example: a"b\c becomes "a\"b\\c"; no other character is escaped, so text with control characters
// is kept out of quotes by isPlainText.
std::string RegistryQuotedText(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

namespace {

// Hex data is wrapped before this column, as the registry editor does.
constexpr std::size_t kHexWrapColumn = 77;

// A text can be written in quotes when it is one zero-terminated line.
bool isPlainText(const RegistryValue& v) {
    // REG_EXPAND_SZ and unterminated strings fall to hex, and so does any byte below 0x20 before
    // the final zero, an embedded zero included. The loop stops short of the final byte.
    if (v.type != REG_SZ || v.data.empty() || v.data.back() != '\0') return false;
    for (std::size_t i = 0; i + 1 < v.data.size(); ++i) {
        auto c = static_cast<unsigned char>(v.data[i]);
        if (c < 0x20) return false;
    }
    return true;
}

void writeValue(const RegistryValue& v, std::string& out) {
    std::string line = v.name.empty() ? std::string("@") : RegistryQuotedText(v.name);
    line += '=';
    char buf[32];
    if (isPlainText(v)) {
        // The final zero is left out of the quoted text.
        line += RegistryQuotedText(std::string_view(v.data).substr(0, v.data.size() - 1));
    } else if (v.type == REG_DWORD && v.data.size() == 4) {
        DWORD d = 0;
        // Little-endian bytes 78 56 34 12 build 0x12345678 and print as dword:12345678; a
        // REG_DWORD of any other size goes to hex(4).
        for (int i = 3; i >= 0; --i) d = (d << 8) | static_cast<unsigned char>(v.data[i]);
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(d));
        line += buf;
    } else {
        if (v.type == REG_BINARY) {
            line += "hex:";
        } else {
            // Other types print their number in hex, e.g. REG_MULTI_SZ as hex(7):.
            std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
            line += buf;
        }
        std::size_t column = line.size();
        for (std::size_t i = 0; i < v.data.size(); ++i) {
            std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(v.data[i]));
            bool last = i + 1 == v.data.size();
            // Three columns allow for the pair and its comma. When they would pass column 77, the
            // line ends with a backslash and continues indented by two, so the column restarts at
            // 2.
            if (column + 3 > kHexWrapColumn) {
                line += "\\\r\n  ";
                column = 2;
            }
            line += buf;
            column += 2;
            if (!last) {
                line += ',';
                ++column;
            }
        }
    }
    out += line;
    out += "\r\n";
}

void writeTree(RegistryStore& s, KeyId key, const std::string& path, std::string& out) {
    out += "[" + path + "]\r\n";
    for (const auto& v : s.values(key)) writeValue(v, out);
    out += "\r\n";
    // Depth first: each key's section comes before its subkeys' sections, and the path grows by
    // one backslash and name per level.
    for (const auto& [child, name] : s.children(key)) writeTree(s, child, path + "\\" + name, out);
}

}  // namespace

bool RegExportText(std::string_view keyPath, std::string* out, std::string* error) {
    std::string text = "REGEDIT4\r\n\r\n";
    auto& b = RegistryBinding::instance();
    std::lock_guard lock(b.mutex());
    RegistryStore* s = b.store();
    if (s == nullptr) {
        if (error) *error = "the registry is not available";
        return false;
    }
    while (!keyPath.empty() && keyPath.back() == '\\') keyPath.remove_suffix(1);
    try {
        // An empty path exports only the two real roots; HKEY_CLASSES_ROOT and HKEY_CURRENT_USER
        // lie inside them and would otherwise appear twice.
        if (keyPath.empty()) {
            s->begin(false);
            writeTree(*s, RegistryStore::kLocalMachine, "HKEY_LOCAL_MACHINE", text);
            writeTree(*s, RegistryStore::kUsers, "HKEY_USERS", text);
            s->commit();
        } else {
            auto slash = keyPath.find('\\');
            auto root = RegistryRootFromName(keyPath.substr(0, slash));
            if (!root) {
                if (error) *error = "unknown root key in \"" + std::string(keyPath) + "\"";
                return false;
            }
            std::string rest(slash == std::string_view::npos ? std::string_view() : keyPath.substr(slash + 1));
            unique_hkey key;
            // Opened through the Reg* calls, which take the same recursive lock again; the open is
            // read-only, so a missing HKEY_CURRENT_USER view key is not created. unique_hkey
            // closes the handle at scope end.
            LONG rc = RegOpenKeyExA(*root, rest.c_str(), 0, KEY_READ, key.put());
            KeyId id = 0;
            if (rc == ERROR_SUCCESS) rc = RegistryKeyIdOf(key.get(), &id);
            if (rc != ERROR_SUCCESS) {
                if (error) *error = "cannot open \"" + std::string(keyPath) + "\" (error " + std::to_string(rc) + ")";
                return false;
            }
            // The canonical long root name is used, so hkcu\Software is written as
            // HKEY_CURRENT_USER\Software; the rest keeps the caller's spelling.
            std::string path(RegistryRootName(*root));
            if (!rest.empty()) path += "\\" + rest;
            s->begin(false);
            writeTree(*s, id, path, text);
            s->commit();
        }
    } catch (const RegistryStoreError& e) {
        // On a store error the read is rolled back and *out is left untouched.
        s->rollback();
        if (error) *error = e.what();
        return false;
    }
    *out = std::move(text);
    return true;
}

}  // namespace win
