#pragma once
// The one exception of the registry module. It never leaves the module: the
// Reg* functions catch it and answer with an error code.

#include <stdexcept>
#include <string>

namespace win {

class RegistryStoreError : public std::runtime_error {
public:
    RegistryStoreError(int sqliteCode, const std::string& what)
        : std::runtime_error(what), code_(sqliteCode) {}
    int sqliteCode() const { return code_; }

private:
    int code_;
};

}  // namespace win
