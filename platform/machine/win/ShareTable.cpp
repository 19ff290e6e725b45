/*
 * Keeps one table per process of the open files, as a multimap from file key to openings, each
 * with an id, its access and its sharing. All four methods run under one mutex. open checks a
 * request against each existing opening in both directions before recording it; close removes an
 * opening by its id.
 */
#include "win/ShareTable.h"

#include "win/FileApi.h"

namespace win {

ShareTable& ShareTable::instance() {
    static ShareTable table;
    return table;
}

std::uint64_t ShareTable::open(const std::string& fileKey, DWORD access, DWORD share) {
    std::lock_guard lock(mutex_);
    auto [begin, end] = open_.equal_range(fileKey);
    // An opening without data access (attributes only) neither restricts
    // others nor is restricted, as on Windows.
    for (auto it = begin; access != 0 && it != end; ++it) {
        const Opening& e = it->second;
        if (e.access == 0) continue;
        // The new access must be allowed by the existing opening's sharing; for example, an
        // existing opening shared for reading only refuses a new writer here.
        if ((access & kRead) && !(e.share & FILE_SHARE_READ)) return 0;
        if ((access & kWrite) && !(e.share & FILE_SHARE_WRITE)) return 0;
        if ((access & kDelete) && !(e.share & FILE_SHARE_DELETE)) return 0;
        // The reverse check: the existing access must be allowed by the new opening's sharing.
        if ((e.access & kRead) && !(share & FILE_SHARE_READ)) return 0;
        if ((e.access & kWrite) && !(share & FILE_SHARE_WRITE)) return 0;
        if ((e.access & kDelete) && !(share & FILE_SHARE_DELETE)) return 0;
    }
    // Ids start at 1, so 0 can mean refusal.
    std::uint64_t id = nextId_++;
    open_.emplace(fileKey, Opening{id, access, share});
    return id;
}

void ShareTable::close(const std::string& fileKey, std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto [begin, end] = open_.equal_range(fileKey);
    // An unknown id leaves the table unchanged.
    for (auto it = begin; it != end; ++it)
        if (it->second.id == id) {
            open_.erase(it);
            return;
        }
}

bool ShareTable::canDelete(const std::string& fileKey) {
    std::lock_guard lock(mutex_);
    auto [begin, end] = open_.equal_range(fileKey);
    for (auto it = begin; it != end; ++it)
        if (it->second.access != 0 && !(it->second.share & FILE_SHARE_DELETE)) return false;
    return true;
}

bool ShareTable::isOpen(const std::string& fileKey) {
    std::lock_guard lock(mutex_);
    return open_.count(fileKey) != 0;
}

}  // namespace win
