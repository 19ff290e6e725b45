// The ListBox class (single selection).
#include "win/ControlSupport.h"
#include "win/ListControls.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

// Measures the control font's height through a temporary DC. The result is at least 1, so
// divisions by it are safe.
int itemHeight(HWND h) {
    HDC dc = GetDC(h);
    SelectObject(dc, controlFont(h));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    ReleaseDC(h, dc);
    return std::max(1, static_cast<int>(tm.tmHeight));
}

void paint(HWND h) {
    auto& list = controlState<ItemList>(h);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    // The parent's colour reply sets up the DC and gives the background brush, and the whole
    // client area is filled here. That is why WM_ERASEBKGND does nothing.
    HBRUSH bg = controlColours(h, dc, WM_CTLCOLORLISTBOX);
    FillRect(dc, &rc, bg);
    HGDIOBJ old = SelectObject(dc, controlFont(h));
    const int ih = itemHeight(h);
    const COLORREF text = GetTextColor(dc);
    SetBkMode(dc, TRANSPARENT);
    // Rows are drawn from list.top downward until the items run out or the client area is full.
    for (int i = list.top, y = 0; i < static_cast<int>(list.items.size()) && y < rc.bottom; ++i, y += ih) {
        RECT row{0, y, rc.right, y + ih};
        if (i == list.current) {
            HBRUSH hl = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
            FillRect(dc, &row, hl);
            DeleteObject(hl);
            // The highlight text colour is set only for the current row, and every other row gets
            // the saved colour back.
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        } else {
            SetTextColor(dc, text);
        }
        const std::string& t = list.items[static_cast<std::size_t>(i)].text;
        TextOutA(dc, 2, y, t.c_str(), static_cast<int>(t.size()));
        if (i == list.current && GetFocus() == h) DrawFocusRect(dc, &row);
    }
    SelectObject(dc, old);
    EndPaint(h, &ps);
}

void select(HWND h, int index, bool notify) {
    auto w = WindowManager::instance().find(h);
    auto& list = controlState<ItemList>(h);
    // An out-of-range index or the already-current index returns early, so no redraw or
    // notification happens.
    if (index < 0 || index >= static_cast<int>(list.items.size()) || index == list.current) return;
    list.current = index;
    RECT rc;
    GetClientRect(h, &rc);
    // The list scrolls just enough to show the selection. For example, a 100-pixel client with
    // 16-pixel rows shows 6 rows, so selecting 10 from top 0 sets top to 5.
    const int visible = std::max(1, static_cast<int>(rc.bottom) / itemHeight(h));
    if (index < list.top) list.top = index;
    if (index >= list.top + visible) list.top = index - visible + 1;
    InvalidateRect(h, nullptr, TRUE);
    if (notify && (w->style & LBS_NOTIFY)) notifyParent(h, LBN_SELCHANGE);
}

}  // namespace

LRESULT ListBoxWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = WindowManager::instance().find(h);
    if (!w) return 0;
    auto& list = controlState<ItemList>(h);
    LRESULT result = 0;
    // Item messages shared with the combo box are handled first. Everything they handle repaints,
    // except the three read-only text and count queries.
    if (handleListMessage(list, false, message, wParam, lParam, &result)) {
        if (message != LB_GETCOUNT && message != LB_GETTEXT && message != LB_GETTEXTLEN) InvalidateRect(h, nullptr, TRUE);
        return result;
    }
    switch (message) {
    case WM_CREATE: list.sorted = (w->style & LBS_SORT) != 0; return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        w->font = static_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(w->font);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(h, nullptr, TRUE); return 0;
    case LB_SETCURSEL: {
        // -1 clears the selection and returns 0. Any other negative value also clears it but
        // returns LB_ERR. A valid index selects without notifying the parent.
        const int index = static_cast<int>(static_cast<INT>(wParam));
        if (index < 0) {
            list.current = -1;
            InvalidateRect(h, nullptr, TRUE);
            return index == -1 ? 0 : LB_ERR;
        }
        if (index >= static_cast<int>(list.items.size())) return LB_ERR;
        select(h, index, false);
        return index;
    }
    case LB_GETTOPINDEX: return list.top;
    case LB_SETTOPINDEX:
        // The top index is clamped to the item range, and 0 is used when the list is empty.
        list.top = std::clamp(static_cast<int>(wParam), 0, std::max(0, static_cast<int>(list.items.size()) - 1));
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(h);
        const int y = static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)));
        // The row is worked out from the signed client y. An index past the last item is ignored
        // by select.
        const int index = list.top + y / itemHeight(h);
        select(h, index, true);
        if (message == WM_LBUTTONDBLCLK && (w->style & LBS_NOTIFY)) notifyParent(h, LBN_DBLCLK);
        return 0;
    }
    case WM_KEYDOWN: {
        const int n = static_cast<int>(list.items.size());
        if (n == 0) return 0;
        int index = list.current;
        // With no current item (-1), Down moves to item 0, and so does Up, because of the clamp.
        if (wParam == VK_DOWN) index = std::min(n - 1, index + 1);
        else if (wParam == VK_UP) index = std::max(0, index - 1);
        else if (wParam == VK_HOME) index = 0;
        else if (wParam == VK_END) index = n - 1;
        else return 0;
        select(h, index, true);
        return 0;
    }
    default: return DefWindowProcA(h, message, wParam, lParam);
    }
}

}  // namespace win
