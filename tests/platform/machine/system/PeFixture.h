#pragma once
// A hand-made Windows executable image for the version-information tests:
// MZ and PE headers, one ".rsrc" section whose file offset differs from its
// address, and a resource directory with two types: an icon (type 3) whose
// data is a decoy version block, then the version (type 16). The decoy lies
// after the real block in the file, so a reader that ignores the resource
// types, or only scans for the signature, finds the wrong version.

#include "win/types.h"

#include <vector>

namespace systest {

std::vector<win::BYTE> buildPeImage(const std::vector<win::BYTE>& versionBlock,
                                    const std::vector<win::BYTE>& decoyBlock, bool pe32Plus);

}  // namespace systest
