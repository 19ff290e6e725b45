#pragma once
// Pieces shared by the built-in controls.

#include <string>

#include "win/Gdi.h"
#include "win/User.h"
#include "win/WindowObject.h"

namespace win {

LRESULT ButtonWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboListWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarWndProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressWndProc(HWND, UINT, WPARAM, LPARAM);

// Sends WM_COMMAND with the control's id and a notification code to its parent.
void notifyParent(HWND control, WORD code);
// The font a control draws with (WM_SETFONT's, else the system font).
HFONT controlFont(HWND control);
// Asks the parent for the colours of a control: selects them into dc and
// returns the background brush.
HBRUSH controlColours(HWND control, HDC dc, UINT ctlColorMessage);
// The messages that buttons and statics answer alike: font, text, enabling
// (each repaints the control) and background erasing (the paint covers it).
// Returns true with the result when it handled the message.
bool simpleControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
// Whether mouse input passes through the control's surface (group boxes,
// statics that do not notify).
void setMouseTransparent(HWND control, bool transparent);
// The window's state of a kind, made on first use.
template <class T>
T& controlState(HWND h);

// Draws a raised (or sunken) 3-D rectangle of the classic look.
void drawButtonFrame(HDC dc, RECT r, bool pushed, bool isDefault);
// Draws text embossed the way disabled controls show it.
void drawDisabledText(HDC dc, const std::string& text, RECT r, UINT format);

}  // namespace win

#include "win/WindowManager.h"

namespace win {
template <class T>
T& controlState(HWND h) {
    auto w = WindowManager::instance().find(h);
    static T none;
    if (!w) return none;
    if (!w->control) w->control = std::make_unique<T>();
    return static_cast<T&>(*w->control);
}
}  // namespace win
