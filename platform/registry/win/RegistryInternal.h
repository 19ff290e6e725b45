#pragma once
// Services the registry functions share with the text import and export and
// the default contents. Internal to the registry module.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "win/RegistryApi.h"
#include "win/RegistryStore.h"

namespace win {

// The root key named as registry-editor files and command lines name it
// ("HKEY_LOCAL_MACHINE", also the short forms "HKLM" and so on), any case.
std::optional<HKEY> RegistryRootFromName(std::string_view name);
// The long name of a predefined root key.
std::string_view RegistryRootName(HKEY root);

// A text in registry-editor quotes, with backslashes and quotes escaped.
std::string RegistryQuotedText(std::string_view s);

// Deletes subKey below key with its whole subtree, whatever the flavour.
// A missing key is ERROR_FILE_NOT_FOUND.
LONG RegistryDeleteTree(HKEY key, LPCSTR subKey);

// Runs a group of registry calls as one write transaction: one disc flush
// instead of one per call, and all or nothing if the store fails. Holds the
// registry lock for its lifetime.
class RegistryWriteBatch {
public:
    RegistryWriteBatch();
    ~RegistryWriteBatch();
    RegistryWriteBatch(const RegistryWriteBatch&) = delete;
    RegistryWriteBatch& operator=(const RegistryWriteBatch&) = delete;

    // False when no store is bound or its write lock could not be taken.
    bool ok() const { return store_ != nullptr; }
    LONG commit();
    RegistryStore* store() const { return store_; }

private:
    std::unique_lock<std::recursive_mutex> lock_;
    RegistryStore* store_ = nullptr;
};

// The store key an open handle (or predefined root) refers to, for reading
// whole trees at once. Takes the registry lock only for the look-up.
LONG RegistryKeyIdOf(HKEY key, KeyId* id);

}  // namespace win
