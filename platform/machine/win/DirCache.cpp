/*
 * Reads a host folder's entries with opendir, converts them to ANSI, sorts them and indexes them
 * by upper-case name; callers share the result read-only. The process-wide instance keeps one
 * listing per folder path and reuses it while stat reports the same modification time and inode.
 * Only large folders whose last change has settled are stored. invalidate lets the machine drop a
 * listing after its own changes.
 */
#include "win/DirCache.h"

#include "win/Codepage.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

namespace win {
namespace {

// A listing is cached only when the folder last changed at least this long
// before it was read (see the header).
constexpr long long kSettledNs = 100'000'000;
// Caching a small folder gains nothing over reading it.
constexpr std::size_t kCacheFrom = 64;

// Returns nanoseconds, the same unit as the st_mtim value it is subtracted from.
long long nowRealtimeNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

}  // namespace

DirCache& DirCache::instance() {
    static DirCache cache;
    return cache;
}

std::shared_ptr<const DirListing> DirCache::list(const std::filesystem::path& hostDir) {
    struct stat st {};
    if (::stat(hostDir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    long long mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec;
    const std::string key = hostDir.native();
    {
        std::lock_guard lock(mutex_);
        auto it = cache_.find(key);
        // The inode check catches a folder replaced by another that carries the same time.
        if (it != cache_.end() && it->second.mtimeNs == mtime && it->second.inode == st.st_ino)
            return it->second.listing;
    }
    // The time is taken before reading, so a change made during the read falls inside the settling
    // window and keeps the listing out of the cache.
    long long readAt = nowRealtimeNs();
    DIR* dir = ::opendir(hostDir.c_str());
    if (!dir) return nullptr;
    auto listing = std::make_shared<DirListing>();
    while (dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        listing->names.push_back(utf8ToAnsi(name));
    }
    ::closedir(dir);
    // When two names upper-case alike, emplace keeps the first in sorted order.
    std::sort(listing->names.begin(), listing->names.end());
    for (std::size_t i = 0; i < listing->names.size(); ++i)
        listing->byUpper.emplace(ansiUpper(listing->names[i]), i);
    // E.g. a folder of 100 entries last changed half a second before the read is stored, while the
    // same folder changed 50 ms before is read again next time.
    if (listing->names.size() >= kCacheFrom && readAt - mtime > kSettledNs) {
        std::lock_guard lock(mutex_);
        cache_[key] = {mtime, static_cast<unsigned long long>(st.st_ino), listing};
    }
    return listing;
}

void DirCache::invalidate(const std::filesystem::path& hostDir) {
    std::lock_guard lock(mutex_);
    cache_.erase(hostDir.native());
}

}  // namespace win
