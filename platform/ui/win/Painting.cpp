// Invalidation, painting and window device contexts.
#include <algorithm>
#include <vector>

#include "win/DeviceContext.h"
#include "win/Gdi.h"
#include "win/SurfaceWidget.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

// RECT's right and bottom are exclusive edges, so {10,20,30,50} becomes a QRect at (10,20) that is
// 20 wide and 30 high.
QRect toQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// A pending frame repaint or an internal-paint request makes a window need painting even when its
// update region is empty.
bool needsPaint(const Window& w) { return !w.update.isEmpty() || w.frame || w.internalPaint; }

}  // namespace

BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase) {
    auto w = windowOf(h);
    if (!w) return FALSE;
    const QRect all(QPoint(0, 0), w->client.size());
    // A null rectangle means the whole client area; any other is clipped to it. A rectangle wholly
    // outside adds nothing, but the erase request is still kept and TRUE returned.
    const QRect area = rect != nullptr ? toQRect(*rect) & all : all;
    if (!area.isEmpty()) w->update += area;
    if (erase) w->erase = true;
    return TRUE;
}

BOOL ValidateRect(HWND h, const RECT* rect) {
    auto w = windowOf(h);
    if (!w) return FALSE;
    // Only a full validation clears the pending erase and internal-paint flags; validating a
    // rectangle just subtracts it from the region.
    if (rect == nullptr) {
        w->update = QRegion();
        w->erase = false;
        w->internalPaint = false;
    } else {
        w->update -= toQRect(*rect);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND h, RECT* rect, BOOL) {
    auto w = windowOf(h);
    if (!w) return FALSE;
    const QRect b = w->update.boundingRect();
    // The erase argument is ignored. An empty region reports the zero rectangle and returns FALSE.
    if (rect != nullptr) *rect = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    return b.isEmpty() ? FALSE : TRUE;
}

void paintNow(HWND h) {
    auto w = WindowManager::instance().find(h);
    if (!w || !w->redraw || !IsWindowVisible(h) || !needsPaint(*w)) return;
    // WM_PAINT goes first, and the frame is painted after it only if BeginPaint has not already
    // done so, because BeginPaint clears the frame flag. The IsWindow check skips the frame when
    // painting destroyed the window.
    if (!w->update.isEmpty() || w->internalPaint) SendMessageA(h, WM_PAINT, 0, 0);
    if (IsWindow(h) && w->frame) {
        w->frame = false;
        SendMessageA(h, WM_NCPAINT, 1, 0);
    }
}

void paintAllPending() {
    // A window procedure may invalidate others while it paints; a few rounds
    // settle every ordinary cascade.
    for (int round = 0; round < 8; ++round) {
        std::vector<HWND> pending;
        // Handles are gathered first so that painting, which can create, destroy or invalidate
        // windows, runs after the enumeration has finished.
        WindowManager::instance().forEachWindow([&](HWND h, const std::shared_ptr<Window>& w) {
            if (needsPaint(*w) && w->redraw && !w->destroying) pending.push_back(h);
        });
        if (pending.empty()) return;
        // Painting in handle order makes every round visit windows in the same sequence.
        std::sort(pending.begin(), pending.end());
        bool painted = false;
        for (HWND h : pending) {
            if (!IsWindowVisible(h)) continue;
            paintNow(h);
            painted = true;
        }
        // When every pending window is hidden, nothing was painted and each further round would
        // find the same list, so the loop stops.
        if (!painted) return;
    }
}

BOOL UpdateWindow(HWND h) {
    if (!IsWindow(h)) return FALSE;
    paintNow(h);
    return TRUE;
}

BOOL RedrawWindow(HWND h, const RECT* rect, HRGN, UINT flags) {
    auto w = windowOf(h);
    if (!w) return FALSE;
    if (flags & RDW_INVALIDATE) {
        // The steps run in the order invalidate, internal paint, validate. Flags that ask for both
        // RDW_INVALIDATE and RDW_VALIDATE therefore leave the rectangle valid. The region argument
        // is ignored.
        InvalidateRect(h, rect, (flags & RDW_ERASE) ? TRUE : FALSE);
        if (flags & RDW_FRAME) w->frame = true;
    }
    if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
    if (flags & RDW_VALIDATE) ValidateRect(h, rect);
    if (flags & RDW_ALLCHILDREN) {
        // Each child is invalidated whole and without RDW_UPDATENOW. The children are painted
        // below, after the parent, so they draw over it.
        const auto children = w->children;
        for (HWND c : children) RedrawWindow(c, nullptr, 0, flags & ~RDW_UPDATENOW);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        paintNow(h);
        if (flags & RDW_ALLCHILDREN)
            for (HWND c : w->children) paintNow(c);
    }
    return TRUE;
}

HDC BeginPaint(HWND h, PAINTSTRUCT* ps) {
    auto w = windowOf(h);
    if (!w || ps == nullptr) return 0;
    if (w->frame) {
        w->frame = false;
        SendMessageA(h, WM_NCPAINT, 1, 0);
    }
    // The state is taken and cleared before drawing, so invalidations made during WM_PAINT collect
    // for the next paint. An internal paint with no update region gets an empty region.
    const QRegion region = w->update.isEmpty() && w->internalPaint ? QRegion() : w->update;
    const bool erase = w->erase;
    w->update = QRegion();
    w->erase = false;
    w->internalPaint = false;
    HDC dc = DeviceContext::createForWindow(h, false, region);
    *ps = PAINTSTRUCT{};
    ps->hdc = dc;
    const QRect b = region.boundingRect();
    ps->rcPaint = RECT{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
    ps->fErase = FALSE;
    if (erase) {
        // The window erased its background when WM_ERASEBKGND answers non-zero.
        ps->fErase = SendMessageA(h, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
    }
    return dc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
    // Freeing the context and then refreshing the surface shows what the paint drew.
    if (ps != nullptr) DeviceContext::table().remove(ps->hdc);
    if (auto w = WindowManager::instance().find(h); w && w->surface) w->surface->update();
    return TRUE;
}

HDC GetDC(HWND h) {
    if (h == 0) {
        // The screen: a context with nothing behind it; drawing is dropped.
        auto dc = std::make_shared<DeviceContext>();
        dc->kind = DeviceContext::Kind::Memory;
        dc->state.font = GetStockObject(SYSTEM_FONT);
        dc->state.palette = GetStockObject(DEFAULT_PALETTE);
        return DeviceContext::table().add(std::move(dc));
    }
    if (!windowOf(h)) return 0;
    return DeviceContext::createForWindow(h, false, QRegion());
}

HDC GetWindowDC(HWND h) {
    if (!windowOf(h)) return 0;
    return DeviceContext::createForWindow(h, true, QRegion());
}

int ReleaseDC(HWND h, HDC dc) {
    auto removed = DeviceContext::table().remove(dc);
    if (auto w = WindowManager::instance().find(h); w && w->surface) w->surface->update();
    // Returns 1 only if the context was still in the table; the surface is refreshed either way.
    return removed ? 1 : 0;
}

}  // namespace win
