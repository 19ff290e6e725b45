// Pens, brushes, lines, rectangles and edges.
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/User.h"

namespace win {

namespace {

// Converts a RECT, which stores right and bottom edges, to a QRect, which stores width and height;
// for example {2, 3, 12, 8} becomes a rectangle at (2, 3) that is 10 wide and 5 high.
QRect toQRect(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// The pen of a context as QPainter draws it; null pens draw nothing.
QPen qpenOf(const DeviceContext& dc) {
    // A missing handle, or a handle that is not a pen, is treated the same as a PS_NULL pen.
    auto pen = GdiTable::get<PenObject>(dc.state.pen);
    if (!pen || pen->pen.lopnStyle == PS_NULL) return QPen(Qt::NoPen);
    QPen p(toQColor(pen->pen.lopnColor));
    // A width of 0 or less is drawn as one pixel. Only x of lopnWidth is used.
    p.setWidth(std::max<LONG>(1, pen->pen.lopnWidth.x));
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    // Styles that are not listed here, PS_SOLID among them, keep the solid line style that QPen
    // starts with.
    switch (pen->pen.lopnStyle) {
    case PS_DASH: p.setStyle(Qt::DashLine); break;
    case PS_DOT: p.setStyle(Qt::DotLine); break;
    case PS_DASHDOT: p.setStyle(Qt::DashDotLine); break;
    default: break;
    }
    return p;
}

QBrush qbrushOf(HBRUSH h) {
    // Small values are system colour numbers plus one, as class backgrounds allow.
    if (h != 0 && h <= 31) return QBrush(toQColor(GetSysColor(static_cast<int>(h) - 1)));
    auto b = GdiTable::get<BrushObject>(h);
    if (!b || b->brush.lbStyle == BS_NULL) return QBrush(Qt::NoBrush);
    // Every hatch style is drawn with the same diagonal cross pattern, whatever the brush's hatch
    // value is.
    if (b->brush.lbStyle == BS_HATCHED) return QBrush(toQColor(b->brush.lbColor), Qt::DiagCrossPattern);
    return QBrush(toQColor(b->brush.lbColor));
}

}  // namespace

HPEN CreatePen(int style, int width, COLORREF colour) {
    // The width goes in lopnWidth.x and y stays 0, which matches what qpenOf reads.
    return GdiTable::objects().add(std::make_shared<PenObject>(LOGPEN{static_cast<UINT>(style), {width, 0}, colour}));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    return pen ? GdiTable::objects().add(std::make_shared<PenObject>(*pen)) : 0;
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return GdiTable::objects().add(std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, colour, 0}));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    return brush ? GdiTable::objects().add(std::make_shared<BrushObject>(*brush)) : 0;
}

// Returns 0 for an unknown context, a null rect, or a context that cannot begin painting.
// Otherwise it fills with the given brush rather than the selected one and returns 1.
int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
    auto dc = DeviceContext::get(h);
    if (!dc || rect == nullptr) return 0;
    QPainter p;
    if (!dc->begin(p)) return 0;
    p.fillRect(toQRect(*rect), qbrushOf(brush));
    p.end();
    dc->touched();
    return 1;
}

int FrameRect(HDC h, const RECT* rect, HBRUSH brush) {
    auto dc = DeviceContext::get(h);
    if (!dc || rect == nullptr) return 0;
    QPainter p;
    if (!dc->begin(p)) return 0;
    const QRect r = toQRect(*rect);
    const QBrush b = qbrushOf(brush);
    // Draws four one-pixel strips with the brush. QRect's bottom() and right() are inclusive, so
    // the strips lie on the last row and column inside the RECT.
    p.fillRect(QRect(r.left(), r.top(), r.width(), 1), b);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), b);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height()), b);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), b);
    p.end();
    dc->touched();
    return 1;
}

BOOL Rectangle(HDC h, int left, int top, int right, int bottom) {
    auto dc = DeviceContext::get(h);
    if (!dc) return FALSE;
    QPainter p;
    if (!dc->begin(p)) return FALSE;
    // The rectangle excludes its right and bottom edges, and the pen is drawn inside.
    const QRect r(left, top, right - left, bottom - top);
    // Fills the interior one pixel in from each edge, whatever the pen width is. The pen strips
    // drawn below then cover that one-pixel border and any wider pen area.
    p.fillRect(r.adjusted(1, 1, -1, -1), qbrushOf(dc->state.brush));
    QPen pen = qpenOf(*dc);
    if (pen.style() != Qt::NoPen) {
        const QBrush b(pen.color());
        const int w = pen.width();
        p.fillRect(QRect(r.left(), r.top(), r.width(), w), b);
        // Pen strips of width w are laid inward from each edge. For example, with left 0, right 10
        // and w 2, the right strip covers x 8 and 9.
        p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), b);
        p.fillRect(QRect(r.left(), r.top(), w, r.height()), b);
        p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), b);
    }
    p.end();
    dc->touched();
    return TRUE;
}

BOOL Ellipse(HDC h, int left, int top, int right, int bottom) {
    auto dc = DeviceContext::get(h);
    if (!dc) return FALSE;
    QPainter p;
    if (!dc->begin(p)) return FALSE;
    p.setPen(qpenOf(*dc));
    p.setBrush(qbrushOf(dc->state.brush));
    // The width and height are one less than the span, so the outline stays within the same pixels
    // that Rectangle covers.
    p.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
    p.end();
    dc->touched();
    return TRUE;
}

// Only stores the new current position; nothing is drawn.
BOOL MoveToEx(HDC h, int x, int y, POINT* previous) {
    auto dc = DeviceContext::get(h);
    if (!dc) return FALSE;
    if (previous != nullptr) *previous = dc->state.position;
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC h, int x, int y) {
    auto dc = DeviceContext::get(h);
    if (!dc) return FALSE;
    QPainter p;
    if (!dc->begin(p)) return FALSE;
    QPen pen = qpenOf(*dc);
    if (pen.style() != Qt::NoPen) {
        const POINT from = dc->state.position;
        // The end point is not drawn, as on the platform.
        if (pen.width() == 1 && (from.x == x || from.y == y)) {
            const int l = std::min<int>(from.x, x), t = std::min<int>(from.y, y);
            const int w = from.y == y ? std::abs(x - from.x) : 1;
            const int hgt = from.x == x ? std::abs(y - from.y) : 1;
            const int ox = from.y == y && x < from.x ? 1 : 0;
            const int oy = from.x == x && y < from.y ? 1 : 0;
            p.fillRect(QRect(l + ox, t + oy, w, hgt), pen.color());
        } else {
            p.setPen(pen);
            p.drawLine(QPoint(from.x, from.y), QPoint(x, y));
        }
    }
    p.end();
    // The current position moves to the end point even when the pen is null.
    dc->state.position = POINT{x, y};
    dc->touched();
    return TRUE;
}

// Draws through LineTo and then restores the saved current position, so the caller's position is
// unchanged. Failures of the inner calls are not reported; only a null array or fewer than two
// points returns FALSE.
BOOL Polyline(HDC h, const POINT* points, int count) {
    if (points == nullptr || count < 2) return FALSE;
    POINT saved{};
    MoveToEx(h, points[0].x, points[0].y, &saved);
    for (int i = 1; i < count; ++i) LineTo(h, points[i].x, points[i].y);
    MoveToEx(h, saved.x, saved.y, nullptr);
    return TRUE;
}

BOOL Polygon(HDC h, const POINT* points, int count) {
    auto dc = DeviceContext::get(h);
    if (!dc || points == nullptr || count < 2) return FALSE;
    QPainter p;
    if (!dc->begin(p)) return FALSE;
    QPolygon poly;
    for (int i = 0; i < count; ++i) poly << QPoint(points[i].x, points[i].y);
    p.setPen(qpenOf(*dc));
    p.setBrush(qbrushOf(dc->state.brush));
    p.drawPolygon(poly);
    p.end();
    dc->touched();
    return TRUE;
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF colour) {
    auto dc = DeviceContext::get(h);
    if (!dc) return CLR_INVALID;
    QPainter p;
    if (!dc->begin(p)) return CLR_INVALID;
    p.fillRect(QRect(x, y, 1, 1), toQColor(colour));
    p.end();
    dc->touched();
    return colour;
}

// Reads the target image directly. The logical point is mapped to image pixels by adding the
// device origin and the viewport origin, and a point outside the image gives CLR_INVALID.
COLORREF GetPixel(HDC h, int x, int y) {
    auto dc = DeviceContext::get(h);
    QImage* img = dc ? dc->target() : nullptr;
    if (img == nullptr) return CLR_INVALID;
    const QPoint at = dc->deviceOrigin() + dc->state.viewportOrg + QPoint(x, y);
    if (!img->rect().contains(at)) return CLR_INVALID;
    return toColorRef(img->pixelColor(at));
}

BOOL PatBlt(HDC h, int x, int y, int width, int height, DWORD rop) {
    auto dc = DeviceContext::get(h);
    if (!dc) return FALSE;
    QPainter p;
    if (!dc->begin(p)) return FALSE;
    // normalized() flips a negative width or height so the fill still covers the area.
    const QRect r = QRect(x, y, width, height).normalized();
    if (rop == BLACKNESS) p.fillRect(r, Qt::black);
    else if (rop == WHITENESS) p.fillRect(r, Qt::white);
    else if (rop == DSTINVERT) {
        // NotDestination ignores the source colour, so filling with black inverts every
        // destination pixel in r.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(r, Qt::black);
    } else p.fillRect(r, qbrushOf(dc->state.brush));
    p.end();
    dc->touched();
    return TRUE;
}

// Draws up to two one-pixel rings, the outer ring first. After each ring it shrinks *rect by one
// on each flagged side, so the caller gets back the interior. With both raised bits set, the rect
// shrinks by two on each flagged side. If a ring's raised and sunken bits are both set, raised is
// used.
BOOL DrawEdge(HDC h, RECT* rect, UINT edge, UINT flags) {
    if (rect == nullptr) return FALSE;
    // Outer ring then inner ring; raised rings are light on top and left.
    const COLORREF light = GetSysColor(COLOR_3DLIGHT), hilite = GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
    struct Ring {
        UINT raised, sunken;
        COLORREF rTopLeft, rBottomRight, sTopLeft, sBottomRight;
    };
    const Ring rings[2] = {{BDR_RAISEDOUTER, BDR_SUNKENOUTER, light, dark, shadow, hilite},
                           {BDR_RAISEDINNER, BDR_SUNKENINNER, hilite, shadow, dark, light}};
    for (const Ring& ring : rings) {
        COLORREF tl, br;
        if (edge & ring.raised) { tl = ring.rTopLeft; br = ring.rBottomRight; }
        else if (edge & ring.sunken) { tl = ring.sTopLeft; br = ring.sBottomRight; }
        else continue;
        // Two temporary brushes are made for each ring and deleted before the next one.
        HBRUSH tlb = CreateSolidBrush(tl), brb = CreateSolidBrush(br);
        RECT r = *rect;
        if (flags & BF_TOP) { RECT e{r.left, r.top, r.right, r.top + 1}; FillRect(h, &e, tlb); }
        if (flags & BF_LEFT) { RECT e{r.left, r.top, r.left + 1, r.bottom}; FillRect(h, &e, tlb); }
        if (flags & BF_BOTTOM) { RECT e{r.left, r.bottom - 1, r.right, r.bottom}; FillRect(h, &e, brb); }
        if (flags & BF_RIGHT) { RECT e{r.right - 1, r.top, r.right, r.bottom}; FillRect(h, &e, brb); }
        DeleteObject(tlb);
        DeleteObject(brb);
        if (flags & BF_LEFT) ++rect->left;
        if (flags & BF_TOP) ++rect->top;
        if (flags & BF_RIGHT) --rect->right;
        if (flags & BF_BOTTOM) --rect->bottom;
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC h, const RECT* rect) {
    auto dc = DeviceContext::get(h);
    if (!dc || rect == nullptr) return FALSE;
    QPainter p;
    if (!dc->begin(p)) return FALSE;
    // XOR with white toggles pixels, so drawing the same rect twice restores the original.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QRect r = toQRect(*rect);
    // Every other pixel is set along the top and bottom rows, both of which are inclusive.
    for (int x = r.left(); x <= r.right(); x += 2) {
        p.fillRect(QRect(x, r.top(), 1, 1), Qt::white);
        p.fillRect(QRect(x, r.bottom(), 1, 1), Qt::white);
    }
    // The side columns start two below the top so the top corner pixels are not toggled twice.
    for (int y = r.top() + 2; y < r.bottom(); y += 2) {
        p.fillRect(QRect(r.left(), y, 1, 1), Qt::white);
        p.fillRect(QRect(r.right(), y, 1, 1), Qt::white);
    }
    p.end();
    dc->touched();
    return TRUE;
}

BOOL SetViewportOrgEx(HDC h, int x, int y, POINT* previous) {
    auto dc = DeviceContext::get(h);
    if (!dc) return FALSE;
    if (previous != nullptr) *previous = POINT{dc->state.viewportOrg.x(), dc->state.viewportOrg.y()};
    dc->state.viewportOrg = QPoint(x, y);
    return TRUE;
}

BOOL GetViewportOrgEx(HDC h, POINT* origin) {
    auto dc = DeviceContext::get(h);
    if (!dc || origin == nullptr) return FALSE;
    *origin = POINT{dc->state.viewportOrg.x(), dc->state.viewportOrg.y()};
    return TRUE;
}

int IntersectClipRect(HDC h, int left, int top, int right, int bottom) {
    auto dc = DeviceContext::get(h);
    if (!dc) return 0;
    // The clip is stored shifted by the current viewport origin. It narrows any earlier user clip,
    // or starts one if none exists.
    const QRegion r(QRect(left, top, right - left, bottom - top).translated(dc->state.viewportOrg));
    dc->state.userClip = dc->state.userClip ? (*dc->state.userClip & r) : r;
    // Returns 1 for an empty result and 2 otherwise, matching the NULLREGION and SIMPLEREGION
    // codes. A complex region is never reported.
    return dc->state.userClip->isEmpty() ? 1 : 2;
}

}  // namespace win
