#pragma once
// The process's Windows environment: names compared without regard to case,
// PATH in Windows form. It starts from the machine's profile ([Environment],
// with PATH, TEMP, TMP, windir, COMSPEC and PROMPT filled in from the
// system folders when the profile does not set them) or, in a program
// started through CreateProcessA, from the block its parent passed on.
// Changes stay in the process and its children, as on Windows.

#include "win/types.h"

#include <string>
#include <utility>
#include <vector>

namespace win {

// The length of the value without its zero when it fits in size characters;
// otherwise the size needed with the zero, and buffer is left alone. 0 and
// ERROR_ENVVAR_NOT_FOUND when the variable does not exist.
DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
// A null value removes the variable.
BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value);
// Replaces each %NAME% of a variable that exists by its value; the answer is
// the characters needed with the zero. When size is too small nothing is
// written.
DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size);

// The variables in the order Windows keeps them (sorted by upper-case name).
std::vector<std::pair<std::string, std::string>> environmentVariables();
// The environment as one text for a child process (see CreateProcessA), and
// the host variables that carry it.
std::string encodeEnvironment(const std::vector<std::pair<std::string, std::string>>& variables);
inline constexpr const char* kChildEnvironmentVariable = "WIN_ENVIRONMENT";
inline constexpr const char* kChildEnvironmentMachineVariable = "WIN_ENVIRONMENT_MACHINE";

}  // namespace win
