/*
 * Hands out 8.3 short names per folder key and keeps them in a line store shared between
 * processes. folders_ maps a folder key to upper-case long names and their short names; reverse_
 * is its inverse, rebuilt by index after each load or write. Lookups reload the store only when it
 * has changed. Names still missing are assigned under the store's lock, after a second reload, and
 * then the whole map is written back. A name that is already a valid 8.3 name is its own short
 * name in upper case and is never stored.
 */
#include "win/ShortNames.h"

#include "win/Codepage.h"

#include <set>

namespace win {
namespace {

// Characters a short name may hold besides letters, digits and the bytes of
// the upper half of the code page.
bool validShortChar(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    // Bytes of the upper half of the code page pass unchanged.
    if (u >= 128) return true;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// "Program Files" -> {"PROGRAMFILES", ""}, "notes.backup.txt" -> {"NOTESBACKUP", "TXT"}.
std::pair<std::string, std::string> basis(std::string_view longName) {
    std::string upper = ansiUpper(longName);
    auto lastDot = upper.rfind('.');
    std::string_view base = upper;
    std::string_view ext;
    // The base and the extension split at the last dot, unless that dot comes first: ".profile"
    // gives {"PROFILE", ""}.
    if (lastDot != std::string::npos && lastDot > 0) {
        base = std::string_view(upper).substr(0, lastDot);
        ext = std::string_view(upper).substr(lastDot + 1);
    }
    auto clean = [](std::string_view s, std::size_t max) {
        std::string out;
        for (char c : s) {
            // The limit counts characters kept, so skipped spaces and dots use no room.
            if (out.size() == max) break;
            if (c == ' ' || c == '.') continue;
            out += validShortChar(c) ? c : '_';
        }
        return out;
    };
    std::string b = clean(base, 8);
    // For example "...txt" splits at index 2 into base ".." and extension "TXT"; the base cleans
    // to nothing and becomes "_".
    if (b.empty()) b = "_";
    return {b, clean(ext, 3)};
}

std::string candidate(const std::string& base, const std::string& ext, unsigned n) {
    std::string tail = "~" + std::to_string(n);
    // The base is cut to leave room for the tail: "PROGRAMF" with n=1 gives "PROGRA~1", and with
    // n=10 gives "PROGR~10".
    std::string name = base.substr(0, 8 - std::min<std::size_t>(8, tail.size())) + tail;
    if (!ext.empty()) name += "." + ext;
    return name;
}

}  // namespace

ShortNames::ShortNames(std::filesystem::path file) : store_(std::move(file)) {}

bool ShortNames::isValid83(std::string_view name) {
    // Lower-case letters count as valid, so "readme.txt" is its own short name, "README.TXT". A
    // second dot puts '.' in the extension, and that is rejected.
    if (name.empty() || name == "." || name == "..") return false;
    auto dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    for (char c : base)
        if (!validShortChar(c)) return false;
    for (char c : ext)
        if (!validShortChar(c)) return false;
    return true;
}

void ShortNames::index() {
    reverse_.clear();
    for (const auto& [key, entries] : folders_) {
        auto& r = reverse_[key];
        for (const auto& [longUpper, shortName] : entries) r[shortName] = longUpper;
    }
}

void ShortNames::refresh() {
    // Without a change in the store, the maps in memory stand as they are.
    if (!store_.changed()) return;
    folders_.clear();
    // One line per assignment: folder key, tab, upper-case long name, tab, short name.
    for (const auto& line : store_.readLines()) {
        auto t1 = line.find('\t');
        auto t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        // A line missing either tab is skipped; a later line for the same folder and long name
        // overwrites an earlier one.
        if (t2 == std::string::npos) continue;
        folders_[line.substr(0, t1)][line.substr(t1 + 1, t2 - t1 - 1)] = line.substr(t2 + 1);
    }
    index();
}

std::vector<std::string> ShortNames::shortNamesOf(std::string_view folderKey,
                                                  const std::vector<std::string>& names) {
    std::lock_guard guard(mutex_);
    refresh();
    std::vector<std::string> result(names.size());
    std::vector<std::size_t> missing;
    auto folderIt = folders_.find(folderKey);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The fast path answers from memory without taking the store's lock.
        if (isValid83(names[i])) {
            result[i] = ansiUpper(names[i]);
        } else if (folderIt != folders_.end()) {
            auto it = folderIt->second.find(ansiUpper(names[i]));
            if (it != folderIt->second.end()) result[i] = it->second;
        }
        if (result[i].empty()) missing.push_back(i);
    }
    if (missing.empty()) return result;

    // New names are handed out under the store's lock, after taking in what
    // other processes assigned meanwhile, so two processes never give one
    // folder the same short name twice.
    auto lock = store_.lock();
    // Reloading under the lock picks up names that other processes assigned between the first read
    // and the lock.
    refresh();
    auto& folder = folders_[std::string(folderKey)];
    std::set<std::string> taken;
    // The real 8.3 names of the listing are reserved first, so a generated name never equals one
    // of them.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (isValid83(names[i])) taken.insert(result[i]);
    missing.clear();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (isValid83(names[i])) continue;
        auto it = folder.find(ansiUpper(names[i]));
        // A stored name that a real 8.3 name (or another entry) now holds is
        // handed out afresh.
        if (it != folder.end() && taken.insert(it->second).second) result[i] = it->second;
        else missing.push_back(i);
    }
    bool added = false;
    std::vector<std::string> lines;
    for (std::size_t i : missing) {
        auto [base, ext] = basis(names[i]);
        // The loop counts up until it finds a free candidate, and taken is finite.
        for (unsigned n = 1;; ++n) {
            std::string c = candidate(base, ext, n);
            if (taken.insert(c).second) {
                result[i] = c;
                break;
            }
        }
        // A name that has left the folder gives up its short name for good,
        // so that it cannot clash with the new holder when it comes back.
        std::erase_if(folder, [&](const auto& entry) { return entry.second == result[i]; });
        folder[ansiUpper(names[i])] = result[i];
        added = true;
    }
    // Each write rewrites every folder's entries, not only this one's.
    if (added) {
        for (const auto& [key, entries] : folders_)
            for (const auto& [longName, shortName] : entries) lines.push_back(key + '\t' + longName + '\t' + shortName);
        store_.writeLines(lines);
        index();
    }
    return result;
}

std::string ShortNames::shortNameOf(std::string_view folderKey, std::string_view longName,
                                    const std::vector<std::string>& names) {
    // Any name already valid as 8.3 is answered without the store. A name that is not among names
    // gives an empty string.
    if (isValid83(longName)) return ansiUpper(longName);
    auto all = shortNamesOf(folderKey, names);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (ansiEqualNoCase(names[i], longName)) return all[i];
    return {};
}

std::optional<std::string> ShortNames::longNameOf(std::string_view folderKey, std::string_view shortName,
                                                  const std::vector<std::string>& names) {
    // Short names are assigned for the whole listing, and then the short name is matched without
    // regard to case.
    auto all = shortNamesOf(folderKey, names);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (ansiEqualNoCase(all[i], shortName)) return names[i];
    return std::nullopt;
}

}  // namespace win

namespace win {

// The reverse index leads from the short name to the stored long name and, through byUpper, to the
// name as the listing spells it. If any step misses, as it does for a valid 8.3 name or a name not
// yet assigned, the full scan below answers.
std::optional<std::string> ShortNames::longNameOf(std::string_view folderKey, std::string_view shortName,
                                                  const DirListing& listing) {
    {
        std::lock_guard guard(mutex_);
        refresh();
        auto folderIt = reverse_.find(folderKey);
        if (folderIt != reverse_.end()) {
            auto it = folderIt->second.find(ansiUpper(shortName));
            if (it != folderIt->second.end()) {
                auto found = listing.byUpper.find(it->second);
                if (found != listing.byUpper.end()) return listing.names[found->second];
            }
        }
    }
    // The guarded scope has closed by this point; the fallback takes mutex_ again itself, in
    // shortNamesOf.
    return longNameOf(folderKey, shortName, listing.names);
}

}  // namespace win
