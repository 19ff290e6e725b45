#pragma once
// The parsed resources of every registered module.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/types.h"

namespace win {

struct ResourceId {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::string name;  // upper case
    bool operator==(const ResourceId&) const = default;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language = 0;
    std::span<const BYTE> data;
};

class ResourceStore {
public:
    static ResourceStore& instance();
    bool addModule(const std::string& moduleName, std::span<const BYTE> resImage);
    void bind(HMODULE module, const std::string& moduleName);
    // The resource's handle, or 0.
    HRSRC find(HMODULE module, const ResourceId& type, const ResourceId& name) const;
    const ResourceEntry* entry(HRSRC handle) const;
    // Parses a .res image; nothing on a malformed one.
    static std::optional<std::vector<ResourceEntry>> parseRes(std::span<const BYTE> image);
    static ResourceId idOf(const char* nameOrOrdinal);

private:
    std::map<std::string, std::vector<std::size_t>> modules_;  // module name -> entry indexes
    std::map<HMODULE, std::string> bindings_;
    std::vector<ResourceEntry> entries_;
};

}  // namespace win
