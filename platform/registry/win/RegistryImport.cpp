// Import of registry-editor text ("REGEDIT4"). A line that cannot be
// understood is reported with its number and skipped; everything else is
// imported, all in one transaction so that the file costs one disc flush.

#include <cctype>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "win/RegistryInternal.h"
#include "win/RegistryText.h"

namespace win {

namespace {

// The first non-blank line must equal this exactly after trimming, and the comparison is
// case-sensitive, so "regedit4" is rejected.
constexpr std::string_view kHeader = "REGEDIT4";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Strips blanks and carriage returns from the front, and blanks, carriage returns and newlines
// from the back, so CRLF lines lose their '\r'. An all-blank line becomes empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// Splits at '\n' only and leaves any '\r' for trim. A final newline adds no empty line, but two
// newlines in a row give one. Empty text gives no lines. The views point into text, which must
// outlive them.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Only s is lowered, so prefix must be written in lower case: "DWORD:1" matches "dword:", but a
// prefix "Dword:" would never match.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// Gives the value of one hex digit in either case, or -1 for any other character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at s[*pos] == '"', undoing the two escapes
// \\ and \". Any other backslash is an error: the file's author meant a
// path and would otherwise silently lose its separators.
std::optional<std::string> readQuoted(std::string_view s, std::size_t* pos, std::string* why) {
    std::string out;
    // The caller guarantees s[*pos] is the opening quote. Scanning starts after it, and on success
    // *pos ends just past the closing quote.
    std::size_t i = *pos + 1;
    while (i < s.size()) {
        char c = s[i];
        if (c == '"') {
            *pos = i + 1;
            return out;
        }
        if (c == '\\') {
            if (i + 1 < s.size() && (s[i + 1] == '\\' || s[i + 1] == '"')) {
                out.push_back(s[i + 1]);
                i += 2;
                continue;
            }
            *why = "single backslash in a quoted text (write \\\\)";
            return std::nullopt;
        }
        out.push_back(c);
        ++i;
    }
    *why = "missing closing quote";
    return std::nullopt;
}

// Appends comma-separated bytes of one or two hex digits to *out, with blanks allowed around them:
// " 1, ab ,ff" gives 01 AB FF. "abc" fails because "ab" is read and then "c" is not a comma. Empty
// input and a trailing comma both succeed, the first with no bytes.
bool parseHexBytes(std::string_view s, std::string* out, std::string* why) {
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && isBlank(s[i])) ++i;
    };
    skipBlanks();
    while (i < s.size()) {
        int hi = hexDigit(s[i]);
        if (hi < 0) {
            *why = "bad hex byte";
            return false;
        }
        int value = hi;
        ++i;
        // The second digit is optional, so "a" alone stands for 0x0A.
        if (i < s.size() && hexDigit(s[i]) >= 0) {
            value = value * 16 + hexDigit(s[i]);
            ++i;
        }
        out->push_back(static_cast<char>(value));
        skipBlanks();
        if (i == s.size()) break;
        if (s[i] != ',') {
            *why = "hex bytes must be separated by commas";
            return false;
        }
        ++i;
        skipBlanks();
    }
    return true;
}

// One value's data as the registry stores it. remove marks the "-" form, a deletion; otherwise
// type and the raw bytes apply.
struct ParsedData {
    bool remove = false;
    DWORD type = REG_SZ;
    std::string bytes;
};

// Takes the trimmed text after '=' and tries each form in turn. why is filled only when the result
// is empty.
std::optional<ParsedData> parseData(std::string_view d, std::string* why) {
    ParsedData p;
    if (d == "-") {
        p.remove = true;
        return p;
    }
    if (!d.empty() && d.front() == '"') {
        std::size_t pos = 0;
        auto text = readQuoted(d, &pos, why);
        if (!text) return std::nullopt;
        if (!trim(d.substr(pos)).empty()) {
            *why = "text after the closing quote";
            return std::nullopt;
        }
        p.bytes = *text;
        // Text is stored with its terminating NUL, so "ab" becomes three bytes.
        p.bytes.push_back('\0');
        return p;
    }
    if (startsWithNoCase(d, "dword:")) {
        auto digits = d.substr(6);
        // At most eight digits are allowed, so v cannot go past 32 bits.
        if (digits.empty() || digits.size() > 8) {
            *why = "dword needs 1 to 8 hex digits";
            return std::nullopt;
        }
        DWORD v = 0;
        for (char c : digits) {
            int h = hexDigit(c);
            if (h < 0) {
                *why = "bad hex digit in dword";
                return std::nullopt;
            }
            v = v * 16 + static_cast<DWORD>(h);
        }
        p.type = REG_DWORD;
        // Stored least significant byte first: dword:0000001f gives 1F 00 00 00.
        for (int i = 0; i < 4; ++i) p.bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return p;
    }
    if (startsWithNoCase(d, "hex:")) {
        p.type = REG_BINARY;
        if (!parseHexBytes(d.substr(4), &p.bytes, why)) return std::nullopt;
        return p;
    }
    if (startsWithNoCase(d, "hex(")) {
        auto close = d.find("):");
        // close is the index of "):". A value of 4 means no type digits, and more than 12 means
        // more than eight. "hex(7):41,00" gives close 5 and type 7.
        if (close == std::string_view::npos || close == 4 || close > 12) {
            *why = "bad hex(type) prefix";
            return std::nullopt;
        }
        DWORD type = 0;
        for (char c : d.substr(4, close - 4)) {
            int h = hexDigit(c);
            if (h < 0) {
                *why = "bad hex(type) prefix";
                return std::nullopt;
            }
            type = type * 16 + static_cast<DWORD>(h);
        }
        p.type = type;
        if (!parseHexBytes(d.substr(close + 2), &p.bytes, why)) return std::nullopt;
        return p;
    }
    *why = "unrecognised value data";
    return std::nullopt;
}

// None means no key section yet, or the last key line deleted a key. Bad means the last key line
// failed and was reported. Open means key_ holds the key that value lines write to.
enum class Section { None, Bad, Open };

class Importer {
public:
    explicit Importer(RegImportResult& r) : r_(r) {}

    // first is the index just after the header line. Problems carry 1-based line numbers, and a
    // value spread over several lines is reported under its first line.
    void run(const std::vector<std::string_view>& lines, std::size_t first) {
        for (std::size_t i = first; i < lines.size(); ++i) {
            int number = static_cast<int>(i) + 1;
            std::string_view line = trim(lines[i]);
            if (line.empty() || line.front() == ';') continue;
            if (line.front() == '[') {
                keyLine(line, number);
                continue;
            }
            // A value name is either quoted text or '@' for the default value.
            if (line.front() == '"' || line.front() == '@') {
                std::string joined(line);
                // Hex data may go on over several lines, each but the last
                // ending in a backslash.
                if (isHexValue(joined)) {
                    // Each continuation line is trimmed and appended in place of the backslash, so
                    // "hex:01,\" followed by "  02" gives "hex:01,02". If the file ends while a
                    // backslash is still pending, the backslash stays and the data is reported as
                    // bad.
                    while (!joined.empty() && joined.back() == '\\' && i + 1 < lines.size()) {
                        joined.pop_back();
                        joined += trim(lines[++i]);
                    }
                }
                valueLine(joined, number);
                continue;
            }
            problem(number, "unrecognised line");
        }
    }

private:
    // True when the text after the last '=' starts with "hex" and ends with a backslash. Only hex
    // data is joined, so a quoted text ending in a backslash is left alone.
    static bool isHexValue(std::string_view line) {
        auto eq = line.rfind('=');
        if (eq == std::string_view::npos) return false;
        auto d = trim(line.substr(eq + 1));
        return startsWithNoCase(d, "hex") && !d.empty() && d.back() == '\\';
    }

    void problem(int line, std::string message) { r_.problems.push_back({line, std::move(message)}); }

    // Every key line ends the previous section. Until the line succeeds the section counts as Bad,
    // so the value lines under a failed key line are skipped without a report of their own.
    void keyLine(std::string_view line, int number) {
        key_.reset();
        section_ = Section::Bad;
        if (line.back() != ']') {
            problem(number, "key line without closing ]");
            return;
        }
        std::string_view inner = line.substr(1, line.size() - 2);
        bool remove = !inner.empty() && inner.front() == '-';
        if (remove) inner.remove_prefix(1);
        // The root name runs up to the first backslash, and the rest, possibly empty, is the
        // subkey path. "[HKEY_CURRENT_USER\Software\X]" gives root HKEY_CURRENT_USER and path
        // "Software\X".
        auto slash = inner.find('\\');
        auto rootName = inner.substr(0, slash);
        std::string rest(slash == std::string_view::npos ? std::string_view() : inner.substr(slash + 1));
        auto root = RegistryRootFromName(rootName);
        if (!root) {
            problem(number, "unknown root key \"" + std::string(rootName) + "\"");
            return;
        }
        if (remove) {
            // After a deletion there is no key to write to, so the value lines that follow are
            // reported as outside a key section.
            section_ = Section::None;
            // A path that is empty or made only of backslashes names the root itself.
            if (rest.find_first_not_of('\\') == std::string::npos) {
                problem(number, "a root key cannot be deleted");
                return;
            }
            LONG rc = RegistryDeleteTree(*root, rest.c_str());
            // Deleting a key that does not exist is not counted as a problem.
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND) {
                problem(number, "cannot delete the key (error " + std::to_string(rc) + ")");
            }
            return;
        }
        HKEY opened = 0;
        // Creates the key, or opens it if it already exists; keysWritten counts both cases.
        LONG rc = RegCreateKeyExA(*root, rest.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_ALL_ACCESS, nullptr, &opened, nullptr);
        if (rc != ERROR_SUCCESS) {
            problem(number, "cannot create the key (error " + std::to_string(rc) + ")");
            return;
        }
        key_.reset(opened);
        section_ = Section::Open;
        ++r_.keysWritten;
    }

    // Name and data are parsed before the section is checked, so syntax errors are still reported
    // under a failed key line. Only the write itself is skipped there.
    void valueLine(std::string_view line, int number) {
        std::string name;
        std::size_t pos = 0;
        std::string why;
        // '@' names the default value, whose name is empty.
        if (line.front() == '@') {
            pos = 1;
        } else {
            auto quoted = readQuoted(line, &pos, &why);
            if (!quoted) {
                problem(number, "bad value name: " + why);
                return;
            }
            name = *quoted;
        }
        while (pos < line.size() && isBlank(line[pos])) ++pos;
        if (pos >= line.size() || line[pos] != '=') {
            problem(number, "missing = after the value name");
            return;
        }
        auto data = parseData(trim(line.substr(pos + 1)), &why);
        if (!data) {
            problem(number, why);
            return;
        }
        if (section_ == Section::Bad) return;  // its key line was already reported
        if (section_ == Section::None) {
            problem(number, "value line outside a key section");
            return;
        }
        LONG rc;
        if (data->remove) {
            rc = RegDeleteValueA(key_.get(), name.c_str());
            // Removing a value that is not there counts as success.
            if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_SUCCESS;
        } else {
            rc = RegSetValueExA(key_.get(), name.c_str(), 0, data->type,
                                reinterpret_cast<const BYTE*>(data->bytes.data()),
                                static_cast<DWORD>(data->bytes.size()));
            // Only successful writes are counted; deletions are not.
            if (rc == ERROR_SUCCESS) ++r_.valuesWritten;
        }
        if (rc != ERROR_SUCCESS) problem(number, "cannot write the value (error " + std::to_string(rc) + ")");
    }

    // The caller's result, which must outlive the importer. Problems and counts go straight into
    // it.
    RegImportResult& r_;
    unique_hkey key_;
    Section section_ = Section::None;
};

}  // namespace

RegImportResult RegImportText(std::string_view text) {
    RegImportResult r;
    auto lines = splitLines(text);
    std::size_t first = 0;
    while (first < lines.size() && trim(lines[first]).empty()) ++first;
    if (first == lines.size() || trim(lines[first]) != kHeader) {
        r.problems.push_back({static_cast<int>(first) + 1, "not a registry file: the first line is not REGEDIT4"});
        return r;
    }
    // Opened before any line is imported, so every registry call of the import runs inside this
    // one write transaction.
    RegistryWriteBatch batch;
    if (!batch.ok()) {
        // A problem numbered 0 belongs to no line of the file.
        r.problems.push_back({0, "the registry is not available"});
        return r;
    }
    // Set once the header is accepted; a failed commit clears it again.
    r.readable = true;
    // The importer is a temporary, destroyed at the end of this statement, so any key it holds is
    // released before the commit.
    Importer(r).run(lines, first + 1);
    if (LONG rc = batch.commit(); rc != ERROR_SUCCESS) {
        r.readable = false;
        // Nothing of a failed commit is kept, so the counts are zeroed; the per-line problems
        // stay.
        r.keysWritten = r.valuesWritten = 0;
        r.problems.push_back({0, "the registry could not store the import (error " + std::to_string(rc) + ")"});
    }
    return r;
}

RegImportResult RegImportFile(const std::filesystem::path& file) {
    // Binary mode keeps the bytes as they are, and trim later removes the carriage returns of CRLF
    // lines.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        RegImportResult r;
        r.problems.push_back({0, "cannot open " + file.string()});
        return r;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return RegImportText(text);
}

}  // namespace win
