#pragma once
// Writes the classic 32-bit .res layout: an empty leading entry, then for
// each resource a header (data size, header size, type, name, data version,
// memory flags, language, version, characteristics) and its data, each part
// padded to 4 bytes.

#include <string>
#include <vector>

#include "win/types.h"

namespace win {

struct ResName {
    bool isOrdinal = true;
    WORD ordinal = 0;
    std::string text;  // Windows-1252, upper case by convention
};

struct ResItem {
    ResName type;
    ResName name;
    WORD language = 0x0409;
    WORD memoryFlags = 0x1030;  // moveable, pure, discardable
    std::vector<BYTE> data;
};

std::vector<BYTE> writeResFile(const std::vector<ResItem>& items);

}  // namespace win
