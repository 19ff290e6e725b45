#pragma once
// A table of objects reached through 32-bit handle values. Each subsystem of the
// platform (kernel objects, windows, registry keys, GDI objects) keeps its own
// table, so that a handle of one kind is never mistaken for another.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace win {

template <class T>
class HandleTable {
public:
    // first: the first value handed out; step keeps handles distinct from small
    // integers and lets a table give out only multiples of 4 like Windows does.
    explicit HandleTable(std::uint32_t first = 0x100, std::uint32_t step = 4)
        : next_(first), step_(step) {}

    std::uint32_t add(std::shared_ptr<T> object) {
        std::lock_guard lock(mutex_);
        std::uint32_t h = next_;
        next_ += step_;
        objects_.emplace(h, std::move(object));
        return h;
    }

    std::shared_ptr<T> get(std::uint32_t handle) const {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : it->second;
    }

    // Removes the handle and returns its object (null when the handle was unknown).
    std::shared_ptr<T> remove(std::uint32_t handle) {
        std::lock_guard lock(mutex_);
        auto it = objects_.find(handle);
        if (it == objects_.end()) return nullptr;
        auto object = std::move(it->second);
        objects_.erase(it);
        return object;
    }

    std::size_t size() const {
        std::lock_guard lock(mutex_);
        return objects_.size();
    }

    template <class F>
    void forEach(F&& f) const {
        std::lock_guard lock(mutex_);
        for (const auto& [h, o] : objects_) f(h, o);
    }

private:
    mutable std::mutex mutex_;
    std::uint32_t next_;
    std::uint32_t step_;
    std::unordered_map<std::uint32_t, std::shared_ptr<T>> objects_;
};

}  // namespace win
