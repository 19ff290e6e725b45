#pragma once
// Helpers shared by the file calls of the machine.

#include "win/PathResolver.h"
#include "win/errors.h"
#include "win/types.h"

#include <optional>
#include <string>

namespace win {

class Machine;

inline void setLastErrorCode(LONG code) { SetLastError(static_cast<DWORD>(code)); }

// The key under which the share table knows a file: its host device and
// inode, or the disc entry; empty when the file does not exist.
std::string shareKeyOf(const ResolvedPath& path);

// The attributes of an existing file or folder as Windows reports them.
DWORD attributesOf(Machine& machine, const ResolvedPath& path);

// Resolves a path that must name an existing file or folder; otherwise sets
// the last error (invalid parameter, the resolver's error, or file not found).
std::optional<ResolvedPath> resolveExistingPath(Machine& machine, LPCSTR path);

// A Windows error code for a host errno.
LONG errnoToWin(int e);

// Sets the thread's open diagnostic (see LastOpenDiagnostic).
void setOpenDiagnostic(std::string text);

}  // namespace win
