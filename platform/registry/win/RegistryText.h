#pragma once
// Import and export of registry-editor text files ("REGEDIT4"). The text is
// Windows-1252 bytes, lines end in CR LF (LF alone is accepted on import).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "win/RegistryApi.h"

namespace win {

struct RegImportProblem {
    int line = 0;  // 1-based line number of the offending line
    std::string message;
};

struct RegImportResult {
    // False when the text could not be read or is not a registry-editor file at
    // all; nothing was imported then.
    bool readable = false;
    std::vector<RegImportProblem> problems;  // lines skipped, in file order
    int keysWritten = 0;
    int valuesWritten = 0;
};

// Imports the text into the bound registry. A malformed line is reported with
// its number and skipped; everything else is imported, in one transaction.
RegImportResult RegImportText(std::string_view text);
RegImportResult RegImportFile(const std::filesystem::path& file);

// Exports the key named by a full path ("HKEY_LOCAL_MACHINE\SOFTWARE\x") and
// its subtree, or the whole registry when keyPath is empty. Returns false and
// leaves *out untouched when the key does not exist.
bool RegExportText(std::string_view keyPath, std::string* out, std::string* error);

}  // namespace win
