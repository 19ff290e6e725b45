#pragma once
// Builds a VS_VERSION_INFO block as Windows resource compilers lay it out:
// the fixed information, a StringFileInfo with one string table and a
// VarFileInfo with the translation. tools/setversion appends such a block to
// a file; tests build their fixtures with it.

#include "win/FileVersion.h"

#include <string>
#include <utility>
#include <vector>

namespace win {

struct VersionInfoSpec {
    WORD fileVersion[4] = {0, 0, 0, 0};
    WORD productVersion[4] = {0, 0, 0, 0};
    DWORD fileFlags = 0;
    DWORD fileOS = VOS__WINDOWS32;
    DWORD fileType = VFT_APP;
    DWORD fileSubtype = 0;
    WORD language = 0x0409;  // U.S. English
    WORD codePage = 1252;    // Windows-1252
    // Name and Windows-1252 text, in the order they are written.
    std::vector<std::pair<std::string, std::string>> strings;
};

// The block; its length is a multiple of 4.
std::vector<BYTE> buildVersionBlock(const VersionInfoSpec& spec);

// "4.0.0.1" (one to four parts of 0..65535) into four words; false when the
// text is not such a version.
bool parseVersionText(const std::string& text, WORD out[4]);

}  // namespace win
