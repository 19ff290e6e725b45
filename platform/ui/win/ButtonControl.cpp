// The Button class: push buttons, check boxes, radio buttons and group boxes.
#include "win/Codepage.h"
#include "win/ControlSupport.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

// Per-button state kept through controlState: the BST_* check value, whether the button is held
// down, and whether it has the focus.
struct ButtonState : WindowExtension {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
};

// The button kind is the BS_TYPEMASK part of the style, and every branch below keys on it.
DWORD kindOf(const Window& w) { return w.style & BS_TYPEMASK; }

bool isCheckKind(DWORD k) { return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE; }
bool isRadioKind(DWORD k) { return k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON; }
bool isPushKind(DWORD k) { return k == BS_PUSHBUTTON || k == BS_DEFPUSHBUTTON || k == BS_USERBUTTON || k == BS_OWNERDRAW; }

// An automatic radio button that is clicked unchecks the automatic radio
// buttons of its group.
void uncheckGroup(HWND button) {
    auto& wm = WindowManager::instance();
    auto w = wm.find(button);
    if (!w || !w->isChild()) return;
    auto parent = wm.find(w->parent);
    if (!parent) return;
    const auto& list = parent->children;
    auto it = std::find(list.begin(), list.end(), button);
    if (it == list.end()) return;
    long pos = it - list.begin();
    long first = pos;
    // Walks back to the nearest earlier sibling with WS_GROUP, or to the first child, to find
    // where the group starts.
    while (first > 0) {
        auto fw = wm.find(list[static_cast<std::size_t>(first)]);
        if (fw && (fw->style & WS_GROUP)) break;
        --first;
    }
    for (long i = first; i < static_cast<long>(list.size()); ++i) {
        auto sw = wm.find(list[static_cast<std::size_t>(i)]);
        if (!sw) continue;
        // The group ends just before the next WS_GROUP sibling. The starting window is let through
        // even if it has that style itself.
        if (i > first && (sw->style & WS_GROUP)) break;
        // Only automatic radio buttons of the Button class are changed. Sending BM_SETCHECK makes
        // each of them repaint through its own window procedure.
        if (sw->handle != button && ansiEqualNoCase(sw->cls->name, "Button") && kindOf(*sw) == BS_AUTORADIOBUTTON)
            SendMessageA(sw->handle, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void click(HWND h) {
    auto w = WindowManager::instance().find(h);
    if (!w) return;
    auto& st = controlState<ButtonState>(h);
    switch (kindOf(*w)) {
    // Automatic check boxes toggle between checked and unchecked.
    case BS_AUTOCHECKBOX: SendMessageA(h, BM_SETCHECK, st.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0); break;
    // Automatic three-state boxes cycle through unchecked, checked and indeterminate, as 0 → 1 → 2
    // → 0.
    case BS_AUTO3STATE: SendMessageA(h, BM_SETCHECK, (st.check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON:
        // The group is cleared first and this button is then checked, so exactly one automatic
        // radio of the group ends up checked.
        uncheckGroup(h);
        SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
        break;
    default: break;
    }
    // The parent gets BN_CLICKED for every kind, including the manual ones whose check state click
    // leaves alone.
    notifyParent(h, BN_CLICKED);
}

void paint(HWND h) {
    auto w = WindowManager::instance().find(h);
    auto& st = controlState<ButtonState>(h);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    const DWORD kind = kindOf(*w);
    RECT rc;
    GetClientRect(h, &rc);
    HGDIOBJ oldFont = SelectObject(dc, controlFont(h));
    const bool enabled = IsWindowEnabled(h) != FALSE;
    const std::string text = w->text;
    if (isPushKind(kind)) {
        HBRUSH face = controlColours(h, dc, WM_CTLCOLORBTN);
        FillRect(dc, &rc, face);
        drawButtonFrame(dc, rc, st.pushed, kind == BS_DEFPUSHBUTTON);
        RECT tr = rc;
        // While pushed, the caption moves one pixel right and down so the button looks pressed.
        if (st.pushed) OffsetRect(&tr, 1, 1);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        const UINT fmt = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        if (enabled) DrawTextA(dc, text.c_str(), -1, &tr, fmt);
        else drawDisabledText(dc, text, tr, fmt);
        if (st.focused) {
            RECT fr = rc;
            InflateRect(&fr, -4, -4);
            DrawFocusRect(dc, &fr);
        }
    } else if (kind == BS_GROUPBOX) {
        HBRUSH bg = controlColours(h, dc, WM_CTLCOLORSTATIC);
        TEXTMETRICA tm;
        GetTextMetricsA(dc, &tm);
        // The etched frame starts half a text height down, so its top edge runs through the middle
        // of the caption.
        RECT frame{0, tm.tmHeight / 2, rc.right, rc.bottom};
        RECT outer = frame;
        DrawEdge(dc, &outer, EDGE_ETCHED, BF_RECT);
        if (!text.empty()) {
            RECT tr{8, 0, rc.right - 8, tm.tmHeight};
            // DT_CALCRECT only measures the caption. The measured rectangle, widened by 2 pixels
            // on each side, then blanks the frame line behind the text.
            DrawTextA(dc, text.c_str(), -1, &tr, DT_SINGLELINE | DT_CALCRECT);
            RECT back{tr.left - 2, 0, tr.right + 2, tm.tmHeight};
            FillRect(dc, &back, bg);
            SetBkMode(dc, TRANSPARENT);
            if (enabled) DrawTextA(dc, text.c_str(), -1, &tr, DT_SINGLELINE);
            else drawDisabledText(dc, text, tr, DT_SINGLELINE);
        }
    } else {
        HBRUSH bg = controlColours(h, dc, WM_CTLCOLORSTATIC);
        FillRect(dc, &rc, bg);
        constexpr int box = 13;  // check box and radio circle size
        // The 13-pixel box is centred vertically. BS_LEFTTEXT moves it to the right edge and puts
        // the text before it.
        const int top = (rc.bottom - box) / 2;
        const bool leftText = (w->style & BS_LEFTTEXT) != 0;
        const int boxLeft = leftText ? rc.right - box : 0;
        RECT b{boxLeft, top, boxLeft + box, top + box};
        if (isRadioKind(kind)) {
            HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
            HBRUSH white = CreateSolidBrush(GetSysColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
            HGDIOBJ op = SelectObject(dc, shadow);
            HGDIOBJ ob = SelectObject(dc, white);
            Ellipse(dc, b.left, b.top, b.right - 1, b.bottom - 1);
            if (st.check == BST_CHECKED) {
                HBRUSH dot = CreateSolidBrush(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
                SelectObject(dc, GetStockObject(NULL_PEN));
                SelectObject(dc, dot);
                // The checked dot is a 5×5 ellipse inset 4 pixels into the circle.
                Ellipse(dc, b.left + 4, b.top + 4, b.left + 9, b.top + 9);
                // The white brush is selected back before the dot brush is deleted, so the dot
                // brush is not deleted while it is still selected in the DC.
                SelectObject(dc, white);
                DeleteObject(dot);
            }
            SelectObject(dc, op);
            SelectObject(dc, ob);
            DeleteObject(shadow);
            DeleteObject(white);
        } else {
            RECT e = b;
            DrawEdge(dc, &e, EDGE_SUNKEN, BF_RECT);
            // An indeterminate box is filled with the face colour and gets a grey mark, so it
            // looks different from a checked box.
            HBRUSH inside = CreateSolidBrush(GetSysColor(enabled && st.check != BST_INDETERMINATE ? COLOR_WINDOW : COLOR_BTNFACE));
            FillRect(dc, &e, inside);
            DeleteObject(inside);
            if (st.check != BST_UNCHECKED) {
                HBRUSH mark = CreateSolidBrush(GetSysColor(enabled && st.check == BST_CHECKED ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
                // The tick: a short stroke down, then a long stroke up, 3 pixels thick.
                const int x0 = e.left + 1, y0 = e.top + 3;
                for (int i = 0; i < 7; ++i) {
                    // Column tops run y0+2, y0+3, y0+4, then y0+3, y0+2, y0+1, y0 for i = 0..6:
                    // three columns going down, four going up.
                    const int y = i < 3 ? y0 + 2 + i : y0 + 4 - (i - 2);
                    RECT col{x0 + i, y, x0 + i + 1, y + 3};
                    FillRect(dc, &col, mark);
                }
                DeleteObject(mark);
            }
        }
        // The text area keeps a 4-pixel gap from the box, on whichever side the box is.
        RECT tr{leftText ? 0 : box + 4, 0, leftText ? rc.right - box - 4 : rc.right, rc.bottom};
        SetBkMode(dc, TRANSPARENT);
        const UINT fmt = DT_VCENTER | DT_SINGLELINE;
        if (enabled) DrawTextA(dc, text.c_str(), -1, &tr, fmt);
        else drawDisabledText(dc, text, tr, fmt);
        if (st.focused && !text.empty()) {
            RECT fr = tr;
            DrawTextA(dc, text.c_str(), -1, &fr, fmt | DT_CALCRECT);
            const int height = fr.bottom - fr.top;
            // The measured text height is centred the way DT_VCENTER centres it, then grown by 1
            // pixel on every side for the focus rectangle.
            fr.top = (rc.bottom - height) / 2 - 1;
            fr.bottom = fr.top + height + 2;
            fr.left -= 1;
            fr.right += 1;
            DrawFocusRect(dc, &fr);
        }
    }
    SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

}  // namespace

LRESULT ButtonWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = WindowManager::instance().find(h);
    if (!w) return 0;
    auto& st = controlState<ButtonState>(h);
    const DWORD kind = kindOf(*w);
    // Messages shared by all controls are handled first. When that helper reports them handled,
    // its result is returned and the switch is skipped.
    if (LRESULT result = 0; simpleControlMessage(h, message, wParam, lParam, result)) return result;
    switch (message) {
    case WM_CREATE:
        // A group box is made transparent to the mouse, so clicks reach the controls it frames.
        if (kind == BS_GROUPBOX) setMouseTransparent(h, true);
        return 0;
    case WM_GETDLGCODE:
        if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (isPushKind(kind)) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (isRadioKind(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (kind == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    case WM_PAINT: paint(h); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (kind == BS_GROUPBOX) return 0;
        SetFocus(h);
        // The capture makes the button-up arrive here even when the mouse is released outside the
        // button.
        SetCapture(h);
        st.pushed = true;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        // A button-up without a press that started here is ignored.
        if (!st.pushed) return 0;
        st.pushed = false;
        ReleaseCapture();
        InvalidateRect(h, nullptr, TRUE);
        RECT rc;
        GetClientRect(h, &rc);
        // The coordinates are read as signed, so a release to the left of or above the button
        // gives negative values, fails PtInRect, and cancels the click.
        POINT p{static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
        if (PtInRect(&rc, p)) click(h);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && kind != BS_GROUPBOX) {
            st.pushed = true;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    case WM_KEYUP:
        // Releasing Space completes a press that Space started and clicks the button.
        if (wParam == VK_SPACE && st.pushed) {
            st.pushed = false;
            InvalidateRect(h, nullptr, TRUE);
            click(h);
        }
        return 0;
    case WM_CHAR: return 0;
    case WM_SETFOCUS:
        st.focused = true;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        st.focused = false;
        // Losing the focus cancels a press without clicking and frees the mouse capture if this
        // button holds it.
        if (st.pushed) {
            st.pushed = false;
            if (GetCapture() == h) ReleaseCapture();
        }
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case BM_CLICK:
        if (IsWindowEnabled(h) && kind != BS_GROUPBOX) click(h);
        return 0;
    case BM_GETCHECK: return static_cast<LRESULT>(st.check);
    case BM_SETCHECK: {
        UINT v = static_cast<UINT>(wParam);
        // Two-state kinds turn any value other than BST_CHECKED into BST_UNCHECKED. Three-state
        // kinds keep the value as given.
        if (isRadioKind(kind) || kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) v = v == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
        // Push buttons and group boxes have no check state, so the message is ignored for them.
        if (!isCheckKind(kind) && !isRadioKind(kind)) return 0;
        if (st.check != v) {
            st.check = v;
            InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
    }
    case BM_GETSTATE:
        // The check value is combined with the BST_PUSHED and BST_FOCUS bits.
        return static_cast<LRESULT>(st.check | (st.pushed ? BST_PUSHED : 0) | (st.focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        st.pushed = wParam != 0;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case BM_SETSTYLE:
        // Only the low 16 style bits, which hold the button style, are replaced, and the high
        // window-style bits are kept. A nonzero lParam asks for a redraw.
        w->style = (w->style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    default: return DefWindowProcA(h, message, wParam, lParam);
    }
}

}  // namespace win
