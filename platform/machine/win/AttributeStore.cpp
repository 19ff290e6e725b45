/*
 * Keeps a sorted map from path keys to attribute words, mirrored in a MachineStore file with one
 * line per key. Every call holds mutex_ and first reloads the map if the file has changed. Calls
 * that modify the map also hold the store's lock from before that reload until the whole map is
 * written back.
 */
#include "win/AttributeStore.h"

#include <charconv>
#include <cstdio>

namespace win {
namespace {

// A prefix match that respects path components: root C:\A matches C:\A and C:\A\B but not C:\AB. A
// root ending in a backslash, such as C:\, matches every key that begins with it. Comparison is
// exact, so it relies on keys already being upper case.
bool isSelfOrBelow(std::string_view key, std::string_view root) {
    if (!key.starts_with(root)) return false;
    return key.size() == root.size() || key[root.size()] == '\\' || root.ends_with('\\');
}

}  // namespace

AttributeStore::AttributeStore(std::filesystem::path file) : store_(std::move(file)) {}

void AttributeStore::refresh() {
    if (!store_.changed()) return;
    map_.clear();
    // One line per file: the attributes in hex, a tab, the key.
    for (const auto& line : store_.readLines()) {
        auto tab = line.find('\t');
        if (tab == std::string::npos) continue;
        DWORD value = 0;
        auto [p, ec] = std::from_chars(line.data(), line.data() + tab, value, 16);
        // Lines are skipped when the hex field is empty, is not hex, is too large for a DWORD, or
        // has other characters before the tab.
        if (ec != std::errc{} || p != line.data() + tab) continue;
        map_[line.substr(tab + 1)] = value;
    }
}

bool AttributeStore::write() {
    std::vector<std::string> lines;
    lines.reserve(map_.size());
    char hex[16];
    for (const auto& [key, value] : map_) {
        std::snprintf(hex, sizeof hex, "%08X", value);
        lines.push_back(std::string(hex) + '\t' + key);
    }
    return store_.writeLines(lines);
}

std::optional<DWORD> AttributeStore::get(std::string_view key) {
    std::lock_guard guard(mutex_);
    refresh();
    auto it = map_.find(key);
    if (it == map_.end()) return std::nullopt;
    return it->second;
}

bool AttributeStore::set(std::string_view key, DWORD attributes) {
    std::lock_guard guard(mutex_);
    auto lock = store_.lock();
    refresh();
    map_[std::string(key)] = attributes;
    return write();
}

void AttributeStore::erase(std::string_view key) {
    std::lock_guard guard(mutex_);
    auto lock = store_.lock();
    refresh();
    bool any = false;
    for (auto it = map_.begin(); it != map_.end();) {
        if (isSelfOrBelow(it->first, key)) {
            it = map_.erase(it);
            any = true;
        } else {
            ++it;
        }
    }
    // Nothing is rewritten when no key matched.
    if (any) write();
}

void AttributeStore::rename(std::string_view from, std::string_view to) {
    std::lock_guard guard(mutex_);
    auto lock = store_.lock();
    refresh();
    std::map<std::string, DWORD, std::less<>> moved;
    // Renamed entries wait in moved until the scan ends. If they were inserted directly, a new key
    // that is itself below from (renaming C:\A to C:\A\OLD) could be visited and renamed again.
    // For example, C:\A\X.TXT renamed from C:\A to C:\B becomes C:\B\X.TXT.
    for (auto it = map_.begin(); it != map_.end();) {
        if (isSelfOrBelow(it->first, from)) {
            moved[std::string(to) + it->first.substr(from.size())] = it->second;
            it = map_.erase(it);
        } else {
            ++it;
        }
    }
    if (moved.empty()) return;
    for (auto& [k, v] : moved) map_[k] = v;
    write();
}

}  // namespace win
