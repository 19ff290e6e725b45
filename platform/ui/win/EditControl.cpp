// The Edit class: single-line and simple multi-line text entry.
#include <algorithm>
#include <cstring>

#include "win/Codepage.h"
#include "win/ControlSupport.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

constexpr std::size_t kDefaultLimit = 30000;  // characters a new edit control takes

// Per-window state of an edit, reached through controlState<EditState>(h). caret and anchor are
// byte offsets into the window text; the selection is the range between them in either order, and
// caret == anchor means there is none.
struct EditState : WindowExtension {
    std::size_t caret = 0;
    std::size_t anchor = 0;  // the other end of the selection
    // Largest text size in bytes that replaceSelection lets the edit reach; EM_LIMITTEXT changes
    // it, and lowering it leaves longer text already there untouched.
    std::size_t limit = kDefaultLimit;
    // Set by changed() after each accepted edit, cleared by WM_SETTEXT, and read or set through
    // EM_GETMODIFY and EM_SETMODIFY.
    bool modified = false;
    bool focused = false;
    // Only scrollToCaret changes it, and only for a single-line control; paint and caretFromPoint
    // shift the text left by it.
    int scrollX = 0;  // pixels of a single-line text hidden on the left
};

// Orders the two ends into a half-open range [from, to): caret 7 with anchor 2 gives {2, 7}, the
// same as caret 2 with anchor 7.
std::pair<std::size_t, std::size_t> selection(const EditState& st) {
    return {std::min(st.caret, st.anchor), std::max(st.caret, st.anchor)};
}

bool multiline(const Window& w) { return (w.style & ES_MULTILINE) != 0; }

// Called only after replaceSelection reports a change, so empty edits raise no notification;
// EN_UPDATE always goes before EN_CHANGE.
void changed(HWND h) {
    controlState<EditState>(h).modified = true;
    notifyParent(h, EN_UPDATE);
    notifyParent(h, EN_CHANGE);
}

// Replaces the selection, keeping within the limit; false when nothing fits.
bool replaceSelection(HWND h, std::string_view insert) {
    auto w = WindowManager::instance().find(h);
    auto& st = controlState<EditState>(h);
    auto [from, to] = selection(st);
    std::string& text = w->text;
    // Room left once the selected bytes are gone; the comparison keeps the unsigned subtraction
    // from wrapping. Example: limit 10, text 8 bytes, 2 selected: the rest is 6, so room is 4;
    // with limit 5 instead, room is 0.
    const std::size_t room = st.limit > text.size() - (to - from) ? st.limit - (text.size() - (to - from)) : 0;
    bool cut = false;
    // Input that does not fit is cut to the room left rather than refused, and EN_MAXTEXT follows
    // the replacement.
    if (insert.size() > room) {
        insert = insert.substr(0, room);
        cut = true;
    }
    text.replace(from, to - from, insert);
    st.caret = st.anchor = from + insert.size();
    InvalidateRect(h, nullptr, TRUE);
    if (cut) notifyParent(h, EN_MAXTEXT);
    // True when anything changed: text was inserted or a non-empty selection was removed. Typing
    // at the limit with no selection cuts the insert to nothing and returns false.
    return !insert.empty() || from != to;
}

// ES_UPPERCASE is applied before ES_LOWERCASE, so with both styles set a character ends up in
// lower case.
std::string transform(const Window& w, char c) {
    if (w.style & ES_UPPERCASE) c = ansiUpper(c);
    if (w.style & ES_LOWERCASE) c = ansiLower(c);
    return std::string(1, c);
}

// Draws one byte at a time, so each byte can take highlight colours and the caret's x position is
// found on the way.
void paint(HWND h) {
    auto w = WindowManager::instance().find(h);
    auto& st = controlState<EditState>(h);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    // A read-only or disabled edit asks its parent for the colours of a static control instead of
    // an edit.
    const bool readOnly = (w->style & ES_READONLY) != 0 || !IsWindowEnabled(h);
    HBRUSH bg = controlColours(h, dc, readOnly ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    FillRect(dc, &rc, bg);
    HGDIOBJ oldFont = SelectObject(dc, controlFont(h));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    const int lineHeight = tm.tmHeight;
    std::string shown = w->text;
    // Masked text keeps one '*' per byte, so offsets and widths are taken from what is shown.
    if (w->style & ES_PASSWORD) shown.assign(shown.size(), '*');
    auto [from, to] = selection(st);
    if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // Read after the gray colour is set, so text after a highlighted run returns to gray in a
    // disabled control.
    const COLORREF normalText = GetTextColor(dc);
    // Lines end at CR LF in a multi-line control.
    std::size_t lineStart = 0;
    // A single line is centred vertically: client height 20 with lineHeight 14 gives y 3.
    // Multi-line text starts at y 1 and moves down lineHeight per line.
    int y = multiline(*w) ? 1 : std::max(0, (rc.bottom - lineHeight) / 2);
    const int left = 1 - (multiline(*w) ? 0 : st.scrollX);
    int caretX = -1, caretY = 0;
    while (true) {
        std::size_t lineEnd = multiline(*w) ? shown.find("\r\n", lineStart) : std::string::npos;
        if (lineEnd == std::string::npos) lineEnd = shown.size();
        int x = left;
        // i runs up to lineEnd itself so a caret at the end of a line or of the text still gets a
        // position; the break then leaves CR LF undrawn.
        for (std::size_t i = lineStart; i <= lineEnd; ++i) {
            if (i == st.caret) {
                caretX = x;
                caretY = y;
            }
            if (i == lineEnd) break;
            // Highlight shows only while focused, so an unfocused edit keeps its selection but
            // draws it plain.
            const bool selected = st.focused && i >= from && i < to;
            SIZE cs;
            GetTextExtentPoint32A(dc, &shown[i], 1, &cs);
            if (selected) {
                SetBkMode(dc, OPAQUE);
                SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            } else {
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, normalText);
            }
            TextOutA(dc, x, y, &shown[i], 1);
            x += cs.cx;
        }
        if (lineEnd >= shown.size()) break;
        lineStart = lineEnd + 2;
        y += lineHeight;
    }
    // The caret is a one-pixel-wide bar, drawn only with focus and no selection.
    if (st.focused && from == to && caretX >= 0) {
        RECT caret{caretX, caretY, caretX + 1, caretY + lineHeight};
        HBRUSH black = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
        FillRect(dc, &caret, black);
        DeleteObject(black);
    }
    SelectObject(dc, oldFont);
    EndPaint(h, &ps);
}

// Keeps the caret of a single-line edit inside the visible part.
void scrollToCaret(HWND h) {
    auto w = WindowManager::instance().find(h);
    auto& st = controlState<EditState>(h);
    if (multiline(*w)) return;
    HDC dc = GetDC(h);
    SelectObject(dc, controlFont(h));
    SIZE s{};
    GetTextExtentPoint32A(dc, w->text.c_str(), static_cast<int>(st.caret), &s);
    ReleaseDC(h, dc);
    RECT rc;
    GetClientRect(h, &rc);
    const int visible = std::max(1, static_cast<int>(rc.right) - 3);
    // Scrolls just far enough: with 97 visible pixels, the caret 120 pixels into the text and
    // scrollX 0, scrollX becomes 23; if the caret then moves to 10 pixels, the next line sets
    // scrollX to 10.
    if (s.cx - st.scrollX > visible) st.scrollX = s.cx - visible;
    if (s.cx < st.scrollX) st.scrollX = s.cx;
}

// Maps a client x to a byte offset: walks the characters from the scrolled origin and stops at the
// first whose midpoint lies right of px. With 8-pixel characters from x 1, px 4 gives 0 and px 6
// gives 1. A point past the end gives the text size; lines are not considered.
std::size_t caretFromPoint(HWND h, int px) {
    auto w = WindowManager::instance().find(h);
    auto& st = controlState<EditState>(h);
    HDC dc = GetDC(h);
    SelectObject(dc, controlFont(h));
    int x = 1 - st.scrollX;
    std::size_t i = 0;
    for (; i < w->text.size(); ++i) {
        SIZE cs;
        GetTextExtentPoint32A(dc, &w->text[i], 1, &cs);
        if (px < x + cs.cx / 2) break;
        x += cs.cx;
    }
    ReleaseDC(h, dc);
    return i;
}

}  // namespace

LRESULT EditWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = WindowManager::instance().find(h);
    if (!w) return 0;
    auto& st = controlState<EditState>(h);
    // Read once for WM_KEYDOWN: with Shift held a caret move keeps the anchor and so extends the
    // selection.
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        // ES_WANTRETURN makes a multi-line edit ask for every key, so Enter arrives as '\r'
        // instead of pressing the default button.
        if (multiline(*w) && (w->style & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETFONT:
        w->font = static_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return static_cast<LRESULT>(w->font);
    case WM_SETTEXT: {
        // The default procedure stores the text; the caret then returns to the start and the text
        // counts as unmodified, though EN_UPDATE and EN_CHANGE are still sent.
        DefWindowProcA(h, message, wParam, lParam);
        st.caret = st.anchor = 0;
        st.scrollX = 0;
        st.modified = false;
        InvalidateRect(h, nullptr, TRUE);
        notifyParent(h, EN_UPDATE);
        notifyParent(h, EN_CHANGE);
        return TRUE;
    }
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    // Returning 1 skips the separate erase; paint fills the whole client rectangle itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h); return 0;
    case WM_SETFOCUS:
        st.focused = true;
        InvalidateRect(h, nullptr, TRUE);
        notifyParent(h, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        st.focused = false;
        InvalidateRect(h, nullptr, TRUE);
        notifyParent(h, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(h);
        // x is read as a signed SHORT, so a click left of the client area maps to offset 0. A
        // click also clears the selection.
        st.caret = st.anchor = caretFromPoint(h, static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam))));
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_CHAR: {
        const auto c = static_cast<char>(wParam);
        const bool readOnly = (w->style & ES_READONLY) != 0;
        if (c == '\b') {
            if (readOnly) return 0;
            auto [from, to] = selection(st);
            // Backspace with no selection widens it one byte to the left so replaceSelection
            // deletes that byte; at offset 0 nothing is removed.
            if (from == to && from > 0) st.anchor = from - 1;
            if (replaceSelection(h, "")) changed(h);
        } else if (c == '\r') {
            // Enter inserts CR LF only in a writable multi-line control and is otherwise ignored.
            if (!readOnly && multiline(*w) && replaceSelection(h, "\r\n")) changed(h);
        } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            if (readOnly) {
                MessageBeep(0);
                return 0;
            }
            if ((w->style & ES_NUMBER) && (c < '0' || c > '9')) {
                MessageBeep(0);
                return 0;
            }
            if (replaceSelection(h, transform(*w, c))) changed(h);
        }
        scrollToCaret(h);
        return 0;
    }
    case WM_KEYDOWN: {
        const std::size_t size = w->text.size();
        switch (wParam) {
        // Keys move by one byte and stop at either end of the text; there is no line-wise
        // movement.
        case VK_LEFT: if (st.caret > 0) --st.caret; break;
        case VK_RIGHT: if (st.caret < size) ++st.caret; break;
        case VK_HOME: st.caret = 0; break;
        case VK_END: st.caret = size; break;
        case VK_DELETE: {
            if (w->style & ES_READONLY) return 0;
            auto [from, to] = selection(st);
            // Delete with no selection widens it one byte to the right; at the end of the text
            // nothing is removed.
            if (from == to && to < size) st.anchor = to + 1;
            if (replaceSelection(h, "")) changed(h);
            scrollToCaret(h);
            return 0;
        }
        // Any other key returns before the anchor and redraw step.
        default: return 0;
        }
        if (!shift) st.anchor = st.caret;
        scrollToCaret(h);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case EM_SETSEL: {
        const std::size_t size = w->text.size();
        // wParam is taken as a signed INT so -1 arrives negative. Offsets past the text are
        // clamped and a negative end means the end of the text: EM_SETSEL(2, -1) on 10 bytes gives
        // anchor 2 and caret 10.
        const auto start = static_cast<LPARAM>(static_cast<INT>(wParam));
        const LPARAM end = lParam;
        if (start < 0) {
            st.anchor = st.caret;  // -1 removes the selection
        } else {
            st.anchor = std::min<std::size_t>(static_cast<std::size_t>(start), size);
            st.caret = end < 0 ? size : std::min<std::size_t>(static_cast<std::size_t>(end), size);
        }
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case EM_GETSEL: {
        auto [from, to] = selection(st);
        // Both out pointers are optional. The packed return keeps only 16 bits of each offset,
        // while the pointers get the full values.
        if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(from);
        if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(to);
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to)));
    }
    case EM_REPLACESEL: {
        const char* text = reinterpret_cast<const char*>(lParam);
        if (replaceSelection(h, text != nullptr ? text : "")) changed(h);
        return 0;
    }
    case EM_LIMITTEXT:
        // Zero does not mean no text: it sets the largest limit instead.
        st.limit = wParam == 0 ? 0x7FFFFFFE : wParam;
        return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(st.limit);
    case EM_SETREADONLY:
        if (wParam) w->style |= ES_READONLY;
        else w->style &= ~ES_READONLY;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case EM_GETMODIFY: return st.modified ? TRUE : FALSE;
    case EM_SETMODIFY: st.modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: {
        // A multi-line control reports one more line than it has CR LF pairs, so empty text has
        // one line.
        if (!multiline(*w)) return 1;
        LRESULT lines = 1;
        for (std::size_t at = w->text.find("\r\n"); at != std::string::npos; at = w->text.find("\r\n", at + 2)) ++lines;
        return lines;
    }
    default: return DefWindowProcA(h, message, wParam, lParam);
    }
}

}  // namespace win
