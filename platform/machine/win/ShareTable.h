#pragma once
// The open files of this process, per file, with the access each opening
// asked for and the sharing it allows, so that a conflicting open, or a
// deletion of an open file, is refused as Windows refuses it.

#include "win/types.h"

#include <map>
#include <mutex>
#include <string>

namespace win {

class ShareTable {
public:
    static ShareTable& instance();

    // Access bits as seen by sharing: read, write, delete.
    static constexpr DWORD kRead = 1;
    static constexpr DWORD kWrite = 2;
    static constexpr DWORD kDelete = 4;

    // Registers an opening; 0 when it conflicts with one already there.
    std::uint64_t open(const std::string& fileKey, DWORD access, DWORD share);
    void close(const std::string& fileKey, std::uint64_t id);
    // True when nothing has the file open, or every opening allows deletion.
    bool canDelete(const std::string& fileKey);
    bool isOpen(const std::string& fileKey);

private:
    struct Opening {
        std::uint64_t id;
        DWORD access;
        DWORD share;
    };
    std::mutex mutex_;
    std::uint64_t nextId_ = 1;
    std::multimap<std::string, Opening> open_;
};

}  // namespace win
