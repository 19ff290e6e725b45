#pragma once
// Listings of host folders for case-insensitive look-ups. A folder of
// thousands of files is read once and then answered from a map; a listing is
// read again when the folder's modification time moves, and is only kept at
// all when that time lies safely in the past, because a change made within
// the same tick of the file system's clock would not move it.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace win {

struct DirListing {
    // Entry names as ANSI (converted from the host's UTF-8), in sorted order.
    std::vector<std::string> names;
    // Upper-case ANSI name -> index into names.
    std::unordered_map<std::string, std::size_t> byUpper;
};

class DirCache {
public:
    static DirCache& instance();

    // The listing of a host folder; null when it cannot be read.
    std::shared_ptr<const DirListing> list(const std::filesystem::path& hostDir);
    // Forgets a folder after a change made through the machine.
    void invalidate(const std::filesystem::path& hostDir);

private:
    struct Cached {
        long long mtimeNs = 0;
        unsigned long long inode = 0;
        std::shared_ptr<const DirListing> listing;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Cached> cache_;
};

}  // namespace win
