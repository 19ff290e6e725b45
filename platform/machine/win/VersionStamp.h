#pragma once
// Gives a file's bytes a version, as tools/setversion does to a file.
//
// An executable with a version resource keeps its layout: the fixed
// information of its block is rewritten in place (file and product version,
// flags, type). Any other file gets a version block appended at a 4-byte
// boundary; a block appended before, which ends the file, is replaced, so
// stamping a file again does not make it grow.

#include "win/VersionBlockWriter.h"

#include <string>
#include <vector>

namespace win {

// False with a message when the file cannot take the version (an
// executable's resource cannot grow to take new texts).
bool stampVersion(std::vector<BYTE>& file, const VersionInfoSpec& spec, std::string* error);

}  // namespace win
