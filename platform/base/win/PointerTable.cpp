/*
 * Gives host pointers stable 32-bit handles through one process-wide pair of maps, kept in step
 * under a single mutex. toHandle fills both maps, toPointer reads the handle side, and release
 * removes the entry from both.
 */
#include "win/PointerTable.h"

#include <mutex>
#include <unordered_map>

namespace win {

namespace {

// Handles start high so that they are never confused with small counts or
// offsets in the same records.
constexpr std::uint32_t kFirstPointerHandle = 0x00400000;

struct Tables {
    std::mutex mutex;
    std::uint32_t next = kFirstPointerHandle;
    std::unordered_map<const void*, std::uint32_t> byPointer;
    std::unordered_map<std::uint32_t, void*> byHandle;
};

Tables& tables() {
    static Tables t;
    return t;
}

}  // namespace

std::uint32_t PointerTable::toHandle(const void* p) {
    if (!p) return 0;
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    auto it = t.byPointer.find(p);
    if (it != t.byPointer.end()) return it->second;
    std::uint32_t h = t.next;
    // Handles rise by 8 and are never handed out again, so a pointer released and later registered
    // again gets a fresh handle.
    t.next += 8;
    t.byPointer.emplace(p, h);
    t.byHandle.emplace(h, const_cast<void*>(p));
    return h;
}

void* PointerTable::toPointer(std::uint32_t handle) {
    if (handle == 0) return nullptr;
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    auto it = t.byHandle.find(handle);
    return it == t.byHandle.end() ? nullptr : it->second;
}

// An unknown pointer, null included, leaves both maps untouched.
void PointerTable::release(const void* p) {
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    auto it = t.byPointer.find(p);
    if (it == t.byPointer.end()) return;
    t.byHandle.erase(it->second);
    t.byPointer.erase(it);
}

}  // namespace win
