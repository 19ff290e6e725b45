// GetOpenFileNameA: the classic file dialog over the machine's drives.
#include <cstring>

#include "win/Codepage.h"
#include "win/CommonDialogs.h"
#include "win/Controls.h"
#include "win/DialogTemplate.h"
#include "win/Dialogs.h"
#include "win/FileApi.h"
#include "win/FindFile.h"
#include "win/FolderBrowsing.h"
#include "win/MessageBox.h"
#include "win/PathApi.h"
#include "win/PointerTable.h"
#include "win/Resources.h"
#include "win/Utf16.h"
#include "win/WindowManager.h"

namespace win {

namespace {

// The code CommDlgExtendedError reports: reset at the start of each GetOpenFileNameA and set where
// that call or pressOk fails. It is one value for the whole process.
DWORD g_lastError = 0;

// Lives on the stack of GetOpenFileNameA while the dialog runs. ofn is the caller's structure that
// receives the answer; folder is the folder on show; pattern is the file list's wildcard, "*.*"
// until the first filter pattern replaces it.
struct FileDialogState {
    OPENFILENAMEA* ofn = nullptr;
    std::string folder;
    std::string pattern = "*.*";
};

// The dialog's state lives in its user data while it runs.
// (as a 32-bit handle of the pointer table, since window data slots are 32 bits).
FileDialogState* stateOf(HWND h) {
    return static_cast<FileDialogState*>(PointerTable::toPointer(static_cast<std::uint32_t>(GetWindowLongA(h, DWL_USER))));
}

// Builds the in-memory template used when the caller supplies none. Its control ids are the ones
// fileDialogProc, showFolder and pressOk address, so a caller's template needs the same ids for
// them to work.
std::vector<BYTE> defaultTemplate(const char* title) {
    DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    t.cx = 280;
    t.cy = 134;
    t.title = ansiToUtf16(title);
    t.pointSize = 8;
    t.face = u"MS Sans Serif";
    const DialogControlSpec items[] = {
        {0x82, kFileNameLabel, SS_LEFT, 6, 6, 76, 9, "File &name:"},
        {0x81, kFileNameEdit, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 6, 16, 90, 12, ""},
        {0x83, kFileList, LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 6, 32, 90, 68, ""},
        {0x82, -1, SS_LEFT, 110, 6, 96, 9, "&Folders:"},
        {0x82, kCurrentFolder, SS_LEFT | SS_NOPREFIX, 110, 18, 96, 9, ""},
        {0x83, kFolderList, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 110, 32, 92, 68, ""},
        {0x82, kTypeLabel, SS_LEFT, 6, 104, 90, 9, "List files of &type:"},
        {0x85, kTypeList, CBS_DROPDOWNLIST | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 6, 114, 90, 36, ""},
        {0x82, kDrivesLabel, SS_LEFT, 110, 104, 92, 9, "Dri&ves:"},
        {0x85, kDriveList, CBS_DROPDOWNLIST | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 110, 114, 92, 68, ""},
        {0x80, IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, 208, 6, 50, 14, "OK"},
        {0x80, IDCANCEL, BS_PUSHBUTTON | WS_GROUP | WS_TABSTOP, 208, 24, 50, 14, "Cancel"},
    };
    t.addControls(items);
    return t.write();
}

// Stores the normalised folder first, because the lists filled next read it, then refreshes the
// folder label in upper case, the folder list, the file list in lower case and the drive box.
void showFolder(HWND h, const std::string& folder) {
    auto* st = stateOf(h);
    st->folder = normalFolder(folder);
    SetDlgItemTextA(h, kCurrentFolder, ansiUpper(st->folder).c_str());
    fillFolderList(GetDlgItem(h, kFolderList), st->folder);
    HWND files = GetDlgItem(h, kFileList);
    SendMessageA(files, LB_RESETCONTENT, 0, 0);
    for (const auto& f : filesIn(st->folder, st->pattern))
        SendMessageA(files, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lowerText(f).c_str()));
    HWND drives = GetDlgItem(h, kDriveList);
    // The first two characters, such as "c:", are lowered to match the entries driveNames gives;
    // -1 searches the whole box.
    const std::string drive = lowerText(st->folder.substr(0, 2));
    SendMessageA(drives, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(drive.c_str()));
}

// OK without a hook: a folder list with the focus opens its folder, a name
// that is a folder opens it, any other name is the answer.
void pressOk(HWND h) {
    auto* st = stateOf(h);
    HWND folders = GetDlgItem(h, kFolderList);
    // When the folder list has focus, OK opens its selected folder instead of answering.
    if (GetFocus() == folders) {
        const int index = static_cast<int>(SendMessageA(folders, LB_GETCURSEL, 0, 0));
        showFolder(h, folderOfListItem(folders, index, st->folder));
        return;
    }
    char name[MAX_PATH] = "";
    GetDlgItemTextA(h, kFileNameEdit, name, sizeof name);
    std::string chosen = name;
    // An empty name leaves the dialog open.
    if (chosen.empty()) return;
    // A name with a drive letter counts as a full path; any other is joined to the folder on show:
    // "notes.txt" in "C:\DOCS" gives "C:\DOCS\notes.txt".
    const std::string full = chosen.size() > 1 && chosen[1] == ':' ? chosen : joinPath(st->folder, chosen);
    WIN32_FIND_DATAA data;
    HANDLE found = FindFirstFileA(full.c_str(), &data);
    if (found != INVALID_HANDLE_VALUE) {
        FindClose(found);
        // Only an existing folder is handled here; a name that matches nothing still becomes the
        // answer.
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // A folder: look into it rather than answer it.
            showFolder(h, full);
            SetDlgItemTextA(h, kFileNameEdit, "");
            return;
        }
    }
    OPENFILENAMEA* ofn = st->ofn;
    // The buffer must hold the path and its terminating zero.
    if (ofn->lpstrFile == nullptr || full.size() + 1 > ofn->nMaxFile) {
        if (ofn->lpstrFile != nullptr && ofn->nMaxFile >= 2) {
            // Too small: the first two bytes tell the size needed.
            const WORD need = static_cast<WORD>(full.size() + 1);
            std::memcpy(ofn->lpstrFile, &need, 2);
        }
        g_lastError = FNERR_BUFFERTOOSMALL;
        // Ending with FALSE makes GetOpenFileNameA return FALSE; the caller finds the reason
        // through CommDlgExtendedError.
        EndDialog(h, FALSE);
        return;
    }
    std::memcpy(ofn->lpstrFile, full.c_str(), full.size() + 1);
    const auto slash = full.rfind('\\');
    // Offsets into lpstrFile: for "C:\DOCS\a.txt" the name starts at 8 and the extension at 10.
    // With no dot after the last backslash the extension offset equals the path's length, pointing
    // at the terminating zero.
    ofn->nFileOffset = static_cast<WORD>(slash == std::string::npos ? 0 : slash + 1);
    const auto dot = full.rfind('.');
    ofn->nFileExtension = static_cast<WORD>(dot == std::string::npos || dot < ofn->nFileOffset ? full.size() : dot + 1);
    EndDialog(h, TRUE);
}

INT_PTR fileDialogProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_INITDIALOG) {
        // lParam of WM_INITDIALOG is the state GetOpenFileNameA passed; it is stored as a
        // pointer-table handle so later messages find it through stateOf.
        auto* st = reinterpret_cast<FileDialogState*>(l);
        SetWindowLongA(h, DWL_USER, static_cast<LONG>(PointerTable::toHandle(st)));
        OPENFILENAMEA* ofn = st->ofn;
        if (ofn->lpstrTitle != nullptr) SetWindowTextA(h, ofn->lpstrTitle);
        // The filter: pairs of description and pattern, each zero-terminated.
        for (const char* f = ofn->lpstrFilter; f != nullptr && *f != 0;) {
            const char* pattern = f + std::strlen(f) + 1;
            SendDlgItemMessageA(h, kTypeList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f));
            if (*pattern == 0) break;
            if (st->pattern == "*.*" && f == ofn->lpstrFilter) st->pattern = pattern;
            f = pattern + std::strlen(pattern) + 1;
        }
        SendDlgItemMessageA(h, kTypeList, CB_SETCURSEL, 0, 0);
        for (const auto& d : driveNames())
            SendDlgItemMessageA(h, kDriveList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(d.c_str()));
        if (ofn->lpstrFile != nullptr) SetDlgItemTextA(h, kFileNameEdit, ofn->lpstrFile);
        showFolder(h, st->folder);
        if (ofn->Flags & OFN_ENABLEHOOK) {
            // The hook receives the caller's OPENFILENAMEA as lParam, not the dialog state, and
            // its result becomes the dialog's.
            const UINT_PTR r = ofn->lpfnHook(h, m, w, reinterpret_cast<LPARAM>(ofn));
            return r != 0 ? TRUE : FALSE;
        }
        return TRUE;
    }
    auto* st = stateOf(h);
    // With no state found the message is left to the dialog manager.
    if (st == nullptr) return FALSE;
    // A hook sees every later message first; a nonzero result means it handled it and the built-in
    // handling is skipped.
    if ((st->ofn->Flags & OFN_ENABLEHOOK) && st->ofn->lpfnHook(h, m, w, l) != 0) return TRUE;
    if (m != WM_COMMAND) return FALSE;
    switch (LOWORD(w)) {
    case IDOK: pressOk(h); return TRUE;
    case IDCANCEL: EndDialog(h, FALSE); return TRUE;
    case kFolderList:
        if (HIWORD(w) == LBN_DBLCLK) {
            const int index = static_cast<int>(SendDlgItemMessageA(h, kFolderList, LB_GETCURSEL, 0, 0));
            showFolder(h, folderOfListItem(GetDlgItem(h, kFolderList), index, st->folder));
        }
        return TRUE;
    case kFileList:
        if (HIWORD(w) == LBN_SELCHANGE || HIWORD(w) == LBN_DBLCLK) {
            char name[MAX_PATH];
            const auto index = SendDlgItemMessageA(h, kFileList, LB_GETCURSEL, 0, 0);
            // A failed LB_GETTEXT returns a negative value and leaves the name edit as it was. A
            // double click then acts as OK.
            if (SendDlgItemMessageA(h, kFileList, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(name)) >= 0)
                SetDlgItemTextA(h, kFileNameEdit, name);
            if (HIWORD(w) == LBN_DBLCLK) pressOk(h);
        }
        return TRUE;
    case kDriveList:
        if (HIWORD(w) == CBN_SELCHANGE) {
            char drive[8];
            const auto index = SendDlgItemMessageA(h, kDriveList, CB_GETCURSEL, 0, 0);
            // The drive text plus a backslash opens that drive's root.
            if (SendDlgItemMessageA(h, kDriveList, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(drive)) > 0)
                showFolder(h, std::string(drive) + "\\");
        }
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

DWORD CommDlgExtendedError() { return g_lastError; }

BOOL GetOpenFileNameA(OPENFILENAMEA* ofn) {
    g_lastError = 0;
    // A null pointer or a size other than this structure's is refused before anything else is
    // read.
    if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAMEA)) {
        g_lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if ((ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook == nullptr) {
        g_lastError = CDERR_NOHOOK;
        return FALSE;
    }
    std::vector<BYTE> bytes;
    if (ofn->Flags & OFN_ENABLETEMPLATE) {
        if (ofn->lpTemplateName == nullptr) {
            g_lastError = CDERR_NOTEMPLATE;
            return FALSE;
        }
        HRSRC r = FindResourceA(ofn->hInstance, ofn->lpTemplateName, MAKEINTRESOURCEA(RT_DIALOG));
        if (r == 0) {
            g_lastError = CDERR_FINDRESFAILURE;
            return FALSE;
        }
        const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(ofn->hInstance, r)));
        // The resource bytes are copied into the vector that the dialog is built from.
        bytes.assign(p, p + SizeofResource(ofn->hInstance, r));
    } else {
        bytes = defaultTemplate("Open");
    }
    FileDialogState state;
    state.ofn = ofn;
    char dir[MAX_PATH] = "C:\\";
    // strncpy stops one byte short and dir was zero-filled, so the copy stays terminated. Without
    // an initial folder the current directory replaces "C:\".
    if (ofn->lpstrInitialDir != nullptr && *ofn->lpstrInitialDir != 0) std::strncpy(dir, ofn->lpstrInitialDir, MAX_PATH - 1);
    else GetCurrentDirectoryA(MAX_PATH, dir);
    state.folder = normalFolder(dir);
    const INT_PTR r = DialogBoxIndirectParamA(ofn->hInstance, bytes.data(), ofn->hwndOwner, fileDialogProc,
                                              reinterpret_cast<LPARAM>(&state));
    // The table entry for &state is released once the dialog is gone, because state is about to
    // leave scope.
    PointerTable::release(&state);
    if (r == -1) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    // Of the paths here only pressOk ends the dialog with TRUE, after writing a name; Cancel and a
    // too-small buffer give FALSE.
    return r == TRUE ? TRUE : FALSE;
}

}  // namespace win
