#pragma once
// The shell's folder chooser and its item lists, and the help viewer.

#include "win/User.h"

namespace win {

// An item list: items of a two-byte size and their bytes, ended by a zero
// size. Ours hold one item, the folder's Windows path.
struct ITEMIDLIST {
    WORD cb;
    BYTE abID[1];
};
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using BFFCALLBACK = int (*)(HWND, UINT, LPARAM, LPARAM);

struct BROWSEINFOA {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot;  // null: the desktop
    LPSTR pszDisplayName;    // MAX_PATH characters: the chosen folder's name
    LPCSTR lpszTitle;
    UINT ulFlags;
    BFFCALLBACK lpfn;
    LPARAM lParam;
    int iImage;
};

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_DONTGOBELOWDOMAIN = 0x0002;

// The shell's allocator, through which item lists are freed.
class IMalloc {
public:
    virtual void* Alloc(ULONG size) = 0;
    virtual void Free(void* block) = 0;
    virtual ULONG Release() = 0;

protected:
    ~IMalloc() = default;
};
using HRESULT = LONG;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

HRESULT SHGetMalloc(IMalloc** malloc);
// Shows the folder chooser; the chosen folder's item list (free it with the
// shell's allocator), or null when the person cancelled.
LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info);
BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path);

// The help viewer. A help file here is a text file of topics, each under a
// line "[context number]"; HELP_CONTEXT shows that topic, HELP_CONTENTS the
// first. A missing file or topic is said so in a message box.
inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTENTS = 0x0003;
inline constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
inline constexpr UINT HELP_FINDER = 0x000B;
inline constexpr UINT HELP_WM_HELP = 0x000C;
BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, UINT_PTR data);

}  // namespace win
