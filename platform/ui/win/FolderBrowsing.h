#pragma once
// Folder walking of the machine's drives for the file and folder dialogs.

#include <string>
#include <vector>

#include "win/types.h"

namespace win {

// "C:\A\B" (or "C:\A\B\") -> "C:\A\B"; a drive root keeps its "\".
std::string normalFolder(const std::string& path);
// The parts of the folder list: the root, then each folder down to this one.
std::vector<std::string> folderChain(const std::string& folder);
// The names of the sub-folders of a folder, sorted without regard to case.
std::vector<std::string> subFolders(const std::string& folder);
// Files of a folder matching a wildcard pattern such as "*.txt".
std::vector<std::string> filesIn(const std::string& folder, const std::string& pattern);
// "A:", "C:", ... for the drives the machine has.
std::vector<std::string> driveNames();
std::string joinPath(const std::string& folder, const std::string& name);
// Lower case of a Windows-1252 text, as the classic dialogs show names.
std::string lowerText(std::string text);

// Fills a list box with the folder list of the classic dialogs: the chain of
// folders (item data: depth) then the sub-folders (item data: depth + 1).
void fillFolderList(HWND list, const std::string& folder);
// The folder an item of such a list stands for.
std::string folderOfListItem(HWND list, int index, const std::string& current);

}  // namespace win
