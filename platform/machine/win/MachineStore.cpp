#include "win/MachineStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace win {

MachineStore::MachineStore(std::filesystem::path file) : file_(std::move(file)) {}

MachineStore::Lock::Lock(const std::filesystem::path& lockFile) {
    // O_CREAT makes the lock file on first use. O_CLOEXEC keeps the descriptor, and with it the
    // lock, out of programs started by exec.
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd_ >= 0) {
        // Only an interruption by a signal (EINTR) makes the loop try flock again.
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
}

MachineStore::Lock::~Lock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

MachineStore::Lock MachineStore::lock() const {
    auto lockFile = file_;
    // The lock lives in its own file, because writeLines renames a new file over file_ and a lock
    // on the old inode would not cover the new one.
    lockFile += ".lock";
    return Lock(lockFile);
}

MachineStore::Stamp MachineStore::stamp() const {
    struct stat st {};
    // A missing file gives a default Stamp with exists false, so a file that appears or vanishes
    // differs from any earlier stamp.
    if (::stat(file_.c_str(), &st) != 0) return {};
    // The inode is part of the stamp because each writeLines renames in a new file, so a
    // replacement with equal size and time still counts as a change.
    return {true, static_cast<long long>(st.st_size),
            static_cast<long long>(st.st_mtim.tv_sec) * 1'000'000'000LL + st.st_mtim.tv_nsec,
            static_cast<unsigned long long>(st.st_ino)};
}

bool MachineStore::changed() const { return !read_ || stamp() != lastStamp_; }

std::vector<std::string> MachineStore::readLines() {
    // The stamp is taken before reading. If the file changes during the read, the newer file
    // differs from this stamp and the next changed() answers true.
    lastStamp_ = stamp();
    read_ = true;
    std::vector<std::string> lines;
    std::ifstream in(file_, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A trailing CR is dropped and blank lines are skipped, so a file with CRLF endings or
        // empty lines reads the same as a plain one.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

bool MachineStore::writeLines(const std::vector<std::string>& lines, std::string* error) {
    auto tmp = file_;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        for (const auto& l : lines) out << l << '\n';
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    // On the host, rename replaces an existing target in one step.
    std::filesystem::rename(tmp, file_, ec);
    if (ec) {
        if (error) *error = "cannot replace " + file_.string() + ": " + ec.message();
        return false;
    }
    // Our own write is not a change someone else made; the caller keeps its
    // in-memory copy, which is what was written.
    lastStamp_ = stamp();
    read_ = true;
    return true;
}

}  // namespace win
