// Position, size, z-order, visibility, enabling, text and focus of windows.
#include <algorithm>
#include <cstring>

#include "win/SurfaceWidget.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

// Hands the window rectangle, in parent coordinates, to the window procedure through
// WM_NCCALCSIZE, lets it shrink that rectangle to the client area, then stores the result relative
// to the window's own corner. Example: a 100x50 window at (10,20) whose procedure takes 3 off each
// side and 20 more off the top gets {13,43,107,67} back, so client is (3,23) with size 94x24.
void recalcClient(Window& w) {
    NCCALCSIZE_PARAMS ncp{};
    const QPoint o = w.rect.topLeft();
    ncp.rgrc[0] = RECT{o.x(), o.y(), o.x() + w.rect.width(), o.y() + w.rect.height()};
    SendMessageA(w.handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&ncp.rgrc[0]));
    w.client = QRect(ncp.rgrc[0].left - o.x(), ncp.rgrc[0].top - o.y(), ncp.rgrc[0].right - ncp.rgrc[0].left,
                     ncp.rgrc[0].bottom - ncp.rgrc[0].top);
}

// Only child windows are restacked, in the parent's list, which is kept topmost first. HWND_TOP,
// HWND_TOPMOST and HWND_NOTOPMOST go to the front and HWND_BOTTOM to the end. Any other handle
// places the window just after that sibling, or at the end when the sibling is not in the list.
// The Qt widgets are then restacked to match.
void reorder(Window& w, HWND insertAfter) {
    auto& wm = WindowManager::instance();
    if (!w.isChild()) return;
    auto parent = wm.find(w.parent);
    if (!parent) return;
    auto& list = parent->children;
    std::erase(list, w.handle);
    if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        list.insert(list.begin(), w.handle);
    } else if (insertAfter == HWND_BOTTOM) {
        list.push_back(w.handle);
    } else {
        auto it = std::find(list.begin(), list.end(), insertAfter);
        list.insert(it == list.end() ? list.end() : it + 1, w.handle);
    }
    syncZOrder(*parent);
}

void setVisible(Window& w, bool show) {
    if (show) w.style |= WS_VISIBLE;
    else w.style &= ~WS_VISIBLE;
    if (w.surface) w.surface->setVisible(show);
    // Showing marks the whole window for repaint, so it gets painted as soon as it appears.
    if (show) invalidateAll(w);
}

}  // namespace

// The window procedure sees the request in WM_WINDOWPOSCHANGING, with unchanged parts already
// filled in from the current rectangle, and may alter it before it is applied. Negative sizes are
// clamped to 0. The client area is recalculated only on a real size change or SWP_FRAMECHANGED.
BOOL SetWindowPos(HWND h, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    auto w = windowOf(h);
    if (!w) return FALSE;
    WINDOWPOS pos{h, insertAfter, x, y, cx, cy, flags};
    if (flags & SWP_NOMOVE) { pos.x = w->rect.x(); pos.y = w->rect.y(); }
    if (flags & SWP_NOSIZE) { pos.cx = w->rect.width(); pos.cy = w->rect.height(); }
    SendMessageA(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    const QRect newRect(pos.x, pos.y, std::max(pos.cx, 0), std::max(pos.cy, 0));
    // Marking an unchanged position or size lets the later steps and WM_WINDOWPOSCHANGED see only
    // what really changed.
    if (newRect.topLeft() == w->rect.topLeft()) pos.flags |= SWP_NOMOVE;
    if (newRect.size() == w->rect.size()) pos.flags |= SWP_NOSIZE;
    w->rect = newRect;
    if (!(pos.flags & SWP_NOSIZE) || (pos.flags & SWP_FRAMECHANGED)) {
        recalcClient(*w);
        invalidateAll(*w);
    }
    syncSurface(*w);
    // Children's widgets are placed again because their screen position follows the parent's.
    for (HWND c : w->children)
        if (auto cw = WindowManager::instance().find(c)) syncSurface(*cw);
    if (!(pos.flags & SWP_NOZORDER)) reorder(*w, pos.hwndInsertAfter);
    if ((pos.flags & SWP_SHOWWINDOW) && !w->visible()) setVisible(*w, true);
    if ((pos.flags & SWP_HIDEWINDOW) && w->visible()) setVisible(*w, false);
    SendMessageA(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(h, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND h) { return SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND h, RECT* rect) {
    auto w = windowOf(h);
    if (!w || rect == nullptr) return FALSE;
    const QPoint o = windowScreenOrigin(*w);
    *rect = RECT{o.x(), o.y(), o.x() + w->rect.width(), o.y() + w->rect.height()};
    return TRUE;
}

BOOL GetClientRect(HWND h, RECT* rect) {
    auto w = windowOf(h);
    if (!w || rect == nullptr) return FALSE;
    *rect = RECT{0, 0, w->client.width(), w->client.height()};
    return TRUE;
}

// A handle of 0 stands for the screen. The offset is from's client origin minus to's, added to
// every point. Example: from at (100,50) and to at (30,10) give (70,40), so (5,5) becomes (75,45).
// An unknown handle returns 0 and leaves the points alone. The return packs the offset's x and y
// as 16-bit low and high words.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    QPoint offset;
    if (from != 0) {
        auto w = windowOf(from);
        if (!w) return 0;
        offset += clientScreenOrigin(*w);
    }
    if (to != 0) {
        auto w = windowOf(to);
        if (!w) return 0;
        offset -= clientScreenOrigin(*w);
    }
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += offset.x();
        points[i].y += offset.y();
    }
    return MAKELONG(static_cast<WORD>(offset.x()), static_cast<WORD>(offset.y()));
}

BOOL ScreenToClient(HWND h, POINT* p) {
    if (!IsWindow(h) || p == nullptr) return FALSE;
    MapWindowPoints(0, h, p, 1);
    return TRUE;
}

BOOL ClientToScreen(HWND h, POINT* p) {
    if (!IsWindow(h) || p == nullptr) return FALSE;
    MapWindowPoints(h, 0, p, 1);
    return TRUE;
}

// Returns whether the window was visible before. WM_SHOWWINDOW goes first, and if its handler
// destroys the window nothing more happens. Top-level windows are activated for the activating
// commands even when they were already visible.
BOOL ShowWindow(HWND h, int command) {
    auto w = windowOf(h);
    if (!w) return FALSE;
    const bool was = w->visible();
    const bool show = command != SW_HIDE;
    if (show != was) {
        SendMessageA(h, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!IsWindow(h)) return was;
        WINDOWPOS pos{h, 0, w->rect.x(), w->rect.y(), w->rect.width(), w->rect.height(),
                      SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW)};
        SendMessageA(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        setVisible(*w, show);
        SendMessageA(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    }
    const bool activate = command != SW_HIDE && command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                          command != SW_SHOWMINNOACTIVE;
    if (show && activate && !w->isChild()) SetActiveWindow(h);
    return was ? TRUE : FALSE;
}

// True only when the window and every ancestor up to its top-level window carry WS_VISIBLE; an
// unknown handle gives FALSE.
BOOL IsWindowVisible(HWND h) {
    auto& wm = WindowManager::instance();
    auto w = wm.find(h);
    while (w) {
        if (!w->visible()) return FALSE;
        if (!w->isChild()) return TRUE;
        w = wm.find(w->parent);
    }
    return FALSE;
}

// Returns whether the window was disabled before. WM_ENABLE and a repaint follow only when the
// state really changes.
BOOL EnableWindow(HWND h, BOOL enable) {
    auto& wm = WindowManager::instance();
    auto w = windowOf(h);
    if (!w) return FALSE;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessageA(h, WM_ENABLE, TRUE, 0);
        InvalidateRect(h, nullptr, TRUE);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        // A disabled window cannot keep the focus.
        if (wm.focus == h) SetFocus(0);
        SendMessageA(h, WM_ENABLE, FALSE, 0);
        InvalidateRect(h, nullptr, TRUE);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND h) {
    auto w = windowOf(h);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND h, LPCSTR text) {
    if (!IsWindow(h)) return FALSE;
    return SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND h, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0 || !IsWindow(h)) return 0;
    // An empty string is left in the buffer even if the procedure writes nothing.
    buffer[0] = 0;
    return static_cast<int>(SendMessageA(h, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND h) {
    if (!IsWindow(h)) return 0;
    return static_cast<int>(SendMessageA(h, WM_GETTEXTLENGTH, 0, 0));
}

// Setting the current focus again sends no messages. The top-level window holding h is activated
// first, and that can move the focus itself, so old is read again afterwards. WM_SETFOCUS is
// skipped when a WM_KILLFOCUS handler has moved the focus somewhere else.
HWND SetFocus(HWND h) {
    auto& wm = WindowManager::instance();
    if (h != 0 && !IsWindow(h)) return 0;
    HWND old = wm.focus;
    if (h == old) return old;
    if (h != 0) {
        // Activate the top-level window that holds the new focus.
        auto w = wm.find(h);
        auto top = w;
        while (top && top->isChild()) top = wm.find(top->parent);
        if (top && wm.active != top->handle) SetActiveWindow(top->handle);
        if (wm.focus == h) return old;  // activation already focused it
        old = wm.focus;
    }
    wm.focus = h;
    if (old != 0 && IsWindow(old)) SendMessageA(old, WM_KILLFOCUS, h, 0);
    if (h != 0 && wm.focus == h && IsWindow(h)) SendMessageA(h, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() { return WindowManager::instance().focus; }

HWND SetCapture(HWND h) {
    auto& wm = WindowManager::instance();
    HWND old = wm.capture;
    // An unknown handle clears the capture instead of setting it.
    wm.capture = IsWindow(h) ? h : 0;
    return old;
}

BOOL ReleaseCapture() {
    WindowManager::instance().capture = 0;
    return TRUE;
}

HWND GetCapture() { return WindowManager::instance().capture; }

}  // namespace win
