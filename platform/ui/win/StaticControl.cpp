// The Static class: text, icons, bitmaps, rectangles, frames and etched lines.
#include "win/ControlSupport.h"
#include "win/IconTable.h"
#include "win/Resources.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

// Per-control state. The icon and bitmap are set through STM messages or loaded at creation. Only
// a bitmap with ownsBitmap set is deleted with the control, and icons never are.
struct StaticState : WindowExtension {
    HICON icon = 0;
    HBITMAP bitmap = 0;
    bool ownsBitmap = false;  // loaded from the control's text, not given by the program
};

// The masked style bits pick exactly one kind of drawing; the other bits, such as SS_NOPREFIX,
// only modify it.
DWORD kindOf(const Window& w) { return w.style & SS_TYPEMASK; }

// For a name, the returned pointer points into text, so text must outlive every use of it.
LPCSTR resourceName(const std::string& text) {
    // "#123" names resource 123; anything else is a resource name.
    if (text.size() > 1 && text[0] == '#')
        return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(std::strtoul(text.c_str() + 1, nullptr, 10)));
    return text.c_str();
}

// Paints by kind. Rectangles and frames fill or outline the client area with a system colour.
// Images and text first clear it to the brush controlColours returns for WM_CTLCOLORSTATIC.
void paint(HWND h) {
    auto w = WindowManager::instance().find(h);
    auto& st = controlState<StaticState>(h);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    const DWORD kind = kindOf(*w);
    auto solid = [&](int colour) {
        HBRUSH b = CreateSolidBrush(GetSysColor(colour));
        FillRect(dc, &rc, b);
        DeleteObject(b);
    };
    auto frame = [&](int colour) {
        HBRUSH b = CreateSolidBrush(GetSysColor(colour));
        FrameRect(dc, &rc, b);
        DeleteObject(b);
    };
    switch (kind) {
    case SS_BLACKRECT: solid(COLOR_WINDOWFRAME); break;
    case SS_GRAYRECT: solid(COLOR_BTNSHADOW); break;
    case SS_WHITERECT: solid(COLOR_WINDOW); break;
    case SS_BLACKFRAME: frame(COLOR_WINDOWFRAME); break;
    case SS_GRAYFRAME: frame(COLOR_BTNSHADOW); break;
    case SS_WHITEFRAME: frame(COLOR_WINDOW); break;
    case SS_ETCHEDHORZ: {
        // Etched lines are a two-pixel strip along the top or left edge, whatever the control's
        // size.
        RECT r{rc.left, rc.top, rc.right, rc.top + 2};
        DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP | BF_BOTTOM);
        break;
    }
    case SS_ETCHEDVERT: {
        RECT r{rc.left, rc.top, rc.left + 2, rc.bottom};
        DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT | BF_RIGHT);
        break;
    }
    case SS_ETCHEDFRAME: {
        RECT r = rc;
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        break;
    }
    case SS_ICON: {
        HBRUSH bg = controlColours(h, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &rc, bg);
        // The icon is drawn unscaled at the top left corner; SS_CENTERIMAGE is not consulted here.
        if (st.icon != 0) DrawIcon(dc, 0, 0, st.icon);
        break;
    }
    case SS_BITMAP: {
        HBRUSH bg = controlColours(h, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &rc, bg);
        if (st.bitmap != 0) {
            HDC mem = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(mem, st.bitmap);
            BITMAP bm{};
            GetObjectA(st.bitmap, sizeof bm, &bm);
            int x = 0, y = 0;
            // Centring uses the bitmap's own size: a 40 x 20 bitmap in a 100 x 60 control lands at
            // (30, 20). A bitmap larger than the control gets negative offsets and is cut on both
            // sides.
            if (w->style & SS_CENTERIMAGE) {
                x = (rc.right - bm.bmWidth) / 2;
                y = (rc.bottom - bm.bmHeight) / 2;
            }
            BitBlt(dc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        }
        break;
    }
    default: {
        HBRUSH bg = controlColours(h, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &rc, bg);
        HGDIOBJ oldFont = SelectObject(dc, controlFont(h));
        UINT fmt = DT_EXPANDTABS;
        // Centre and right alignment wrap, SS_SIMPLE and SS_LEFTNOWORDWRAP keep to one line, and
        // any other kind, SS_LEFT included, wraps left-aligned.
        if (kind == SS_CENTER) fmt |= DT_CENTER | DT_WORDBREAK;
        else if (kind == SS_RIGHT) fmt |= DT_RIGHT | DT_WORDBREAK;
        else if (kind == SS_SIMPLE || kind == SS_LEFTNOWORDWRAP) fmt |= DT_SINGLELINE;
        else fmt |= DT_WORDBREAK;
        if (w->style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
        // SS_CENTERIMAGE on text centres it vertically, which forces a single line even for the
        // wrapping kinds.
        if (w->style & SS_CENTERIMAGE) fmt |= DT_VCENTER | DT_SINGLELINE;
        SetBkMode(dc, TRANSPARENT);
        if (IsWindowEnabled(h)) DrawTextA(dc, w->text.c_str(), -1, &rc, fmt);
        else drawDisabledText(dc, w->text, rc, fmt);
        SelectObject(dc, oldFont);
        break;
    }
    }
    EndPaint(h, &ps);
}

}  // namespace

LRESULT StaticWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = WindowManager::instance().find(h);
    if (!w) return 0;
    auto& st = controlState<StaticState>(h);
    // Messages shared by the simple controls are answered there first and never reach the switch.
    if (LRESULT result = 0; simpleControlMessage(h, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_NCCREATE:
        // Adding the static edge here means SS_SUNKEN needs no separate extended style from the
        // creator.
        if (w->style & SS_SUNKEN) w->exStyle |= WS_EX_STATICEDGE;
        return DefWindowProcA(h, message, wParam, lParam);
    case WM_CREATE: {
        // Without SS_NOTIFY the control is marked mouse-transparent, and WM_LBUTTONDOWN below
        // notifies only when SS_NOTIFY is set.
        setMouseTransparent(h, !(w->style & SS_NOTIFY));
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // Creation text given as an integer resource counts as no text, so only "#123" or a name
        // string loads an image.
        const std::string name = cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "";
        if (kindOf(*w) == SS_ICON && !name.empty()) {
            st.icon = LoadIconA(w->instance, resourceName(name));
            // A loaded icon resizes the control to 32 x 32 and keeps its position, unless
            // SS_CENTERIMAGE is set.
            if (st.icon != 0 && !(w->style & SS_CENTERIMAGE)) {
                SetWindowPos(h, 0, 0, 0, 32, 32, SWP_NOMOVE | SWP_NOZORDER);
            }
        } else if (kindOf(*w) == SS_BITMAP && !name.empty()) {
            st.bitmap = LoadBitmapA(w->instance, resourceName(name));
            st.ownsBitmap = st.bitmap != 0;
        }
        return 0;
    }
    case WM_NCDESTROY:
        // Only a bitmap loaded at creation is deleted; one given through STM_SETIMAGE stays the
        // program's.
        if (st.ownsBitmap && st.bitmap != 0) DeleteObject(st.bitmap);
        return DefWindowProcA(h, message, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_PAINT: paint(h); return 0;
    case WM_LBUTTONDOWN:
        // Notification code 0 is STN_CLICKED.
        if (w->style & SS_NOTIFY) notifyParent(h, 0);
        return 0;
    case STM_SETICON: {
        HICON old = st.icon;
        st.icon = static_cast<HICON>(wParam);
        InvalidateRect(h, nullptr, TRUE);
        // The previous icon is returned and not destroyed; freeing it is left to the caller.
        return static_cast<LRESULT>(old);
    }
    case STM_GETICON: return static_cast<LRESULT>(st.icon);
    case STM_SETIMAGE: {
        // Icons are forwarded to STM_SETICON, and any other image type is taken as a bitmap.
        if (wParam == IMAGE_ICON) return SendMessageA(h, STM_SETICON, static_cast<WPARAM>(lParam), 0);
        HBITMAP old = st.bitmap;
        st.bitmap = static_cast<HBITMAP>(lParam);
        // A bitmap loaded at creation and replaced here goes back to the caller and is no longer
        // deleted by the control.
        st.ownsBitmap = false;
        InvalidateRect(h, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    case STM_GETIMAGE: return static_cast<LRESULT>(wParam == IMAGE_ICON ? st.icon : st.bitmap);
    default: return DefWindowProcA(h, message, wParam, lParam);
    }
}

}  // namespace win
