/*
 * Turns a device context into pixels and a ready QPainter. Memory contexts draw into the image of
 * their selected bitmap, and window contexts into the window's backing image. Client contexts are
 * shifted to the client origin and clipped to the client area and the paint region. begin stacks
 * origin, clip and viewport in that order, and touched asks a window's surface to repaint after
 * drawing; memory contexts need no repaint.
 */
#include "win/DeviceContext.h"

#include "win/GdiObjects.h"
#include "win/SurfaceWidget.h"
#include "win/WindowManager.h"

namespace win {

// A function-local static, so one table holds every context, made on first use.
HandleTable<DeviceContext>& DeviceContext::table() {
    static HandleTable<DeviceContext> dcs(0x00400010, 4);
    return dcs;
}

QImage* DeviceContext::target() const {
    if (kind == Kind::Memory) {
        auto bmp = GdiTable::get<BitmapObject>(bitmap);
        return bmp ? &bmp->image : nullptr;
    }
    auto w = WindowManager::instance().find(window);
    // A window that is gone, or that has no backing image, yields null, and begin then refuses.
    if (!w || w->backing.isNull()) return nullptr;
    return &w->backing;
}

QPoint DeviceContext::deviceOrigin() const {
    if (kind == Kind::WindowClient) {
        auto w = WindowManager::instance().find(window);
        return w ? w->client.topLeft() : QPoint();
    }
    return {};
}

bool DeviceContext::begin(QPainter& painter) const {
    QImage* img = target();
    if (img == nullptr || img->isNull()) return false;
    if (!painter.begin(img)) return false;
    const QPoint origin = deviceOrigin();
    QRegion clip;
    if (kind == Kind::WindowClient) {
        auto w = WindowManager::instance().find(window);
        // An empty paintClip means the whole client area; otherwise the two are intersected.
        clip = QRegion(QRect(QPoint(0, 0), w ? w->client.size() : QSize()));
        if (!paintClip.isEmpty()) clip &= paintClip;
    } else if (kind == Kind::WindowWhole) {
        clip = QRegion(img->rect());
    } else {
        clip = QRegion(img->rect());
    }
    // The user clip is intersected last, in device coordinates like the others.
    if (state.userClip) clip &= *state.userClip;
    painter.translate(origin);
    // The clip is set after the origin shift and before the viewport shift, so it stays in device
    // coordinates while the viewport moves only what is drawn.
    painter.setClipRegion(clip);
    painter.translate(state.viewportOrg);
    return true;
}

void DeviceContext::touched() const {
    if (kind == Kind::Memory) return;
    auto w = WindowManager::instance().find(window);
    if (w && w->surface) w->surface->update();
}

// Every new window context starts with the stock system font, black pen, white brush and default
// palette.
HDC DeviceContext::createForWindow(HWND window, bool wholeWindow, const QRegion& clip) {
    auto dc = std::make_shared<DeviceContext>();
    dc->kind = wholeWindow ? Kind::WindowWhole : Kind::WindowClient;
    dc->window = window;
    dc->paintClip = clip;
    dc->state.font = GdiTable::stock(SYSTEM_FONT);
    dc->state.pen = GdiTable::stock(BLACK_PEN);
    dc->state.brush = GdiTable::stock(WHITE_BRUSH);
    dc->state.palette = GdiTable::stock(DEFAULT_PALETTE);
    return table().add(std::move(dc));
}

}  // namespace win
