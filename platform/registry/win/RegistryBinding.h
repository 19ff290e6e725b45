#pragma once
// The process-wide state behind the Reg* functions: the bound store, the
// platform flavour and the table of open key handles. Internal to the module.

#include <memory>
#include <mutex>

#include "win/HandleTable.h"
#include "win/Registry.h"
#include "win/RegistryStore.h"

namespace win {

// What a key handle refers to. The key id is never reused by the store, so a
// handle whose key was deleted (by this or another process) can tell.
struct OpenRegistryKey {
    KeyId id = 0;
    REGSAM access = 0;
};

class RegistryBinding {
public:
    static RegistryBinding& instance();

    // Held by every registry call for its whole duration; recursive because
    // the text import runs the Reg* functions inside its own transaction.
    std::recursive_mutex& mutex() { return mutex_; }

    // The bound store, binding lazily first; null when nothing is bound.
    RegistryStore* store();
    RegistryFlavor flavor() const { return flavor_; }
    HandleTable<OpenRegistryKey>& handles() { return handles_; }

    bool bind(const std::filesystem::path& file, RegistryFlavor flavor, std::string* error);
    void unbind();
    bool isBound() const { return store_ != nullptr; }
    void setLazyBinder(std::function<void()> binder);

private:
    RegistryBinding() = default;
    void closeAllHandles();

    std::recursive_mutex mutex_;
    std::unique_ptr<RegistryStore> store_;
    RegistryFlavor flavor_ = RegistryFlavor::Windows95;
    HandleTable<OpenRegistryKey> handles_;
    std::function<void()> lazyBinder_;
    bool lazyTried_ = false;
};

}  // namespace win
