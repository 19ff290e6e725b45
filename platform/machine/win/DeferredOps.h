#pragma once
// Operations deferred to the next restart of the machine, and the marks of
// files a running program holds ("in use"). Both live in the machine folder:
// "pending" lists the operations in the order they were asked for, "inuse"
// the marked paths. A restart carries out the list and clears the marks.

#include "win/MachineStore.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace win {

struct PendingOp {
    enum class Kind { Delete, RemoveDirectory, Move };
    Kind kind = Kind::Delete;
    std::string path;    // full Windows path
    std::string target;  // Move only
};

class DeferredOps {
public:
    explicit DeferredOps(const std::filesystem::path& machineFolder);

    // key: a full long Windows path in upper case.
    bool setInUse(std::string_view key, bool inUse);
    bool isInUse(std::string_view key);
    // True when key or something below it is in use (a folder that holds a
    // file in use cannot go either).
    bool isInUseBelow(std::string_view key);
    void clearInUse();

    bool queue(const PendingOp& op);
    // True when a queued deletion or removal lies below the folder key.
    bool hasPendingBelow(std::string_view key);
    std::vector<PendingOp> pending();
    void clearPending();

    static std::string format(const PendingOp& op);

private:
    std::mutex mutex_;
    MachineStore pending_;
    MachineStore inUse_;
};

}  // namespace win
