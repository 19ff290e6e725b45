// The shell's folder chooser: a dialog with the machine's drives and the
// folder list of the classic dialogs.
#include <cstdlib>
#include <cstring>

#include "win/Codepage.h"
#include "win/DialogTemplate.h"
#include "win/Dialogs.h"
#include "win/FolderBrowsing.h"
#include "win/MessageBox.h"
#include "win/PathApi.h"
#include "win/PointerTable.h"
#include "win/Shell.h"
#include "win/Utf16.h"

namespace win {

namespace {

// The shell allocator that SHGetMalloc hands out. Blocks come from malloc and go back through
// free, and Release frees nothing and always answers 1, so the one shared instance can be returned
// again and again.
class ShellMalloc final : public IMalloc {
public:
    void* Alloc(ULONG size) override { return std::malloc(size); }
    void Free(void* block) override { std::free(block); }
    ULONG Release() override { return 1; }
};

// Control ids of the template; chooserProc and show reach the controls only through these.
constexpr int kTitle = 14145;    // the chooser's instruction text
constexpr int kFolders = 14146;  // the folder list
constexpr int kDrives = 14147;   // the drive list
constexpr int kPath = 14148;     // the folder now chosen

// Shared between SHBrowseForFolderA and chooserProc. info is the caller's request, and folder
// holds the starting folder going in, the folder shown while the dialog runs, and the accepted
// path coming out.
struct ChooserState {
    BROWSEINFOA* info = nullptr;
    std::string folder;
};

std::vector<BYTE> chooserTemplate() {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
    t.cx = 190;
    t.cy = 170;
    t.title = u"Browse for Folder";
    t.pointSize = 8;
    t.face = u"MS Sans Serif";
    const DialogControlSpec items[] = {
        {0x82, kTitle, SS_LEFT | SS_NOPREFIX, 6, 6, 178, 18, ""},
        {0x82, kPath, SS_LEFT | SS_NOPREFIX, 6, 26, 178, 9, ""},
        {0x83, kFolders, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 38, 178, 86, ""},
        {0x85, kDrives, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 6, 128, 178, 80, ""},
        {0x80, IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 80, 150, 50, 14, "OK"},
        {0x80, IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 134, 150, 50, 14, "Cancel"},
    };
    t.addControls(items);
    return t.write();
}

// Moves the dialog to a folder: the normalised folder becomes the label text and the list
// contents. The drive list then selects the entry that begins with lowerText of the folder's first
// two characters. With wParam -1 the search covers the whole list.
void show(HWND h, ChooserState* st, const std::string& folder) {
    st->folder = normalFolder(folder);
    SetDlgItemTextA(h, kPath, st->folder.c_str());
    fillFolderList(GetDlgItem(h, kFolders), st->folder);
    const std::string drive = lowerText(st->folder.substr(0, 2));
    SendDlgItemMessageA(h, kDrives, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(drive.c_str()));
}

INT_PTR chooserProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Before WM_INITDIALOG nothing is stored yet, so st may be null, and such messages are refused
    // at the st check below.
    auto* st = static_cast<ChooserState*>(PointerTable::toPointer(static_cast<std::uint32_t>(GetWindowLongA(h, DWL_USER))));
    if (m == WM_INITDIALOG) {
        st = reinterpret_cast<ChooserState*>(l);
        // The state pointer is kept in DWL_USER as a 32-bit PointerTable handle rather than as the
        // raw pointer.
        SetWindowLongA(h, DWL_USER, static_cast<LONG>(PointerTable::toHandle(st)));
        SetDlgItemTextA(h, kTitle, st->info->lpszTitle != nullptr ? st->info->lpszTitle : "");
        for (const auto& d : driveNames())
            SendDlgItemMessageA(h, kDrives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d.c_str()));
        show(h, st, st->folder);
        return TRUE;
    }
    if (st == nullptr || m != WM_COMMAND) return FALSE;
    HWND folders = GetDlgItem(h, kFolders);
    switch (LOWORD(w)) {
    case kFolders:
        // A single click only shows the item's folder in the path label; a double click opens it
        // and refills the list. OK reads the label, so a folder that was only single-clicked is
        // the one returned.
        if (HIWORD(w) == LBN_SELCHANGE || HIWORD(w) == LBN_DBLCLK) {
            const int index = static_cast<int>(SendMessageA(folders, LB_GETCURSEL, 0, 0));
            const std::string chosen = folderOfListItem(folders, index, st->folder);
            if (HIWORD(w) == LBN_DBLCLK) show(h, st, chosen);
            else SetDlgItemTextA(h, kPath, chosen.c_str());
        }
        return TRUE;
    case kDrives:
        if (HIWORD(w) == CBN_SELCHANGE) {
            char drive[8];
            const auto index = SendDlgItemMessageA(h, kDrives, CB_GETCURSEL, 0, 0);
            // The drive text plus a backslash gives the drive's root, so "c:" becomes c:\.
            if (SendDlgItemMessageA(h, kDrives, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(drive)) > 0)
                show(h, st, std::string(drive) + "\\");
        }
        return TRUE;
    case IDOK: {
        char path[MAX_PATH];
        // The answer is whatever the path label shows, not st->folder.
        GetDlgItemTextA(h, kPath, path, sizeof path);
        st->folder = path;
        EndDialog(h, IDOK);
        return TRUE;
    }
    case IDCANCEL: EndDialog(h, IDCANCEL); return TRUE;
    default: return FALSE;
    }
}

}  // namespace

HRESULT SHGetMalloc(IMalloc** malloc) {
    if (malloc == nullptr) return E_FAIL;
    static ShellMalloc shared;
    *malloc = &shared;
    return S_OK;
}

LPITEMIDLIST SHBrowseForFolderA(BROWSEINFOA* info) {
    if (info == nullptr) return nullptr;
    ChooserState st;
    st.info = info;
    char dir[MAX_PATH] = "C:\\";
    GetCurrentDirectoryA(MAX_PATH, dir);
    st.folder = dir;
    const auto bytes = chooserTemplate();
    const INT_PTR answer = DialogBoxIndirectParamA(0, bytes.data(), info->hwndOwner, chooserProc, reinterpret_cast<LPARAM>(&st));
    // Drops the table entry made at WM_INITDIALOG; st lives on this call's stack, so the handle
    // must not outlive the call.
    PointerTable::release(&st);
    if (answer != IDOK) return nullptr;
    const std::string path = normalFolder(st.folder);
    if (info->pszDisplayName != nullptr) {
        const auto slash = path.rfind('\\');
        const std::string name = slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
        std::strncpy(info->pszDisplayName, name.c_str(), MAX_PATH - 1);
        info->pszDisplayName[MAX_PATH - 1] = 0;
    }
    IMalloc* m = nullptr;
    SHGetMalloc(&m);
    // The item size counts its own two size bytes, the path and its NUL, and two more zero bytes
    // end the list. For C:\WORK (7 characters) cb is 10, 12 bytes are allocated, and bytes 10 and
    // 11 are the zero end.
    const std::size_t cb = 2 + path.size() + 1;
    auto* list = static_cast<BYTE*>(m->Alloc(static_cast<ULONG>(cb + 2)));
    if (list == nullptr) return nullptr;
    const WORD size = static_cast<WORD>(cb);
    std::memcpy(list, &size, 2);
    std::memcpy(list + 2, path.c_str(), path.size() + 1);
    list[cb] = 0;
    list[cb + 1] = 0;
    return reinterpret_cast<LPITEMIDLIST>(list);
}

BOOL SHGetPathFromIDListA(LPCITEMIDLIST list, LPSTR path) {
    if (list == nullptr || path == nullptr) return FALSE;
    const auto* bytes = reinterpret_cast<const BYTE*>(list);
    WORD cb = 0;
    std::memcpy(&cb, bytes, 2);
    // A size under 3 cannot hold the size field and a NUL, so the path comes out empty.
    if (cb < 3) {
        path[0] = 0;
        return FALSE;
    }
    // cb - 3 is the path length without its NUL, so 10 gives 7 for C:\WORK; longer paths are cut
    // at MAX_PATH - 1.
    const std::size_t n = std::min<std::size_t>(cb - 3, MAX_PATH - 1);
    std::memcpy(path, bytes + 2, n);
    path[n] = 0;
    return TRUE;
}

}  // namespace win
