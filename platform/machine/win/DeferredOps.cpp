/*
 * Keeps two line files in the machine folder through MachineStore: "inuse" holds one upper-case
 * path key per line, and "pending" holds one deferred operation per line as a word followed by
 * tab-separated fields. Every change takes the in-process mutex and then the store's lock, reads
 * all lines, edits them and writes them all back, returning whether the write succeeded. pending()
 * parses the lines back into PendingOp values, and hasPendingBelow builds on it.
 */
#include "win/DeferredOps.h"

#include "win/Codepage.h"

namespace win {
namespace {

// Words of the pending file, one operation a line, fields separated by tabs.
constexpr std::string_view kDelete = "DELETE";
constexpr std::string_view kRemoveDir = "RMDIR";
constexpr std::string_view kMove = "MOVE";

}  // namespace

DeferredOps::DeferredOps(const std::filesystem::path& machineFolder)
    : pending_(machineFolder / "pending"), inUse_(machineFolder / "inuse") {}

// Erasing before adding keeps each key at most once: marking twice leaves one line, and unmarking
// an absent key rewrites the file unchanged.
bool DeferredOps::setInUse(std::string_view key, bool inUse) {
    std::lock_guard guard(mutex_);
    auto lock = inUse_.lock();
    auto lines = inUse_.readLines();
    std::erase(lines, std::string(key));
    if (inUse) lines.emplace_back(key);
    return inUse_.writeLines(lines);
}

bool DeferredOps::isInUse(std::string_view key) {
    std::lock_guard guard(mutex_);
    for (const auto& line : inUse_.readLines())
        if (line == key) return true;
    return false;
}

// A line counts as below key only at a path boundary. With key C:\A, the line C:\A\B matches but
// C:\AB does not. A key that ends in a backslash, such as C:\, matches any longer line that starts
// with it.
bool DeferredOps::isInUseBelow(std::string_view key) {
    std::lock_guard guard(mutex_);
    for (const auto& line : inUse_.readLines()) {
        if (line == key) return true;
        if (line.size() > key.size() && line.starts_with(key) &&
            (key.ends_with('\\') || line[key.size()] == '\\'))
            return true;
    }
    return false;
}

void DeferredOps::clearInUse() {
    std::lock_guard guard(mutex_);
    auto lock = inUse_.lock();
    inUse_.writeLines({});
}

// A Move writes both paths, so its line has two tabs, e.g. MOVE, tab, C:\A, tab, C:\B.
std::string DeferredOps::format(const PendingOp& op) {
    switch (op.kind) {
    case PendingOp::Kind::Delete: return std::string(kDelete) + '\t' + op.path;
    case PendingOp::Kind::RemoveDirectory: return std::string(kRemoveDir) + '\t' + op.path;
    case PendingOp::Kind::Move: return std::string(kMove) + '\t' + op.path + '\t' + op.target;
    }
    return {};
}

// Appending keeps the file in the order requests arrived in, which is the order RestartMachine
// replays.
bool DeferredOps::queue(const PendingOp& op) {
    std::lock_guard guard(mutex_);
    auto lock = pending_.lock();
    auto lines = pending_.readLines();
    lines.push_back(format(op));
    return pending_.writeLines(lines);
}

// A line with no tab, an unknown word, or a MOVE without its second tab is skipped rather than
// failing the whole list. For DELETE and RMDIR, everything after the first tab is the path.
std::vector<PendingOp> DeferredOps::pending() {
    std::lock_guard guard(mutex_);
    std::vector<PendingOp> ops;
    for (const auto& line : pending_.readLines()) {
        auto t1 = line.find('\t');
        if (t1 == std::string::npos) continue;
        std::string_view word = std::string_view(line).substr(0, t1);
        std::string rest = line.substr(t1 + 1);
        PendingOp op;
        if (word == kDelete) {
            op.kind = PendingOp::Kind::Delete;
            op.path = rest;
        } else if (word == kRemoveDir) {
            op.kind = PendingOp::Kind::RemoveDirectory;
            op.path = rest;
        } else if (word == kMove) {
            auto t2 = rest.find('\t');
            if (t2 == std::string::npos) continue;
            op.kind = PendingOp::Kind::Move;
            op.path = rest.substr(0, t2);
            op.target = rest.substr(t2 + 1);
        } else {
            continue;
        }
        ops.push_back(std::move(op));
    }
    return ops;
}

// Takes no lock of its own, because pending() locks while it reads. Moves are ignored. Each queued
// path is upper-cased before the same boundary test isInUseBelow uses, so key must already be
// upper case.
bool DeferredOps::hasPendingBelow(std::string_view key) {
    for (const auto& op : pending()) {
        if (op.kind == PendingOp::Kind::Move) continue;
        std::string path = ansiUpper(op.path);
        if (path.size() > key.size() && path.starts_with(key) && (key.ends_with('\\') || path[key.size()] == '\\'))
            return true;
    }
    return false;
}

void DeferredOps::clearPending() {
    std::lock_guard guard(mutex_);
    auto lock = pending_.lock();
    pending_.writeLines({});
}

}  // namespace win
