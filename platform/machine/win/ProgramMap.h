#pragma once
// The machine's programs: a Windows command (a program name and its argument
// text) becomes a host program and its arguments through the profile's
// [Programs] map. A key is a program's name without folder and extension
// (REGEDIT, KILNPIPL) or an extension for documents (.TXT); its value is a
// host command template:
//
//   REGEDIT  = regedit %*          the arguments as the program was given them
//   VIEWER   = /usr/bin/less %~1   %~N: argument N, a Windows path made a host path
//   NOTES    = tools/notes %~*     every argument, Windows paths made host paths
//   .TXT     = /usr/bin/cat %~1    ShellExecuteA of a document: %1 is the document
//
// Arguments reach the host program in UTF-8, as host programs take them.
// %0 is the program as named; a template without any %-field gets %* at the
// end; an empty value means the machine has no such program. REGEDIT maps
// to "regedit %*" unless the profile maps it otherwise. A host program without a folder is looked for beside the running
// program, in WIN_PROGRAM_PATH and in the host's PATH; a relative one is
// taken from the machine folder.
//
// A program the map does not name still starts when the machine holds its
// file (the Windows path, or the name with .EXE, .COM or .BAT) and a host
// program of the same name in lower case stands beside the running program
// or in WIN_PROGRAM_PATH: "A:\KILNPIPL.EXE" runs kilnpipl of the build.

#include "win/types.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

struct HostCommand {
    std::filesystem::path program;
    std::vector<std::string> arguments;  // without the program itself
};

// Maps a program and its argument text. Fails with ERROR_FILE_NOT_FOUND (no
// map entry and no file, or no host program), ERROR_PATH_NOT_FOUND (the
// program's folder is missing).
std::optional<HostCommand> mapProgram(std::string_view program, std::string_view arguments, DWORD* error);

// Maps a document by its extension (".TXT" key); ERROR_NO_ASSOCIATION when the
// map has no entry for it.
std::optional<HostCommand> mapDocument(std::string_view document, std::string_view arguments, DWORD* error);

// True for an extension that names a program (EXE, COM, BAT, PIF) or none.
bool isProgramName(std::string_view name);

inline constexpr LONG ERROR_NO_ASSOCIATION = 1155;

}  // namespace win
