/*
 * Holds machine.ini as an ordered list of sections, each an ordered list of key/value entries. The
 * text is parsed into that list and written back from it in the same order. Comment lines are kept
 * as keyless entries, or as the preamble when they come before any section. Every lookup is a
 * linear scan with an ASCII-only case-insensitive compare, and set() either changes a value in
 * place or appends it. makeDefault builds a fresh profile through set(). The typed accessors read
 * [System] with built-in fallbacks, validate() checks the values a program relies on, and save()
 * writes a temporary file and renames it over the real one.
 */
#include "win/Profile.h"

#include <array>

#include <charconv>
#include <fstream>
#include <sstream>

namespace win {
namespace {

// Only ASCII a to z are folded to upper case, so "drive c" matches "Drive C", while bytes above
// 127 must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

// A '\r' is stripped only at the end, which lets CRLF files parse line by line.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Values that start or end with blanks are written in double quotes so that
// a reader (or a person) sees them; " A " is a real service-pack text.
std::string quoteIfNeeded(const std::string& v) {
    // A value that starts with a quote is quoted too, so that unquote strips only the added pair:
    // the value "x" (with its quotes) is written as ""x"" and reads back as "x".
    if (!v.empty() && (v.front() == ' ' || v.back() == ' ' || v.front() == '"'))
        return '"' + v + '"';
    return v;
}

// Exactly one surrounding pair is removed. A lone '"' is shorter than two characters, so it stays
// as it is.
std::string unquote(std::string_view v) {
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') return std::string(v.substr(1, v.size() - 2));
    return std::string(v);
}

}  // namespace

// Each of these names is accepted by makeDefault.
std::vector<std::string> Profile::knownProfiles() { return {"win98", "win95", "nt4"}; }

// An unknown name returns nullopt before anything is set. The profile-specific [System] keys are
// written first, then the shared ones, and the entries keep that order in the saved file.
std::optional<Profile> Profile::makeDefault(std::string_view name) {
    Profile p;
    std::string windowsDir = "C:\\WINDOWS";
    std::string systemDir = "C:\\WINDOWS\\SYSTEM";
    if (name == "win98") {
        p.set("System", "profile", "win98");
        p.set("System", "version", "4.10.1998");
        p.set("System", "platform", "windows");
        p.set("System", "csdVersion", " A ");
        p.set("System", "productName", "Microsoft Windows 98");
    } else if (name == "win95") {
        p.set("System", "profile", "win95");
        p.set("System", "version", "4.0.950");
        p.set("System", "platform", "windows");
        p.set("System", "csdVersion", "");
        p.set("System", "productName", "Microsoft Windows 95");
        // A read-ahead of four or more makes the benchmark refuse its 2k and
        // burst tests on this platform.
        p.set("System", "cdfsPrefetch", "4");
        p.set("System", "cdfsCacheSize", "64");
    } else if (name == "nt4") {
        p.set("System", "profile", "nt4");
        p.set("System", "version", "4.0.1381");
        p.set("System", "platform", "nt");
        p.set("System", "csdVersion", "Service Pack 6");
        p.set("System", "productName", "Microsoft Windows NT");
        windowsDir = "C:\\WINNT";
        systemDir = "C:\\WINNT\\SYSTEM32";
    } else {
        return std::nullopt;
    }
    // The preamble is assigned directly because set() can only add entries inside a section.
    p.preamble_ = {
        "; A simulated Windows computer. Drive folders are relative to this folder",
        "; unless absolute; \"machine set-drive --help\" lists the keys of a drive.",
    };
    p.set("System", "counterFrequency", "1193180");
    p.set("System", "clock", "virtual");
    p.set("System", "pollCostNs", "1000");
    p.set("System", "owner", "Test User");
    p.set("System", "organization", "Test Lab");
    p.set("System", "windowsDir", windowsDir);
    p.set("System", "systemDir", systemDir);
    p.set("System", "programFilesDir", "C:\\Program Files");
    p.set("System", "tempDir", "C:\\TEMP");
    p.set("System", "longTimeFormat", "h:mm:ss tt");
    p.set("System", "shortDateFormat", "M/d/yy");

    p.set("Drive A", "type", "removable");
    p.set("Drive A", "host", "drives/a");
    p.set("Drive A", "label", "");
    p.set("Drive A", "serial", "1A2B-3C4D");
    p.set("Drive A", "fs", "FAT");
    p.set("Drive A", "maxNameLength", "255");
    p.set("Drive A", "bytesPerSector", "512");
    p.set("Drive A", "sectorsPerCluster", "1");
    p.set("Drive A", "totalBytes", "1457664");
    p.set("Drive A", "freeBytes", "1457664");

    p.set("Drive C", "type", "fixed");
    p.set("Drive C", "host", "drives/c");
    p.set("Drive C", "label", "SYSTEM");
    p.set("Drive C", "serial", "2C41-19F3");
    // C's file system follows the profile: NTFS for nt4, FAT32 for win98 and FAT for win95.
    p.set("Drive C", "fs", name == "nt4" ? "NTFS" : (name == "win98" ? "FAT32" : "FAT"));
    p.set("Drive C", "maxNameLength", "255");
    p.set("Drive C", "bytesPerSector", "512");
    p.set("Drive C", "sectorsPerCluster", "8");

    p.set("Drive D", "type", "cdrom");
    p.set("Drive D", "device", "sim:24x-cav");
    p.set("Drive D", "disc", "test");
    p.set("Drive D", "discHost", "drives/d");

    p.set("Programs", "REGEDIT", "regedit %*");

    p.set("Printer", "name", "PDF Printer");
    p.set("Printer", "pdfFolder", "printer");
    return p;
}

// If a hand-edited file repeats a section header, the first matching section answers every lookup
// and every set.
Profile::Section* Profile::findSection(std::string_view name) {
    for (auto& s : sections_)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

const Profile::Section* Profile::findSection(std::string_view name) const {
    for (const auto& s : sections_)
        if (sameName(s.name, name)) return &s;
    return nullptr;
}

// The result is built in locals and assigned only on success, so a failed parse leaves the current
// contents untouched. lineNo counts blank and comment lines too, so error messages match the
// editor's line numbers.
bool Profile::parse(std::string_view text, std::string* error) {
    std::vector<Section> parsed;
    std::vector<std::string> preamble;
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        auto nl = text.find('\n');
        std::string_view line = trim(text.substr(0, nl));
        // A final line without '\n' consumes the rest of the text and ends the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.empty()) continue;
        if (line.front() == ';' || line.front() == '#') {
            // A comment after a section header becomes a keyless entry of the latest section, so
            // it is written back in the same place.
            if (parsed.empty()) preamble.emplace_back(line);
            else parsed.back().entries.push_back({"", std::string(line)});
            continue;
        }
        if (line.front() == '[') {
            // "[Drive C" fails here, while "[ Drive C ]" is trimmed to the name "Drive C".
            if (line.back() != ']') {
                if (error) *error = "machine.ini line " + std::to_string(lineNo) + ": section header without ']'";
                return false;
            }
            parsed.push_back({std::string(trim(line.substr(1, line.size() - 2))), {}});
            continue;
        }
        auto eq = line.find('=');
        // Fails when there is no '=', when the line comes before any section, or when the key is
        // blank. An empty value is allowed.
        if (eq == std::string_view::npos || parsed.empty() || trim(line.substr(0, eq)).empty()) {
            if (error) *error = "machine.ini line " + std::to_string(lineNo) + ": expected key=value inside a section";
            return false;
        }
        // Only the first '=' splits the line, so "a=b=c" stores "b=c". Trimming happens before
        // unquoting, so quotes protect leading and trailing blanks.
        parsed.back().entries.push_back({std::string(trim(line.substr(0, eq))), unquote(trim(line.substr(eq + 1)))});
    }
    sections_ = std::move(parsed);
    preamble_ = std::move(preamble);
    return true;
}

std::string Profile::toText() const {
    std::ostringstream out;
    for (const auto& line : preamble_) out << line << '\n';
    // A blank line goes before every section except the first, and also before the first one when
    // a preamble precedes it.
    bool first = preamble_.empty();
    for (const auto& s : sections_) {
        if (!first) out << '\n';
        first = false;
        out << '[' << s.name << "]\n";
        for (const auto& e : s.entries) {
            if (e.key.empty()) out << e.value << '\n';
            else out << e.key << '=' << quoteIfNeeded(e.value) << '\n';
        }
    }
    return out.str();
}

bool Profile::load(const std::filesystem::path& file, std::string* error) {
    // Binary mode hands the bytes over unchanged, and trim() drops the '\r' of CRLF line ends.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    return parse(buf.str(), error);
}

bool Profile::save(const std::filesystem::path& file, std::string* error) const {
    // Written beside and renamed over, so that a reader never sees half a file.
    auto tmp = file;
    // "machine.ini" is first written as "machine.ini.tmp" in the same folder.
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << toText();
        if (!out) {
            if (error) *error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::optional<std::string> Profile::get(std::string_view section, std::string_view key) const {
    // An empty key is refused so that keyless comment entries are never returned as values.
    if (key.empty()) return std::nullopt;
    if (const Section* s = findSection(section))
        for (const auto& e : s->entries)
            if (sameName(e.key, key)) return e.value;
    return std::nullopt;
}

std::string Profile::get(std::string_view section, std::string_view key, std::string_view fallback) const {
    auto v = get(section, key);
    return v ? *v : std::string(fallback);
}

// The whole text must be a decimal number: "12abc", " 5", "+5" and out-of-range values all give
// the fallback.
std::int64_t Profile::getInt(std::string_view section, std::string_view key, std::int64_t fallback) const {
    auto v = get(section, key);
    if (!v || v->empty()) return fallback;
    std::int64_t result = 0;
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), result);
    if (ec != std::errc{} || ptr != v->data() + v->size()) return fallback;
    return result;
}

double Profile::getDouble(std::string_view section, std::string_view key, double fallback) const {
    auto v = get(section, key);
    if (!v || v->empty()) return fallback;
    double result = 0;
    // As in getInt, trailing text or a number that cannot be parsed gives the fallback.
    auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), result);
    if (ec != std::errc{} || ptr != v->data() + v->size()) return fallback;
    return result;
}

// A missing section is appended at the end. An existing key keeps its original spelling and only
// its value changes. An empty key is ignored, so set() never creates a comment entry.
void Profile::set(std::string_view section, std::string_view key, std::string_view value) {
    if (key.empty()) return;
    Section* s = findSection(section);
    if (!s) {
        sections_.push_back({std::string(section), {}});
        s = &sections_.back();
    }
    for (auto& e : s->entries)
        if (sameName(e.key, key)) {
            e.value = std::string(value);
            return;
        }
    s->entries.push_back({std::string(key), std::string(value)});
}

// Removes only the first case-insensitive match. It returns false for an empty key or a missing
// section.
bool Profile::remove(std::string_view section, std::string_view key) {
    if (key.empty()) return false;
    Section* s = findSection(section);
    if (!s) return false;
    for (auto it = s->entries.begin(); it != s->entries.end(); ++it)
        if (sameName(it->key, key)) {
            s->entries.erase(it);
            return true;
        }
    return false;
}

void Profile::removeSection(std::string_view section) {
    // Every section whose name matches is removed, including repeated headers.
    std::erase_if(sections_, [&](const Section& s) { return sameName(s.name, section); });
}

bool Profile::hasSection(std::string_view section) const { return findSection(section) != nullptr; }

std::vector<std::string> Profile::sections() const {
    std::vector<std::string> names;
    for (const auto& s : sections_) names.push_back(s.name);
    return names;
}

// Comment entries are skipped, so only real keys are listed, in file order.
std::vector<std::string> Profile::keys(std::string_view section) const {
    std::vector<std::string> names;
    if (const Section* s = findSection(section))
        for (const auto& e : s->entries)
            if (!e.key.empty()) names.push_back(e.key);
    return names;
}

std::string Profile::profileName() const { return get("System", "profile", "win98"); }

namespace {
// "4.10.1998" -> {4, 10, 1998}
std::array<DWORD, 3> versionParts(const std::string& v) {
    std::array<DWORD, 3> parts{0, 0, 0};
    std::size_t i = 0;
    const char* p = v.data();
    const char* end = v.data() + v.size();
    while (p < end && i < 3) {
        auto [next, ec] = std::from_chars(p, end, parts[i]);
        if (ec != std::errc{}) break;
        ++i;
        p = next;
        if (p < end && *p == '.') ++p;
    }
    return parts;
}
}  // namespace

// The fallback applies only when the key is missing; an empty version value gives 0 for every
// part.
DWORD Profile::majorVersion() const { return versionParts(get("System", "version", "4.10.1998"))[0]; }
DWORD Profile::minorVersion() const { return versionParts(get("System", "version", "4.10.1998"))[1]; }
DWORD Profile::buildNumber() const { return versionParts(get("System", "version", "4.10.1998"))[2]; }

PlatformKind Profile::platform() const {
    // Any value other than "nt", in any case, means the Windows platform.
    return sameName(get("System", "platform", "windows"), "nt") ? PlatformKind::NT : PlatformKind::Windows;
}

std::string Profile::csdVersion() const { return get("System", "csdVersion", ""); }
std::int64_t Profile::counterFrequency() const { return getInt("System", "counterFrequency", 1193180); }
// Only "real" turns the virtual clock off; every other text, even an unknown one, keeps it
// virtual.
bool Profile::virtualClock() const { return !sameName(get("System", "clock", "virtual"), "real"); }
// The default of 1000 ns gives 0.000001 s. Text that does not parse also falls back to 1000.
double Profile::pollCostSeconds() const { return static_cast<double>(getInt("System", "pollCostNs", 1000)) * 1e-9; }
std::string Profile::owner() const { return get("System", "owner", ""); }
std::string Profile::organization() const { return get("System", "organization", ""); }
std::string Profile::windowsDir() const { return get("System", "windowsDir", "C:\\WINDOWS"); }
std::string Profile::systemDir() const { return get("System", "systemDir", "C:\\WINDOWS\\SYSTEM"); }
std::string Profile::programFilesDir() const { return get("System", "programFilesDir", "C:\\Program Files"); }
std::string Profile::tempDir() const { return get("System", "tempDir", "C:\\TEMP"); }
std::string Profile::longTimeFormat() const { return get("System", "longTimeFormat", "h:mm:ss tt"); }
std::string Profile::shortDateFormat() const { return get("System", "shortDateFormat", "M/d/yy"); }

// Each key is checked only when present, and the first failure is returned.
bool Profile::validate(std::string* error) const {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    auto freqText = get("System", "counterFrequency");
    if (freqText) {
        // A fallback of -1 makes text that is not a number fail as not positive, just as "0" does.
        std::int64_t f = getInt("System", "counterFrequency", -1);
        if (f <= 0)
            return fail("[System] counterFrequency=" + *freqText + " is not a positive whole number of Hz");
        if (f > kMaxCounterFrequency)
            return fail("[System] counterFrequency=" + *freqText +
                        " Hz is above the limit of 100,000,000 Hz: at such a rate the benchmark's "
                        "starting best time of 1,000,000 ticks is shorter than 10 ms, less than a plausible read");
    }
    auto clockText = get("System", "clock");
    if (clockText && !sameName(*clockText, "virtual") && !sameName(*clockText, "real"))
        return fail("[System] clock=" + *clockText + " must be \"virtual\" or \"real\"");
    // Missing or unparsable text falls back to 0 and passes; only a parsed negative number fails.
    if (getInt("System", "pollCostNs", 0) < 0) return fail("[System] pollCostNs must not be negative");
    auto plat = get("System", "platform");
    if (plat && !sameName(*plat, "windows") && !sameName(*plat, "nt"))
        return fail("[System] platform=" + *plat + " must be \"windows\" or \"nt\"");
    return true;
}

}  // namespace win
