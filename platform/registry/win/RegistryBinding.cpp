/*
 * Holds the single process-wide registry state: the store opened from a database file, its
 * flavour, the open-handle table and an optional lazy binder. Binding closes every open handle
 * before the new store replaces the old one, and unbinding closes them too and lets the lazy
 * binder run again.
 */
#include "win/RegistryBinding.h"

#include <vector>

namespace win {

RegistryBinding& RegistryBinding::instance() {
    static RegistryBinding binding;
    return binding;
}

RegistryStore* RegistryBinding::store() {
    if (!store_ && lazyBinder_ && !lazyTried_) {
        // Called once only: a binder that fails must not be retried on every
        // registry call of the process.
        lazyTried_ = true;
        // The binder is copied before the call, so it stays alive even if the binder replaces
        // itself through setLazyBinder, which the recursive mutex allows.
        auto binder = lazyBinder_;
        binder();
    }
    return store_.get();
}

bool RegistryBinding::bind(const std::filesystem::path& file, RegistryFlavor flavor,
                           std::string* error) {
    std::lock_guard lock(mutex_);
    // The file is opened first, so a failed open leaves the old store and its handles intact.
    auto opened = RegistryStore::open(file, error);
    if (!opened) return false;
    closeAllHandles();
    store_ = std::move(opened);
    flavor_ = flavor;
    return true;
}

void RegistryBinding::unbind() {
    std::lock_guard lock(mutex_);
    closeAllHandles();
    store_.reset();
    lazyTried_ = false;
}

void RegistryBinding::setLazyBinder(std::function<void()> binder) {
    std::lock_guard lock(mutex_);
    lazyBinder_ = std::move(binder);
    lazyTried_ = false;
}

void RegistryBinding::closeAllHandles() {
    std::vector<std::uint32_t> open;
    // Handles are collected first and removed afterwards, so the table is not changed while
    // forEach walks it.
    handles_.forEach([&](std::uint32_t h, const auto&) { open.push_back(h); });
    for (auto h : open) handles_.remove(h);
}

bool RegistryBind(const std::filesystem::path& dbFile, RegistryFlavor flavor, std::string* error) {
    return RegistryBinding::instance().bind(dbFile, flavor, error);
}

void RegistryUnbind() { RegistryBinding::instance().unbind(); }

bool RegistryIsBound() {
    auto& b = RegistryBinding::instance();
    std::lock_guard lock(b.mutex());
    return b.isBound();
}

void RegistrySetLazyBinder(std::function<void()> binder) {
    RegistryBinding::instance().setLazyBinder(std::move(binder));
}

}  // namespace win
