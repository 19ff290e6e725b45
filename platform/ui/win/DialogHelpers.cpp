// Reading and setting dialog controls; tab and group order; dialog units.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "win/DialogState.h"
#include "win/Gdi.h"
#include "win/WindowInternals.h"

namespace win {

HWND GetDlgItem(HWND dialog, int id) {
    auto w = WindowManager::instance().find(dialog);
    if (!w) return 0;
    for (HWND c : w->children) {
        auto cw = WindowManager::instance().find(c);
        // Ids are compared as 16-bit values, so id 0x10001 finds a child with id 1; the first
        // match in child order wins.
        if (cw && static_cast<int>(static_cast<WORD>(cw->id)) == static_cast<int>(static_cast<WORD>(id))) return c;
    }
    return 0;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dialog, id);
    return c != 0 ? SendMessageA(c, message, wParam, lParam) : 0;
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    return c != 0 ? SetWindowTextA(c, text) : FALSE;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    // The buffer is emptied first, so it reads "" even when the control is missing.
    if (buffer != nullptr && size > 0) buffer[0] = 0;
    HWND c = GetDlgItem(dialog, id);
    return c != 0 ? static_cast<UINT>(GetWindowTextA(c, buffer, size)) : 0;
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char text[16];
    // Signed values print as int: 0xFFFFFFFF shows as "-1".
    if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, id, text);
}

// Accepts spaces, an optional '-' (signed only), digits and then spaces, nothing else. " 42 "
// gives 42 with translated TRUE; "12a" gives 0 with FALSE. Signed "-5" gives 0xFFFFFFFB; unsigned
// "-5" gives 0 with FALSE.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated != nullptr) *translated = FALSE;
    char text[64];
    // At most 63 characters are read; a missing control returns 0 with translated FALSE.
    if (GetDlgItemTextA(dialog, id, text, sizeof text) == 0 && GetDlgItem(dialog, id) == 0) return 0;
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        // The check runs after every digit, so v can never grow past ten times the 32-bit limit
        // before it stops.
        if (v > 0xFFFFFFFFull) return 0;  // too big for the result
        ++p;
    }
    while (*p == ' ') ++p;
    if (*p != 0) return 0;
    if (isSigned) {
        // Signed input allows -2147483648 but rejects 2147483648.
        if ((!negative && v > 0x7FFFFFFFull) || (negative && v > 0x80000000ull)) return 0;
        if (translated != nullptr) *translated = TRUE;
        return static_cast<UINT>(negative ? -static_cast<long long>(v) : static_cast<long long>(v));
    }
    if (translated != nullptr) *translated = TRUE;
    return static_cast<UINT>(v);
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (c == 0) return FALSE;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    return c != 0 ? static_cast<UINT>(SendMessageA(c, BM_GETCHECK, 0, 0)) : 0;
}

// Every existing control in the range is set or cleared. The result is TRUE only when checkId is
// in the range and exists.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    bool found = false;
    for (int id = firstId; id <= lastId; ++id) {
        HWND c = GetDlgItem(dialog, id);
        if (c == 0) continue;
        SendMessageA(c, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
        found = found || id == checkId;
    }
    return found ? TRUE : FALSE;
}

namespace {

std::vector<HWND> childrenOf(HWND dialog) {
    auto w = WindowManager::instance().find(dialog);
    return w ? w->children : std::vector<HWND>{};
}

bool usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

DWORD styleOf(HWND h) { return static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE)); }

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const auto list = childrenOf(dialog);
    if (list.empty()) return 0;
    const auto n = static_cast<long>(list.size());
    long start = -1;
    if (control != 0) {
        auto it = std::find(list.begin(), list.end(), control);
        if (it != list.end()) start = it - list.begin();
    }
    const long step = previous ? -1 : 1;
    // With no or unknown control, a forward search starts at the end so its first step lands on
    // index 0, and a backward one starts at 0 so it lands on the last child.
    long i = start < 0 ? (previous ? 0 : n - 1) : start;
    for (long k = 0; k < n; ++k) {
        // The double modulo wraps negatives: i 0, step -1, n 5 gives (-1 % 5 + 5) % 5 = 4.
        i = ((i + step) % n + n) % n;
        HWND c = list[static_cast<std::size_t>(i)];
        if (c != control && usable(c) && (styleOf(c) & WS_TABSTOP)) return c;
    }
    // Returns control itself when no other child is visible, enabled and a tab stop; that is 0
    // when control was 0.
    return control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const auto list = childrenOf(dialog);
    auto it = std::find(list.begin(), list.end(), control);
    // An unknown control gives the first child, or 0 when there are none.
    if (it == list.end()) return list.empty() ? 0 : list.front();
    // The group runs from the last control with WS_GROUP at or before this
    // one up to the next control with WS_GROUP.
    long pos = it - list.begin();
    long first = pos;
    while (first > 0 && !(styleOf(list[static_cast<std::size_t>(first)]) & WS_GROUP)) --first;
    long last = pos + 1;
    while (last < static_cast<long>(list.size()) && !(styleOf(list[static_cast<std::size_t>(last)]) & WS_GROUP)) ++last;
    const long size = last - first;
    const long step = previous ? -1 : 1;
    long i = pos - first;
    for (long k = 0; k < size; ++k) {
        // Children A(WS_GROUP), B, C, D(WS_GROUP) with control C: first 0, last 3, size 3, i 2, so
        // the next item wraps to A.
        i = ((i + step) % size + size) % size;
        HWND c = list[static_cast<std::size_t>(first + i)];
        if (usable(c)) return c;
    }
    return control;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
    auto* st = DialogState::of(dialog);
    if (st == nullptr || rect == nullptr) return FALSE;
    // x is scaled by baseX/4 and y by baseY/8 with MulDiv rounding: with baseX 8, 10 units become
    // 20 pixels.
    rect->left = MulDiv(rect->left, st->baseX, 4);
    rect->right = MulDiv(rect->right, st->baseX, 4);
    rect->top = MulDiv(rect->top, st->baseY, 8);
    rect->bottom = MulDiv(rect->bottom, st->baseY, 8);
    return TRUE;
}

LONG GetDialogBaseUnits() {
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SIZE size{};
    GetTextExtentPoint32A(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &size);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    DeleteDC(dc);
    // The width of the 52 letters divided by 26 is twice the average width; adding 1 and halving
    // rounds it, so cx 338 gives 13 and then 7. The high word holds tmHeight.
    return static_cast<LONG>(MAKELONG(static_cast<WORD>((size.cx / 26 + 1) / 2), static_cast<WORD>(tm.tmHeight)));
}

}  // namespace win
