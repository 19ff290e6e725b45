#include "win/VersionStamp.h"

#include "win/VersionResource.h"

#include <cstring>

namespace win {
namespace {

// Where the fixed information starts in a block (see VersionResource.cpp).
constexpr std::size_t kFixedInfoOffset = 40;

}  // namespace

bool stampVersion(std::vector<BYTE>& file, const VersionInfoSpec& spec, std::string* error) {
    auto where = locateVersionBlock(file);
    if (where && where->inResourceDirectory) {
        if (!spec.strings.empty()) {
            if (error) *error = "an executable's version resource cannot take new texts; give only versions";
            return false;
        }
        // The fixed information of the new block replaces the old one
        // field for field; the rest of the resource stays as it is.
        auto fresh = buildVersionBlock(spec);
        BYTE* fixed = file.data() + where->offset + kFixedInfoOffset;
        std::memcpy(fixed, fresh.data() + kFixedInfoOffset, sizeof(VS_FIXEDFILEINFO));
        return true;
    }
    if (where) {
        std::size_t end = where->offset + where->length;
        bool onlyPadding = true;
        for (std::size_t i = end; i < file.size(); ++i) onlyPadding = onlyPadding && file[i] == 0 && i - end < 4;
        if (onlyPadding) file.resize(where->offset);
    }
    while (file.size() % 4 != 0) file.push_back(0);
    auto block = buildVersionBlock(spec);
    file.insert(file.end(), block.begin(), block.end());
    return true;
}

}  // namespace win
