#pragma once
// Finds the VS_VERSION_INFO block in the bytes of a file.
//
// A Windows executable (MZ and PE headers) is read the way the loader reads
// it: the resource data directory, then the type RT_VERSION, its first name
// and its first language. Any other file, or an executable without a version
// resource, is searched for a block whose fixed information starts with the
// signature 0xFEEF04BD; when a file holds several, the last one counts, so that
// giving a file a new version by appending a block takes effect.

#include "win/types.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace win {

// Where a version block lies in the file's bytes.
struct VersionBlockLocation {
    std::size_t offset = 0;
    std::size_t length = 0;
    bool inResourceDirectory = false;  // found through an executable's resources
};

std::optional<VersionBlockLocation> locateVersionBlock(std::span<const BYTE> file);

// The block found by locateVersionBlock, copied out.
std::optional<std::vector<BYTE>> findVersionResource(std::span<const BYTE> file);

// True when bytes (which must start at a 4-byte boundary of the block) form a
// plausible VS_VERSION_INFO block: its length fits, its key is right and the
// fixed information carries the signature.
bool isVersionBlock(std::span<const BYTE> bytes);

}  // namespace win
