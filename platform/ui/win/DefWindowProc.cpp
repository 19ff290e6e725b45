// The default behaviour of every window.
#include <cstring>

#include "win/Gdi.h"
#include "win/NonClient.h"
#include "win/SurfaceWidget.h"
#include "win/WindowInternals.h"

namespace win {

namespace {
constexpr WPARAM SC_CLOSE = 0xF060;
}

// Unknown handles and every unlisted message return 0.
LRESULT DefWindowProcA(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = WindowManager::instance().find(h);
    if (!w) return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name that is a resource ordinal (IS_INTRESOURCE) is not copied as text.
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    // The proposed rectangle is shrunk by the frame margins for the style. Right and bottom never
    // go below left and top, so a window too small for its frame gets an empty client area.
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (r != nullptr) {
            const QMargins m = nonClientMargins(w->style, w->exStyle);
            r->left += m.left();
            r->top += m.top();
            r->right = std::max(r->left, r->right - m.right());
            r->bottom = std::max(r->top, r->bottom - m.bottom());
        }
        return 0;
    }
    case WM_NCPAINT: paintNonClient(h); return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls->background;
        // Classes without a brush return 0 and leave the background to WM_PAINT.
        if (brush == 0) return 0;
        RECT rc;
        GetClientRect(h, &rc);
        FillRect(static_cast<HDC>(wParam), &rc, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        w->text = text != nullptr ? text : "";
        // Captioned windows are marked framed and have their non-client area repainted, so the
        // title shows the new text.
        if ((w->style & WS_CAPTION) == WS_CAPTION) {
            w->frame = true;
            paintNonClient(h);
        }
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        // The text is cut to the buffer size minus the terminator: wParam 4 and "Dialog" copy
        // "Dia" and return 3.
        const std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        std::memcpy(buffer, w->text.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETREDRAW:
        w->redraw = wParam != 0;
        return 0;
    case WM_CLOSE: DestroyWindow(h); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of wParam are masked off before comparing. SC_CLOSE becomes WM_CLOSE,
        // which by default destroys the window.
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(h, WM_CLOSE, 0, 0);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (pos == nullptr) return 0;
        // WM_SIZE carries the client size and WM_MOVE the client's top-left; each value is cut to
        // 16 bits.
        if (!(pos->flags & SWP_NOSIZE))
            SendMessageA(h, WM_SIZE, SIZE_RESTORED,
                         MAKELPARAM(static_cast<WORD>(w->client.width()), static_cast<WORD>(w->client.height())));
        if (!(pos->flags & SWP_NOMOVE)) {
            const QPoint at = w->rect.topLeft() + w->client.topLeft();
            SendMessageA(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
        }
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            auto& wm = WindowManager::instance();
            // Activation moves focus to the window unless focus is already on it or on one of its
            // descendants.
            if (wm.focus == 0 || (wm.focus != h && !IsChild(h, wm.focus))) SetFocus(h);
        }
        if (w->frame || (w->style & WS_CAPTION) == WS_CAPTION) paintNonClient(h);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
        // Dialog-like parts get the button face, edits and list boxes the window colour; each
        // returns the matching system brush.
        SetBkColor(static_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(static_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return static_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        SetBkColor(static_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(static_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return static_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CONTEXTMENU:
    case WM_HELP:
        // Children pass these up to their parent.
        if (w->isChild()) return SendMessageA(w->parent, message, wParam, lParam);
        return 0;
    case WM_SETCURSOR:
        // The class cursor is set on every WM_SETCURSOR; 0 is returned either way.
        if (w->cls->cursor != 0) SetCursor(w->cls->cursor);
        return 0;
    default: return 0;
    }
}

}  // namespace win
