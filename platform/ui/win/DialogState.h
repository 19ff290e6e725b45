#pragma once
// What the dialog manager keeps for each dialog window.

#include "win/Dialogs.h"
#include "win/WindowObject.h"

namespace win {

class DialogState : public WindowExtension {
public:
    ~DialogState() override;
    DLGPROC proc = nullptr;
    HFONT font = 0;
    bool ownsFont = false;
    int baseX = 4;   // dialog base units of the font
    int baseY = 8;
    WORD defId = 0;  // 0: the template's BS_DEFPUSHBUTTON decides
    bool hasDefId = false;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND savedFocus = 0;

    static DialogState* of(HWND dialog);
};

// Registers the dialog class and the built-in control classes once.
void registerSystemClasses();

// Puts the focus on a control the way the dialog manager does: edit text is
// selected and the default push button follows the focus.
void setDialogFocus(HWND dialog, HWND control);

}  // namespace win
