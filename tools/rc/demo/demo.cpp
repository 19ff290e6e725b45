// Shows the demonstration dialog of demo.rc. With a file name it fills the
// controls, saves the dialog as PNG and ends; without one it runs the
// dialog for a person.
#include <cstdio>
#include <string>

#include "resource.h"
#include "win/Controls.h"
#include "win/Dialogs.h"
#include "win/MessageBox.h"
#include "win/Resources.h"
#include "win/UserDriver.h"

namespace {

// Runs the dialog: on WM_INITDIALOG it fills every control with sample values, and it closes the
// dialog for IDCANCEL or the command id 52. Returning TRUE marks a message as handled.
win::INT_PTR demoProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM) {
    using namespace win;
    if (m == WM_INITDIALOG) {
        SetDlgItemTextA(h, IDC_NAME, "Ada Lovelace");
        // Checks IDC_TYPICAL and clears every other button in the range IDC_TYPICAL to IDC_CUSTOM.
        CheckRadioButton(h, IDC_TYPICAL, IDC_CUSTOM, IDC_TYPICAL);
        CheckDlgButton(h, IDC_SHORTCUT, BST_CHECKED);
        for (const char* f : {"C:\\Program Files\\Demo", "D:\\Demo", "C:\\Demo"})
            SendDlgItemMessageA(h, IDC_FOLDER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f));
        // Selects index 0, the first folder that was added.
        SendDlgItemMessageA(h, IDC_FOLDER, CB_SETCURSEL, 0, 0);
        for (const char* f : {"Program files", "Help files", "Samples", "Drivers"})
            SendDlgItemMessageA(h, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f));
        // Selects index 1, "Help files".
        SendDlgItemMessageA(h, IDC_LIST, LB_SETCURSEL, 1, 0);
        SendDlgItemMessageA(h, IDC_PROGRESS, PBM_SETPOS, 60, 0);
        return TRUE;
    }
    if (m == WM_COMMAND && (LOWORD(w) == IDCANCEL || LOWORD(w) == 52)) {
        // The command id becomes the result that DialogBoxParamA returns below.
        EndDialog(h, LOWORD(w));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace win;
    InitCommonControls();
    if (argc > 1) {
        // The dialog is created modeless, so this call returns at once and the program can save
        // its picture and then destroy it itself.
        HWND dialog = CreateDialogParamA(0, MAKEINTRESOURCEA(IDD_DEMO), 0, demoProc, 0);
        if (dialog == 0) {
            std::fprintf(stderr, "rc_demo: the dialog could not be made\n");
            return 1;
        }
        ShowWindow(dialog, SW_SHOW);
        UserDriver::pump();
        if (!UserDriver::savePng(dialog, argv[1])) {
            std::fprintf(stderr, "rc_demo: cannot write %s\n", argv[1]);
            return 1;
        }
        DestroyWindow(dialog);
        return 0;
    }
    // Only -1, the failure result, maps to exit status 1; closing with either button exits with 0.
    return DialogBoxParamA(0, MAKEINTRESOURCEA(IDD_DEMO), 0, demoProc, 0) == -1 ? 1 : 0;
}
