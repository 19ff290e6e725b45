// The ComboBox class as a drop-down list (CBS_DROPDOWNLIST): a field showing
// the chosen item and a list that drops down below it.
#include "win/ControlSupport.h"
#include "win/ListControls.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

// Width in pixels of the arrow button at the right end of the field; paint splits the client area
// at edge.right minus this.
constexpr int kButtonWidth = 16;  // the drop-down arrow button

// Per-window combo state, made by controlState on first use; the popup list reaches the same
// instance through its owner's handle, so both window procedures share it.
struct ComboState : ItemList {
    // Handle of the open popup list, 0 while closed; every "is it dropped" test in this file
    // checks this value.
    HWND dropList = 0;
    // dropDown subtracts the field's current window height from this to size the list, so it stays
    // the total height given at creation.
    int droppedHeight = 100;  // height of field and list together, from the creation size
    // Set to current on each drop-down, then moved by the arrow keys or the mouse; Enter passes it
    // to choose.
    int hot = -1;             // item under the mouse or the arrow keys while dropped
    // Set on WM_SETFOCUS and cleared on WM_KILLFOCUS; paint draws the highlighted field and the
    // focus rectangle only while this is set and the list is closed.
    bool focused = false;
};

// One row's height: tmHeight of the control's font on a screen DC, kept at least 1 so the list's
// divisions by it never divide by zero.
int itemHeight(HWND h) {
    HDC dc = GetDC(h);
    SelectObject(dc, controlFont(h));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    ReleaseDC(h, dc);
    return std::max(1, static_cast<int>(tm.tmHeight));
}

// dropList is cleared before DestroyWindow, so code run during destruction sees the combo as
// closed, and a second call returns at once. WM_DESTROY passes notify false, so the parent gets no
// CBN_CLOSEUP then; the repaint redraws the button raised.
void closeUp(HWND h, bool notify) {
    auto& st = controlState<ComboState>(h);
    if (st.dropList == 0) return;
    HWND list = st.dropList;
    st.dropList = 0;
    DestroyWindow(list);
    if (notify) notifyParent(h, CBN_CLOSEUP);
    InvalidateRect(h, nullptr, TRUE);
}

// changed is computed before the range check; an index outside 0..size-1 leaves current as it was.
// Example: current 2, choose(2) repaints but sends no CBN_SELCHANGE.
void choose(HWND h, int index) {
    auto& st = controlState<ComboState>(h);
    const bool changed = index != st.current;
    if (index >= 0 && index < static_cast<int>(st.items.size())) st.current = index;
    InvalidateRect(h, nullptr, TRUE);
    if (changed) notifyParent(h, CBN_SELCHANGE);
}

// The parent gets CBN_DROPDOWN before the items are counted, so items it adds in response count
// toward the list height.
void dropDown(HWND h) {
    auto& st = controlState<ComboState>(h);
    if (st.dropList != 0) return;
    notifyParent(h, CBN_DROPDOWN);
    RECT r;
    GetWindowRect(h, &r);
    const int ih = itemHeight(h);
    // The list height is the creation height minus the field's height, capped at all items and at
    // least one row, plus 2. Example: droppedHeight 100, field 22, ih 16, 3 items gives min(78,
    // 48) = 48, then 50; with 10 items it gives min(78, 160) = 78, then 80.
    const int wanted = std::max(ih, std::min(st.droppedHeight - (r.bottom - r.top),
                                             ih * std::max<int>(1, static_cast<int>(st.items.size()))) ) + 2;
    st.hot = st.current;
    // Screen coordinates from GetWindowRect place the popup directly under the field, as wide as
    // the whole combo.
    st.dropList = CreateWindowExA(WS_EX_TOOLWINDOW, "ComboLBox", "", WS_POPUP | WS_BORDER, r.left, r.bottom,
                                  r.right - r.left, wanted, h, 0, 0, nullptr);
    // If creation fails, dropList stays 0 and the combo behaves as closed.
    if (st.dropList == 0) return;
    // The owner's handle is stored here; ComboListWndProc reads it back to find the shared state.
    SetWindowLongPtrA(st.dropList, GWL_USERDATA, static_cast<LONG_PTR>(h));
    // SW_SHOWNA shows the popup without activating it.
    ShowWindow(st.dropList, SW_SHOWNA);
}

void paint(HWND h) {
    auto& st = controlState<ComboState>(h);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    RECT edge = rc;
    DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    const bool enabled = IsWindowEnabled(h) != FALSE;
    // Enabled fields ask with WM_CTLCOLOREDIT, which DefWindowProcA answers with the window
    // colour. Disabled fields ask with WM_CTLCOLORSTATIC, which gets the button face.
    HBRUSH bg = controlColours(h, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC);
    RECT field{edge.left, edge.top, edge.right - kButtonWidth, edge.bottom};
    FillRect(dc, &field, bg);
    RECT button{edge.right - kButtonWidth, edge.top, edge.right, edge.bottom};
    HBRUSH face = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &button, face);
    // The button is drawn pushed for as long as the list is open.
    drawButtonFrame(dc, button, st.dropList != 0, false);
    // The arrow: a small black triangle pointing down.
    HBRUSH arrow = CreateSolidBrush(GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 1;
    // Four one-pixel rows centred on cx, 7, 5, 3 and 1 pixels wide (row i spans cx-3+i to cx+4-i),
    // make the down-pointing triangle.
    for (int i = 0; i < 4; ++i) {
        RECT line{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1};
        FillRect(dc, &line, arrow);
    }
    DeleteObject(arrow);
    // A current of -1 or past the end leaves the field blank.
    if (st.current >= 0 && st.current < static_cast<int>(st.items.size())) {
        HGDIOBJ old = SelectObject(dc, controlFont(h));
        RECT text{field.left + 1, field.top + 1, field.right - 1, field.bottom - 1};
        // The highlight shows in the field only while closed; while dropped, the popup's hot row
        // carries it instead.
        if (st.focused && st.dropList == 0) {
            HBRUSH hl = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
            FillRect(dc, &text, hl);
            DeleteObject(hl);
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else if (!enabled) {
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        }
        SetBkMode(dc, TRANSPARENT);
        RECT t = text;
        // A two-pixel indent, matching the x of 2 the popup uses for its rows.
        t.left += 2;
        DrawTextA(dc, st.items[static_cast<std::size_t>(st.current)].text.c_str(), -1, &t,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (st.focused && st.dropList == 0) DrawFocusRect(dc, &text);
        SelectObject(dc, old);
    }
    EndPaint(h, &ps);
}

}  // namespace

// Messages taken by handleListMessage are answered there, and both the field and any open popup
// are repainted, since either may show the changed items.
LRESULT ComboBoxWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = WindowManager::instance().find(h);
    if (!w) return 0;
    auto& st = controlState<ComboState>(h);
    LRESULT result = 0;
    if (handleListMessage(st, true, message, wParam, lParam, &result)) {
        InvalidateRect(h, nullptr, TRUE);
        if (st.dropList != 0) InvalidateRect(st.dropList, nullptr, TRUE);
        return result;
    }
    switch (message) {
    case WM_CREATE: {
        // CBS_SORT is copied into sorted at creation only.
        st.sorted = (w->style & CBS_SORT) != 0;
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The creation height is kept for the list before the field is shrunk below.
        st.droppedHeight = cs != nullptr ? cs->cy : 100;
        // The field is as high as one item plus its edge; the rest of the
        // creation height is for the list.
        SetWindowPos(h, 0, 0, 0, w->rect.width(), itemHeight(h) + 8, SWP_NOMOVE | SWP_NOZORDER);
        return 0;
    }
    // The popup is closed quietly, with no CBN_CLOSEUP to the parent.
    case WM_DESTROY: closeUp(h, false); return 0;
    // The control asks to keep arrow keys and characters in dialogs, so its WM_KEYDOWN handling
    // receives them.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        w->font = static_cast<HFONT>(wParam);
        // A new font refits the field: a 16-pixel font gives a field 24 pixels high.
        SetWindowPos(h, 0, 0, 0, w->rect.width(), itemHeight(h) + 8, SWP_NOMOVE | SWP_NOZORDER);
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(w->font);
    // Returns 1 because paint covers the whole client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_SETFOCUS:
        st.focused = true;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        st.focused = false;
        // Losing focus, for example by a click elsewhere, closes the list and sends CBN_CLOSEUP.
        closeUp(h, true);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(h);
        // Each click toggles the list.
        if (st.dropList != 0) closeUp(h, true);
        else dropDown(h);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN: {
        const int n = static_cast<int>(st.items.size());
        // While dropped, the arrow keys move only hot; current changes on Enter through choose.
        if (st.dropList != 0) {
            // hot stays within 0..n-1; from -1 (no selection), Down moves to 0.
            if (wParam == VK_DOWN && st.hot + 1 < n) ++st.hot;
            else if (wParam == VK_UP && st.hot > 0) --st.hot;
            else if (wParam == VK_RETURN) {
                choose(h, st.hot);
                closeUp(h, true);
                // The parent sees CBN_SELCHANGE (if the choice changed), then CBN_CLOSEUP, then
                // CBN_SELENDOK.
                notifyParent(h, CBN_SELENDOK);
            } else if (wParam == VK_ESCAPE) {
                closeUp(h, true);
            }
            // Only a popup that is still open is repainted; Enter and Escape have already
            // destroyed it.
            if (st.dropList != 0) InvalidateRect(st.dropList, nullptr, TRUE);
            return 0;
        }
        // With no items, every key is ignored, F4 included.
        if (n == 0) return 0;
        if (wParam == VK_F4) dropDown(h);
        else if (wParam == VK_DOWN) choose(h, std::min(n - 1, st.current + 1));
        else if (wParam == VK_UP) choose(h, std::max(0, st.current - 1));
        else if (wParam == VK_HOME) choose(h, 0);
        else if (wParam == VK_END) choose(h, n - 1);
        return 0;
    }
    case CB_SETCURSEL: {
        // wParam is narrowed to INT, so (WPARAM)-1 reads as -1 and clears the selection. Both a
        // clear and an index past the end return CB_ERR; the latter leaves the selection
        // unchanged.
        const int index = static_cast<int>(static_cast<INT>(wParam));
        if (index >= static_cast<int>(st.items.size())) return CB_ERR;
        st.current = index < 0 ? -1 : index;
        InvalidateRect(h, nullptr, TRUE);
        return index < 0 ? CB_ERR : index;
    }
    case CB_SELECTSTRING: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // The search starts from the index in wParam and gives -1 for null text or an empty list.
        // A miss keeps the old selection, and neither outcome notifies the parent.
        const int index = text != nullptr && !st.items.empty() ? st.find(text, static_cast<int>(static_cast<INT>(wParam)), false) : -1;
        if (index >= 0) {
            st.current = index;
            InvalidateRect(h, nullptr, TRUE);
        }
        return index;
    }
    case CB_SHOWDROPDOWN:
        if (wParam) dropDown(h);
        else closeUp(h, true);
        // Always reports TRUE, whether the list opened, closed or was already in that state.
        return TRUE;
    case CB_GETDROPPEDSTATE: return st.dropList != 0 ? TRUE : FALSE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        // The current item is copied, cut to the buffer size minus the terminator: a 4-byte buffer
        // and "Hello" get "Hel" and a return of 3.
        const std::string t = st.current >= 0 ? st.items[static_cast<std::size_t>(st.current)].text : "";
        const std::size_t n = std::min<std::size_t>(t.size(), wParam - 1);
        std::memcpy(buffer, t.data(), n);
        buffer[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        // The length excludes the terminating zero, matching WM_GETTEXT's return.
        return st.current >= 0 ? static_cast<LRESULT>(st.items[static_cast<std::size_t>(st.current)].text.size()) : 0;
    default: return DefWindowProcA(h, message, wParam, lParam);
    }
}

// The popup list's procedure. Until the owner handle is stored, IsWindow fails and the default
// handling applies.
LRESULT ComboListWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto combo = static_cast<HWND>(GetWindowLongPtrA(h, GWL_USERDATA));
    if (!IsWindow(combo)) return DefWindowProcA(h, message, wParam, lParam);
    auto& st = controlState<ComboState>(combo);
    // Rows use the owner's font metrics, so the popup's rows match the height dropDown sized it
    // by.
    const int ih = itemHeight(combo);
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        RECT rc;
        GetClientRect(h, &rc);
        FillRect(dc, &rc, GetSysColorBrush(COLOR_WINDOW));
        HGDIOBJ old = SelectObject(dc, controlFont(combo));
        SetBkMode(dc, TRANSPARENT);
        // Rows are drawn from the top until the client bottom; items past the popup's height are
        // not drawn.
        for (int i = 0, y = 0; i < static_cast<int>(st.items.size()) && y < rc.bottom; ++i, y += ih) {
            RECT row{0, y, rc.right, y + ih};
            if (i == st.hot) {
                FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            }
            const std::string& t = st.items[static_cast<std::size_t>(i)].text;
            TextOutA(dc, 2, y, t.c_str(), static_cast<int>(t.size()));
        }
        SelectObject(dc, old);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_MOUSEMOVE:
        // The pointer's y, sign-extended through SHORT, is divided by the row height: y 35 with ih
        // 16 makes row 2 hot.
        st.hot = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))) / ih;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONUP: {
        // Releasing the button picks the row under the pointer, closes the list and confirms with
        // CBN_SELENDOK, in the same order as Enter.
        const int index = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam))) / ih;
        choose(combo, index);
        closeUp(combo, true);
        notifyParent(combo, CBN_SELENDOK);
        return 0;
    }
    default: return DefWindowProcA(h, message, wParam, lParam);
    }
}

}  // namespace win
