#pragma once
// File attributes that the host file system cannot keep (read-only, hidden,
// system, archive), stored with the machine so they survive restarts and are
// seen by every process. Keys are full long Windows paths in upper case
// ("C:\PROGRAM FILES\APP\README.TXT").

#include "win/MachineStore.h"
#include "win/types.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace win {

class AttributeStore {
public:
    explicit AttributeStore(std::filesystem::path file);

    std::optional<DWORD> get(std::string_view key);
    bool set(std::string_view key, DWORD attributes);
    // Forgets the entry and every entry below it (a removed folder).
    void erase(std::string_view key);
    // Moves the entry and every entry below it (a renamed file or folder).
    void rename(std::string_view from, std::string_view to);

private:
    void refresh();
    bool write();

    std::mutex mutex_;
    MachineStore store_;
    std::map<std::string, DWORD, std::less<>> map_;
};

}  // namespace win
