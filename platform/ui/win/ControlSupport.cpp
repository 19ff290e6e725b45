/*
 * Registers the built-in window classes once and holds the helpers the controls share. These
 * helpers send WM_COMMAND notifications to a parent, look up fonts and answer the font, text and
 * enable messages controls handle alike. They also get colours from the parent, with
 * DefWindowProcA as the fallback, and draw classic frames and disabled text. The scroll functions
 * keep position and range for the standard bars in the window object's per-bar arrays, and forward
 * SB_CTL to the scroll bar control through SBM_ messages.
 */
#include "win/ControlSupport.h"

#include "win/Controls.h"
#include "win/DialogState.h"
#include "win/SurfaceWidget.h"
#include "win/WindowInternals.h"

namespace win {

// The static flag makes every call after the first return at once.
void registerSystemClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    struct Spec {
        const char* name;
        WNDPROC proc;
        UINT style;
        int extra;
        int background;  // COLOR_* + 1, or 0
    };
    // ComboLBox is the class of the popup list that ComboBoxWndProc creates when it drops down.
    const Spec specs[] = {
        {kDialogClassName, DefDlgProcA, CS_SAVEBITS | CS_DBLCLKS, DLGWINDOWEXTRA, 0},
        {"Button", ButtonWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, 0, 0},
        {"Static", StaticWndProc, CS_DBLCLKS | CS_GLOBALCLASS, 0, 0},
        {"Edit", EditWndProc, CS_DBLCLKS | CS_GLOBALCLASS, 0, 0},
        {"ListBox", ListBoxWndProc, CS_DBLCLKS | CS_GLOBALCLASS, 0, 0},
        {"ComboBox", ComboBoxWndProc, CS_DBLCLKS | CS_GLOBALCLASS, 0, 0},
        {"ComboLBox", ComboListWndProc, CS_SAVEBITS | CS_GLOBALCLASS, 0, 0},
        {"ScrollBar", ScrollBarWndProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, 0, 0},
        {"msctls_progress32", ProgressWndProc, CS_HREDRAW | CS_VREDRAW | CS_GLOBALCLASS, 0, 0},
    };
    for (const auto& s : specs) {
        WNDCLASSA wc{};
        wc.style = s.style;
        wc.lpfnWndProc = s.proc;
        wc.cbWndExtra = s.extra;
        // Every entry has a background of 0, so no class gets a brush, and DefWindowProcA's
        // WM_ERASEBKGND erases nothing for them.
        wc.hbrBackground = static_cast<HBRUSH>(s.background);
        wc.lpszClassName = s.name;
        // Every class gets the arrow cursor.
        wc.hCursor = IDC_ARROW;
        RegisterClassA(&wc);
    }
}

void InitCommonControls() { registerSystemClasses(); }

void notifyParent(HWND control, WORD code) {
    auto w = WindowManager::instance().find(control);
    // Windows that are not children notify nobody.
    if (!w || !w->isChild()) return;
    // The low word of wParam holds the id, the high word the code, and lParam the control's
    // handle; the id is cut to 16 bits.
    SendMessageA(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code), static_cast<LPARAM>(control));
}

HFONT controlFont(HWND control) {
    auto w = WindowManager::instance().find(control);
    // A font of 0, or an unknown handle, falls back to the stock system font.
    return w && w->font != 0 ? w->font : GetStockObject(SYSTEM_FONT);
}

// Returns false for an unknown handle or any other message, leaving the caller to handle it.
bool simpleControlMessage(HWND control, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    auto w = WindowManager::instance().find(control);
    if (!w) return false;
    switch (message) {
    case WM_SETFONT:
        w->font = static_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(control, nullptr, TRUE);
        result = 0;
        return true;
    case WM_GETFONT: result = static_cast<LRESULT>(w->font); return true;
    case WM_SETTEXT:
        // The text is stored through DefWindowProcA first, then the control is repainted to show
        // it.
        result = DefWindowProcA(control, message, wParam, lParam);
        InvalidateRect(control, nullptr, TRUE);
        return true;
    case WM_ENABLE:
        InvalidateRect(control, nullptr, TRUE);
        result = 0;
        return true;
    case WM_ERASEBKGND: result = 1; return true;
    default: return false;
    }
}

// The parent answers first; a zero reply, or having no parent, falls back to DefWindowProcA. That
// sets the DC's colours and returns the brush for the message kind.
HBRUSH controlColours(HWND control, HDC dc, UINT message) {
    auto w = WindowManager::instance().find(control);
    HBRUSH brush = 0;
    if (w && w->isChild()) brush = static_cast<HBRUSH>(SendMessageA(w->parent, message, dc, static_cast<LPARAM>(control)));
    if (brush == 0) brush = static_cast<HBRUSH>(DefWindowProcA(control, message, dc, static_cast<LPARAM>(control)));
    return brush;
}

void setMouseTransparent(HWND control, bool transparent) {
    auto w = WindowManager::instance().find(control);
    // Sets a Qt attribute on the window's surface widget; windows without a surface are left
    // alone.
    if (w && w->surface) w->surface->setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
}

void drawButtonFrame(HDC dc, RECT r, bool pushed, bool isDefault) {
    HBRUSH black = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    // Default or pushed buttons get a one-pixel dark outer frame, and the rest is drawn one pixel
    // further in.
    if (isDefault || pushed) {
        FrameRect(dc, &r, black);
        InflateRect(&r, -1, -1);
    }
    // A pushed button gets a flat shadow frame instead of the raised edge.
    if (pushed) {
        HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        FrameRect(dc, &r, shadow);
        DeleteObject(shadow);
    } else {
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
    }
    DeleteObject(black);
}

void drawDisabledText(HDC dc, const std::string& text, RECT r, UINT format) {
    // The text is drawn twice: in the highlight colour shifted by (1, 1), then in gray in place.
    // The DC's previous mode and colour are restored afterwards.
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    RECT shifted = r;
    OffsetRect(&shifted, 1, 1);
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
    SetTextColor(dc, old);
    SetBkMode(dc, mode);
}

int SetScrollPos(HWND h, int bar, int pos, BOOL redraw) {
    // For SB_CTL the old position comes from the control itself; redraw is forwarded only in this
    // case.
    if (bar == SB_CTL) {
        const int old = static_cast<int>(SendMessageA(h, SBM_GETPOS, 0, 0));
        SendMessageA(h, SBM_SETPOS, static_cast<WPARAM>(pos), redraw);
        return old;
    }
    auto w = windowOf(h);
    // Only SB_HORZ and SB_VERT index the arrays; other bars return 0.
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return 0;
    const int old = w->scrollPos[bar];
    // The position is clamped into the range: min 0, max 100 and pos 150 store 100. When max is
    // below min the bound is min, so min 10 and max 5 always store 10.
    w->scrollPos[bar] = std::clamp(pos, w->scrollMin[bar], std::max(w->scrollMin[bar], w->scrollMax[bar]));
    return old;
}

int GetScrollPos(HWND h, int bar) {
    if (bar == SB_CTL) return static_cast<int>(SendMessageA(h, SBM_GETPOS, 0, 0));
    auto w = windowOf(h);
    return w && (bar == SB_HORZ || bar == SB_VERT) ? w->scrollPos[bar] : 0;
}

BOOL SetScrollRange(HWND h, int bar, int min, int max, BOOL redraw) {
    if (bar == SB_CTL) {
        // The minimum travels in wParam and the maximum in lParam.
        SendMessageA(h, SBM_SETRANGE, static_cast<WPARAM>(min), max);
        if (redraw) InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    }
    auto w = windowOf(h);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
    w->scrollMin[bar] = min;
    w->scrollMax[bar] = max;
    // The stored position is pulled into the new range, with the same rule as SetScrollPos.
    w->scrollPos[bar] = std::clamp(w->scrollPos[bar], min, std::max(min, max));
    return TRUE;
}

BOOL GetScrollRange(HWND h, int bar, int* min, int* max) {
    if (min == nullptr || max == nullptr) return FALSE;
    if (bar == SB_CTL) {
        // SBM_GETRANGE is handed the two pointers to fill.
        SendMessageA(h, SBM_GETRANGE, reinterpret_cast<WPARAM>(min), reinterpret_cast<LPARAM>(max));
        return TRUE;
    }
    auto w = windowOf(h);
    if (!w || (bar != SB_HORZ && bar != SB_VERT)) return FALSE;
    *min = w->scrollMin[bar];
    *max = w->scrollMax[bar];
    return TRUE;
}

}  // namespace win
