#pragma once
// Removal deferred to the next restart. A program that holds a file (a
// running program, a loaded library) is modelled by marking the file in use;
// removing a file or folder in use queues the removal instead, and the
// caller learns that it was deferred (the installer engine turns that into
// its answer 1000 and the restart flag). RestartMachine carries out the
// queue in the order it was made.

#include "win/errors.h"
#include "win/types.h"

#include <string>
#include <vector>

namespace win {

// Marks (or unmarks) an existing file or folder as held by a program.
BOOL MarkFileInUse(LPCSTR path, BOOL inUse);

enum class RemoveOutcome { Removed, Deferred, Failed };

// Deletes a file now, or queues its deletion when it is in use. Failed sets
// the last error as DeleteFileA does.
RemoveOutcome DeleteFileOrDefer(LPCSTR fileName);
// Removes a folder now, or queues its removal when it (or something in it)
// is in use. A folder whose only remaining entries wait for deletion is
// removable at restart, after them.
RemoveOutcome RemoveDirectoryOrDefer(LPCSTR pathName);

struct RestartStep {
    std::string operation;  // one line of the queue as written in "pending"
    bool done = false;
    DWORD error = 0;        // the Windows error when not done
};

// Restarts the current machine: the programs are gone (every in-use mark is
// cleared), then each queued operation is carried out in order. Operations
// that fail are reported and dropped, as a real restart does.
std::vector<RestartStep> RestartMachine();

}  // namespace win
