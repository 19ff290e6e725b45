/*
 * Path helpers and folder listing shared by the classic file dialog. normalFolder and folderChain
 * turn a drive-rooted path into the chain from the root down, entries lists files or sub-folders
 * through FindFirstFileA and FindNextFileA, and fillFolderList puts the chain and then the
 * sub-folders into a list box. folderOfListItem depends on that layout: the first chain.size()
 * items are the chain, the rest are sub-folders of the current folder.
 */
#include "win/FolderBrowsing.h"

#include <algorithm>

#include "win/Codepage.h"
#include "win/FindFile.h"
#include "win/FileApi.h"
#include "win/User.h"
#include "win/Volumes.h"

namespace win {

std::string normalFolder(const std::string& path) {
    std::string p = path;
    while (p.size() > 3 && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    if (p.size() == 2 && p[1] == ':') p += '\\';
    return p;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

std::string lowerText(std::string text) {
    for (char& c : text) c = ansiLower(c);
    return text;
}

std::vector<std::string> folderChain(const std::string& folder) {
    std::vector<std::string> chain;
    const std::string f = normalFolder(folder);
    // Anything shorter than a drive root, such as a bare name, gives an empty chain.
    if (f.size() < 3) return chain;
    chain.push_back(f.substr(0, 3));
    std::size_t at = 3;
    // Adds one prefix per backslash-separated part: "C:\A\B" gives "C:\", "C:\A", "C:\A\B".
    while (at < f.size()) {
        std::size_t end = f.find('\\', at);
        if (end == std::string::npos) end = f.size();
        chain.push_back(f.substr(0, end));
        at = end + 1;
    }
    return chain;
}

namespace {
std::vector<std::string> entries(const std::string& folder, const std::string& pattern, bool wantFolders) {
    std::vector<std::string> out;
    WIN32_FIND_DATAA data;
    HANDLE h = FindFirstFileA(joinPath(folder, pattern).c_str(), &data);
    if (h == INVALID_HANDLE_VALUE) return out;
    do {
        const std::string name = data.cFileName;
        // The "." and ".." entries are never listed.
        if (name == "." || name == "..") continue;
        const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (isFolder == wantFolders) out.push_back(name);
    } while (FindNextFileA(h, &data));
    FindClose(h);
    // Compares upper-case copies, so "b.txt" sorts after "A.TXT".
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return ansiUpper(a) < ansiUpper(b); });
    return out;
}
}  // namespace

std::vector<std::string> subFolders(const std::string& folder) { return entries(folder, "*.*", true); }

std::vector<std::string> filesIn(const std::string& folder, const std::string& pattern) {
    return entries(folder, pattern.empty() ? "*.*" : pattern, false);
}

std::vector<std::string> driveNames() {
    std::vector<std::string> out;
    const DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i)
        if (mask & (1u << i)) out.push_back(std::string(1, static_cast<char>('a' + i)) + ":");
    return out;
}

void fillFolderList(HWND list, const std::string& folder) {
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    const auto chain = folderChain(folder);
    int depth = 0;
    for (const auto& part : chain) {
        // The root shows as its lower-case letter plus ":\"; each deeper item shows only its last
        // part. The item data is the item's depth, and sub-folders get the depth the loop ends
        // with, the chain's length.
        std::string label = depth == 0 ? ansiLower(part[0]) + std::string(":\\") : part.substr(part.rfind('\\') + 1);
        const auto index = SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(label.c_str()));
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), depth++);
    }
    for (const auto& sub : subFolders(folder)) {
        const auto index = SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(sub.c_str()));
        SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(index), depth);
    }
    // Selects the current folder, the last item of the chain.
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(std::max<int>(0, static_cast<int>(chain.size()) - 1)), 0);
}

std::string folderOfListItem(HWND list, int index, const std::string& current) {
    const auto chain = folderChain(current);
    // A negative index, such as a list with no selection, keeps the current folder.
    if (index < 0) return current;
    // Indexes inside the chain map straight to that ancestor; any later one is a sub-folder, read
    // back from the list and joined to the current folder.
    if (static_cast<std::size_t>(index) < chain.size()) return chain[static_cast<std::size_t>(index)];
    char name[MAX_PATH];
    if (SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name)) < 0) return current;
    return joinPath(normalFolder(current), name);
}

}  // namespace win
