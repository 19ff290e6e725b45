/*
 * Wraps file and folder removal so that anything marked in use, or refused with a sharing
 * violation, is queued in the machine's DeferredOps instead of failing. Each call first resolves
 * the path against the current machine, so a missing path fails with the error that resolution
 * sets. RestartMachine clears every in-use mark before replaying the queue, so replayed operations
 * meet no marks. It then empties the queue whether or not each step succeeded.
 */
#include "win/DeferredRemoval.h"

#include "win/AttributeStore.h"
#include "win/DeferredOps.h"
#include "win/FileApi.h"
#include "win/FileInternal.h"
#include "win/FileOps.h"
#include "win/Machine.h"

namespace win {

// The mark is stored under the resolved key, not the caller's spelling, so paths that resolve to
// the same key share one mark. A failure to save the mark is reported as access denied.
BOOL MarkFileInUse(LPCSTR path, BOOL inUse) {
    Machine& machine = Machine::current();
    auto r = resolveExistingPath(machine, path);
    if (!r) return FALSE;
    if (!machine.deferred().setInUse(r->path.key(), inUse != FALSE)) {
        setLastErrorCode(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

RemoveOutcome DeleteFileOrDefer(LPCSTR fileName) {
    Machine& machine = Machine::current();
    auto r = resolveExistingPath(machine, fileName);
    if (!r) return RemoveOutcome::Failed;
    if (r->isDirectory) {
        setLastErrorCode(ERROR_ACCESS_DENIED);
        return RemoveOutcome::Failed;
    }
    // A file a program holds, or one that is open without sharing deletion,
    // is in use: its deletion waits for the restart.
    bool inUse = machine.deferred().isInUse(r->path.key());
    // An unmarked file is tried at once. Only a sharing violation turns into a deferral; any other
    // error returns Failed and leaves DeleteFileA's last error in place.
    if (!inUse) {
        if (DeleteFileA(fileName)) return RemoveOutcome::Removed;
        if (GetLastError() != static_cast<DWORD>(ERROR_SHARING_VIOLATION)) return RemoveOutcome::Failed;
    }
    {
        // The queue keeps the full path rather than the upper-case key, and the restart passes it
        // to DeleteFileA as written.
        if (!machine.deferred().queue({PendingOp::Kind::Delete, r->path.full(), {}})) {
            setLastErrorCode(ERROR_ACCESS_DENIED);
            return RemoveOutcome::Failed;
        }
        return RemoveOutcome::Deferred;
    }
}

RemoveOutcome RemoveDirectoryOrDefer(LPCSTR pathName) {
    Machine& machine = Machine::current();
    auto r = resolveExistingPath(machine, pathName);
    if (!r) return RemoveOutcome::Failed;
    if (!r->isDirectory) {
        setLastErrorCode(ERROR_DIRECTORY);
        return RemoveOutcome::Failed;
    }
    // A folder that holds something in use, or something whose removal is
    // already waiting, goes at the restart after its contents.
    if (machine.deferred().isInUseBelow(r->path.key()) || machine.deferred().hasPendingBelow(r->path.key())) {
        if (!machine.deferred().queue({PendingOp::Kind::RemoveDirectory, r->path.full(), {}})) {
            setLastErrorCode(ERROR_ACCESS_DENIED);
            return RemoveOutcome::Failed;
        }
        return RemoveOutcome::Deferred;
    }
    // A folder with nothing marked or queued below it is removed now, and a failure keeps
    // RemoveDirectoryA's error.
    return RemoveDirectoryA(pathName) ? RemoveOutcome::Removed : RemoveOutcome::Failed;
}

std::vector<RestartStep> RestartMachine() {
    Machine& machine = Machine::current();
    // Marks are cleared first so that nothing replayed is held back. The queue is read once, and
    // each failed operation is recorded in its step with GetLastError and not retried.
    machine.deferred().clearInUse();
    std::vector<RestartStep> steps;
    for (const auto& op : machine.deferred().pending()) {
        RestartStep step;
        step.operation = DeferredOps::format(op);
        BOOL ok = FALSE;
        switch (op.kind) {
        case PendingOp::Kind::Delete: {
            // What was queued for deletion goes, whatever its attributes.
            DWORD error = 0;
            // The file's attribute record is erased before deleting, so stored attributes cannot
            // stop the deletion. A path that no longer resolves goes straight to DeleteFileA and
            // its error.
            if (auto r = resolvePath(machine, op.path, &error); r && r->exists)
                machine.attributes().erase(r->path.key());
            ok = DeleteFileA(op.path.c_str());
            break;
        }
        case PendingOp::Kind::RemoveDirectory: ok = RemoveDirectoryA(op.path.c_str()); break;
        case PendingOp::Kind::Move: {
            DWORD error = 0;
            auto dst = resolvePath(machine, op.target, &error);
            // An existing file at the target is deleted first, because MoveFileA does not replace
            // one. A folder at the target is left in place for MoveFileA to refuse.
            if (dst && dst->exists && !dst->isDirectory) {
                machine.attributes().erase(dst->path.key());
                DeleteFileA(op.target.c_str());
            }
            ok = MoveFileA(op.path.c_str(), op.target.c_str());
            break;
        }
        }
        step.done = ok != FALSE;
        if (!ok) step.error = GetLastError();
        steps.push_back(std::move(step));
    }
    // The whole queue is dropped, failed steps included.
    machine.deferred().clearPending();
    return steps;
}

}  // namespace win
