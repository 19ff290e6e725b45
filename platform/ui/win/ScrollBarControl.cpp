// The ScrollBar class as a control: arrows, track and thumb, reporting to its
// parent with WM_VSCROLL or WM_HSCROLL.
#include "win/ControlSupport.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

// Per-bar state: the range, the position, and whether a thumb drag holds the mouse capture.
struct ScrollState : WindowExtension {
    int min = 0;
    int max = 100;
    int pos = 0;
    bool dragging = false;
};

bool vertical(const Window& w) { return (w.style & SBS_VERT) != 0; }

// The thumb's place along the track, in pixels from the start of the bar.
std::pair<int, int> thumbOf(const Window& w, const ScrollState& st) {
    // Each arrow takes up to 16 pixels, and the thumb is at most 16. With length 100, range 0 to
    // 100 and position 50, the track is 68 and the thumb starts at 16 + 52 * 50 / 100 = 42.
    const int length = vertical(w) ? w.client.height() : w.client.width();
    const int arrow = vertical(w) ? std::min(16, length / 2) : std::min(16, length / 2);
    const int track = length - 2 * arrow;
    const int thumb = std::min(16, std::max(0, track));
    const int range = st.max - st.min;
    const int at = range <= 0 ? arrow : arrow + (track - thumb) * (st.pos - st.min) / range;
    return {at, thumb};
}

void scrollParent(HWND h, WORD code, int pos) {
    auto w = WindowManager::instance().find(h);
    if (!w || !w->isChild()) return;
    // The scroll code and a 16-bit position go in wParam and the bar's handle in lParam; a bar
    // that is not a child reports nothing.
    SendMessageA(w->parent, vertical(*w) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)),
                 static_cast<LPARAM>(h));
}

void paint(HWND h) {
    auto w = WindowManager::instance().find(h);
    auto& st = controlState<ScrollState>(h);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    HBRUSH track = CreateSolidBrush(RGB(224, 224, 224));
    FillRect(dc, &rc, track);
    DeleteObject(track);
    const bool v = vertical(*w);
    const int length = v ? rc.bottom : rc.right;
    const int arrow = std::min(16, length / 2);
    RECT a1 = v ? RECT{0, 0, rc.right, arrow} : RECT{0, 0, arrow, rc.bottom};
    RECT a2 = v ? RECT{0, rc.bottom - arrow, rc.right, rc.bottom} : RECT{rc.right - arrow, 0, rc.right, rc.bottom};
    for (int k = 0; k < 2; ++k) {
        RECT a = k == 0 ? a1 : a2;
        FillRect(dc, &a, GetSysColorBrush(COLOR_BTNFACE));
        drawButtonFrame(dc, a, false, false);
        HBRUSH black = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
        const int cx = (a.left + a.right) / 2, cy = (a.top + a.bottom) / 2;
        // Each arrow is four one-pixel lines of widths 1, 3, 5 and 7. For the first arrow the
        // 1-pixel line is at offset -2, so it points up or left. For the second it is at offset
        // +1, so it points down or right.
        for (int i = 0; i < 4; ++i) {
            const int d = k == 0 ? i - 2 : 1 - i;
            RECT line = v ? RECT{cx - i, cy + d, cx + i + 1, cy + d + 1} : RECT{cx + d, cy - i, cx + d + 1, cy + i + 1};
            FillRect(dc, &line, black);
        }
        DeleteObject(black);
    }
    // The thumb is drawn only when the range is non-empty and the bar is enabled.
    if (st.max > st.min && IsWindowEnabled(h)) {
        auto [at, size] = thumbOf(*w, st);
        RECT thumb = v ? RECT{0, at, rc.right, at + size} : RECT{at, 0, at + size, rc.bottom};
        FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNFACE));
        drawButtonFrame(dc, thumb, false, false);
    }
    EndPaint(h, &ps);
}

}  // namespace

LRESULT ScrollBarWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = WindowManager::instance().find(h);
    if (!w) return 0;
    auto& st = controlState<ScrollState>(h);
    switch (message) {
    case WM_CREATE:
        if ((w->style & SBS_VERT) && (w->style & SBS_RIGHTALIGN)) {
            // A right-aligned bar keeps the standard width at the right edge of its rectangle.
            const int width = GetSystemMetrics(SM_CXVSCROLL);
            SetWindowPos(h, 0, w->rect.right() + 1 - width, w->rect.top(), width, w->rect.height(), SWP_NOZORDER);
        }
        return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h); return 0;
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case SBM_SETRANGE:
        st.min = static_cast<int>(static_cast<INT>(wParam));
        st.max = static_cast<int>(lParam);
        // The position is pulled into the new range, and the new position is returned. A max below
        // min pins the position to min.
        st.pos = std::clamp(st.pos, st.min, std::max(st.min, st.max));
        InvalidateRect(h, nullptr, TRUE);
        return st.pos;
    case SBM_GETRANGE:
        // Either pointer may be 0 to skip that bound.
        if (wParam != 0) *reinterpret_cast<int*>(wParam) = st.min;
        if (lParam != 0) *reinterpret_cast<int*>(lParam) = st.max;
        return 0;
    case SBM_SETPOS: {
        const int old = st.pos;
        st.pos = std::clamp(static_cast<int>(static_cast<INT>(wParam)), st.min, std::max(st.min, st.max));
        // A non-zero lParam asks for a redraw; without it the new position shows at the next
        // paint.
        if (lParam) InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case SBM_GETPOS: return st.pos;
    case WM_LBUTTONDOWN: {
        // The coordinate along the bar is the signed 16-bit half of lParam, so clicks left of or
        // above the bar come out negative.
        const int at = vertical(*w) ? static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))
                                    : static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        const int length = vertical(*w) ? w->client.height() : w->client.width();
        const int arrow = std::min(16, length / 2);
        auto [thumbAt, thumbSize] = thumbOf(*w, st);
        // Hits are tested in order: first arrow, last arrow, track before the thumb, track after
        // it, and otherwise the thumb. A click reports its code and then SB_ENDSCROLL, with
        // position 0. The bar's own position is left as it was.
        if (at < arrow) scrollParent(h, SB_LINEUP, 0);
        else if (at >= length - arrow) scrollParent(h, SB_LINEDOWN, 0);
        else if (at < thumbAt) scrollParent(h, SB_PAGEUP, 0);
        else if (at >= thumbAt + thumbSize) scrollParent(h, SB_PAGEDOWN, 0);
        else {
            st.dragging = true;
            // The capture keeps moves and the release arriving here while the pointer is outside
            // the bar.
            SetCapture(h);
            return 0;
        }
        scrollParent(h, SB_ENDSCROLL, 0);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
        if (!st.dragging) return 0;
        const int at = vertical(*w) ? static_cast<SHORT>(HIWORD(static_cast<std::uintptr_t>(lParam)))
                                    : static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
        const int length = vertical(*w) ? w->client.height() : w->client.width();
        const int arrow = std::min(16, length / 2);
        // Here the track excludes a 16-pixel thumb, and the 8 centres the pointer on the thumb.
        // With length 100 and range 0 to 100, a pointer at 42 gives (42 - 16 - 8) * 100 / 52 = 34.
        // The minimum of 1 keeps a tiny bar from dividing by zero.
        const int track = std::max(1, length - 2 * arrow - 16);
        const int pos = std::clamp(st.min + (at - arrow - 8) * (st.max - st.min) / track, st.min, std::max(st.min, st.max));
        // Moves report SB_THUMBTRACK. The release reports SB_THUMBPOSITION and then SB_ENDSCROLL,
        // and neither changes the bar's stored position.
        if (message == WM_MOUSEMOVE) {
            scrollParent(h, SB_THUMBTRACK, pos);
        } else {
            st.dragging = false;
            ReleaseCapture();
            scrollParent(h, SB_THUMBPOSITION, pos);
            scrollParent(h, SB_ENDSCROLL, 0);
        }
        return 0;
    }
    default: return DefWindowProcA(h, message, wParam, lParam);
    }
}

}  // namespace win
