// The progress bar of the common controls (msctls_progress32).
#include "win/ControlSupport.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

// Per-control state: the range low to high, the current position, and the increment that
// PBM_STEPIT adds. The defaults are a 0 to 100 range with a step of 10.
struct ProgressState : WindowExtension {
    int low = 0;
    int high = 100;
    int pos = 0;
    int step = 10;
};

void paint(HWND h) {
    auto& st = controlState<ProgressState>(h);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    RECT inner = rc;
    DrawEdge(dc, &inner, BDR_SUNKENOUTER, BF_RECT);
    FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
    InflateRect(&inner, -1, -1);
    const int range = st.high - st.low;
    const int width = inner.right - inner.left;
    // The filled width scales the position into the inner width. For example, width 100, low 0,
    // high 200 and position 50 give 100 * 50 / 200 = 25 pixels. The 64-bit product keeps large
    // ranges from overflowing, and an empty or reversed range fills nothing.
    const int filled = range <= 0 ? 0 : static_cast<int>(static_cast<long long>(width) * (st.pos - st.low) / range);
    // The bar is drawn as blocks two thirds as wide as it is high, with gaps.
    const int block = std::max(2, (inner.bottom - inner.top) * 2 / 3);
    HBRUSH fill = GetSysColorBrush(COLOR_HIGHLIGHT);
    // Blocks start every block + 2 pixels, leaving 2-pixel gaps. The last block may run past the
    // filled width, up to the inner edge. A 12-pixel-high bar gives 8-pixel blocks every 10
    // pixels.
    for (int x = inner.left; x < inner.left + filled; x += block + 2) {
        RECT b{x, inner.top, std::min<int>(x + block, inner.right), inner.bottom};
        FillRect(dc, &b, fill);
    }
    EndPaint(h, &ps);
}

}  // namespace

LRESULT ProgressWndProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& st = controlState<ProgressState>(h);
    // Clamping between the smaller and larger bound also works for a reversed range. Invalidation
    // happens only when the position changes, and the old position is returned.
    auto setPos = [&](int pos) {
        const int old = st.pos;
        st.pos = std::clamp(pos, std::min(st.low, st.high), std::max(st.low, st.high));
        if (st.pos != old) InvalidateRect(h, nullptr, TRUE);
        return old;
    };
    switch (message) {
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: paint(h); return 0;
    case PBM_SETRANGE: {
        // The old range is returned packed as two 16-bit words, low then high, for both forms of
        // the set-range message.
        const LRESULT old = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(st.low), static_cast<WORD>(st.high)));
        st.low = LOWORD(static_cast<std::uintptr_t>(lParam));
        st.high = HIWORD(static_cast<std::uintptr_t>(lParam));
        // Calling setPos with the current position pulls it inside the new range.
        setPos(st.pos);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    case PBM_SETRANGE32: {
        const LRESULT old = static_cast<LRESULT>(MAKELONG(static_cast<WORD>(st.low), static_cast<WORD>(st.high)));
        st.low = static_cast<int>(static_cast<INT>(wParam));
        st.high = static_cast<int>(lParam);
        setPos(st.pos);
        InvalidateRect(h, nullptr, TRUE);
        return old;
    }
    // A non-zero wParam asks for the low bound, and zero asks for the high bound.
    case PBM_GETRANGE: return wParam ? st.low : st.high;
    case PBM_SETPOS: return setPos(static_cast<int>(static_cast<INT>(wParam)));
    case PBM_GETPOS: return st.pos;
    case PBM_DELTAPOS: return setPos(st.pos + static_cast<int>(static_cast<INT>(wParam)));
    case PBM_SETSTEP: {
        const int old = st.step;
        st.step = static_cast<int>(static_cast<INT>(wParam));
        return old;
    }
    case PBM_STEPIT: {
        // Stepping past the end wraps to the start, as the control does.
        int next = st.pos + st.step;
        // With low 0, high 100, position 95 and step 10, next is 105 and wraps to 5.
        if (next > st.high) next = st.low + (next - st.high);
        return setPos(next);
    }
    default: return DefWindowProcA(h, message, wParam, lParam);
    }
}

}  // namespace win
