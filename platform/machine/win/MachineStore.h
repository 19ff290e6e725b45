#pragma once
// Small text files kept beside machine.ini (short names, attributes, pending
// operations). Several processes may use one machine, so every change is
// made under an exclusive lock on the file and written by replacing it whole.

#include <filesystem>
#include <string>
#include <vector>

namespace win {

class MachineStore {
public:
    explicit MachineStore(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    // Holds the file's lock (a separate "<file>.lock") while alive.
    class Lock {
    public:
        explicit Lock(const std::filesystem::path& lockFile);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int fd_ = -1;
    };
    Lock lock() const;

    // True when the file changed (or appeared, or vanished) since the last
    // readLines; the first call answers true.
    bool changed() const;
    std::vector<std::string> readLines();
    // Replaces the file's contents (call while holding the lock).
    bool writeLines(const std::vector<std::string>& lines, std::string* error = nullptr);

private:
    struct Stamp {
        bool exists = false;
        long long size = 0;
        long long mtimeNs = 0;
        unsigned long long inode = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stamp() const;

    std::filesystem::path file_;
    bool read_ = false;
    Stamp lastStamp_;
};

}  // namespace win
