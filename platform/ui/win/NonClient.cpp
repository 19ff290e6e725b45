/*
 * Computes and paints the frame around a window's client area from its style bits.
 * nonClientMargins gives the widths of border, caption and edges. paintNonClient draws those parts
 * into the window's backing image from the outside in, one pixel ring per margin pixel, so
 * painting fills exactly the margins that AdjustWindowRectEx adds to a client rectangle.
 */
#include "win/NonClient.h"

#include <cstring>

#include <QLinearGradient>
#include <QPainter>

#include "win/Codepage.h"
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/SurfaceWidget.h"
#include "win/User.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

constexpr int kCaptionHeight = 18;  // caption bar without the line below it
constexpr DWORD DS_MODALFRAME_STYLE = 0x80;

bool hasDialogFrame(DWORD style, DWORD exStyle) {
    return (style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME);
}

}  // namespace

// Widths add up: WS_THICKFRAME with the full WS_CAPTION and WS_EX_CLIENTEDGE gives 4 on every
// side, 23 on top after the 18-pixel bar and its line, then 2 more all round: 6, 25, 6, 6.
QMargins nonClientMargins(DWORD style, DWORD exStyle) {
    int frame = 0;
    // Only one frame width applies, thickest first; DS_MODALFRAME_STYLE counts as a dialog frame
    // only for windows that are not children.
    if (style & WS_THICKFRAME) frame = 4;
    else if (hasDialogFrame(style, exStyle) || ((style & DS_MODALFRAME_STYLE) && !(style & WS_CHILD))) frame = 3;
    else if (style & WS_BORDER) frame = 1;
    QMargins m(frame, frame, frame, frame);
    if ((style & WS_CAPTION) == WS_CAPTION) m.setTop(m.top() + kCaptionHeight + 1);
    int edge = 0;
    if (exStyle & WS_EX_CLIENTEDGE) edge += 2;
    if (exStyle & WS_EX_STATICEDGE) edge += 1;
    return m + QMargins(edge, edge, edge, edge);
}

void paintNonClient(HWND h) {
    auto w = WindowManager::instance().find(h);
    if (!w || w->backing.isNull()) return;
    const QMargins m = nonClientMargins(w->style, w->exStyle);
    if (m.isNull()) return;
    QPainter p(&w->backing);
    const QColor face = toQColor(GetSysColor(COLOR_BTNFACE));
    const QColor light = toQColor(GetSysColor(COLOR_3DLIGHT));
    const QColor white = toQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    const QColor shadow = toQColor(GetSysColor(COLOR_BTNSHADOW));
    const QColor dark = toQColor(GetSysColor(COLOR_3DDKSHADOW));
    QRect r(QPoint(0, 0), w->rect.size());
    // Each ring paints the outer pixel line of r and shrinks r by one on every side, so the next
    // ring lies just inside it.
    auto ring = [&](const QColor& tl, const QColor& br) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), tl);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), tl);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
        r.adjust(1, 1, -1, -1);
    };
    const DWORD style = w->style;
    if ((style & WS_THICKFRAME) || hasDialogFrame(style, w->exStyle) ||
        ((style & DS_MODALFRAME_STYLE) && !(style & WS_CHILD))) {
        // Three rings for a dialog frame and a fourth for a thick frame match the 3 and 4 pixels
        // that nonClientMargins reserves.
        ring(light, dark);
        ring(white, shadow);
        ring(face, face);
        if (style & WS_THICKFRAME) ring(face, face);
    } else if (style & WS_BORDER) {
        ring(toQColor(GetSysColor(COLOR_WINDOWFRAME)), toQColor(GetSysColor(COLOR_WINDOWFRAME)));
    }
    if ((style & WS_CAPTION) == WS_CAPTION) {
        const QRect bar(r.left(), r.top(), r.width(), kCaptionHeight);
        // Child windows always draw the active caption colours.
        const bool active = WindowManager::instance().active == h || w->isChild();
        QLinearGradient g(bar.topLeft(), bar.topRight());
        g.setColorAt(0, toQColor(GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)));
        g.setColorAt(1, active ? QColor(16, 132, 208) : QColor(192, 192, 192));
        p.fillRect(bar, g);
        p.fillRect(QRect(r.left(), r.top() + kCaptionHeight, r.width(), 1), face);
        // Through the clip rectangle below, text stops 2 pixels before the close box when there is
        // one, else 2 pixels before the bar's right end.
        int textRight = bar.right() - 2;
        if (style & WS_SYSMENU) {
            // The close box: a small raised button with a cross.
            const QRect box(bar.right() - 17, bar.top() + 2, 16, 14);
            p.fillRect(box, face);
            p.fillRect(QRect(box.left(), box.top(), box.width(), 1), white);
            p.fillRect(QRect(box.left(), box.top(), 1, box.height()), white);
            p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), dark);
            p.fillRect(QRect(box.right(), box.top(), 1, box.height()), dark);
            p.fillRect(QRect(box.left() + 1, box.bottom() - 1, box.width() - 2, 1), shadow);
            p.fillRect(QRect(box.right() - 1, box.top() + 1, 1, box.height() - 2), shadow);
            p.setPen(Qt::black);
            for (int i = 0; i < 6; ++i) {
                p.fillRect(QRect(box.left() + 4 + i, box.top() + 3 + i, 2, 1), Qt::black);
                p.fillRect(QRect(box.left() + 9 - i, box.top() + 3 + i, 2, 1), Qt::black);
            }
            textRight = box.left() - 2;
        }
        LOGFONTA lf{};
        lf.lfHeight = -11;
        lf.lfWeight = FW_BOLD;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        // Static, so the caption font is built once and shared by every window.
        static const FontObject captionFont(lf);
        p.setFont(captionFont.qfont);
        p.setPen(toQColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT)));
        p.setClipRect(QRect(bar.left(), bar.top(), textRight - bar.left(), bar.height()));
        int x = bar.left() + 3;
        // Centres the text's ascent plus descent in the bar: for ascent 9 and descent 2, (18 - 11)
        // / 2 = 3, so the baseline sits 12 below the bar's top.
        const int baseline = bar.top() + (kCaptionHeight - captionFont.metrics.ascent - captionFont.metrics.descent) / 2 +
                             captionFont.metrics.ascent;
        // Each byte is drawn alone and advanced by the font's width table for that byte, so spaces
        // are skipped but still move x.
        for (char c : w->text) {
            if (c != ' ')
                p.drawText(QPointF(x, baseline), QString::fromStdString(ansiToUtf8(std::string_view(&c, 1))));
            x += captionFont.metrics.advance[static_cast<unsigned char>(c)];
        }
        p.setClipping(false);
        // Moves r below the bar and its line so the edge rings start under the caption.
        r.adjust(0, kCaptionHeight + 1, 0, 0);
    }
    if (w->exStyle & WS_EX_CLIENTEDGE) {
        ring(shadow, white);
        ring(dark, light);
    }
    if (w->exStyle & WS_EX_STATICEDGE) ring(shadow, white);
    p.end();
    if (w->surface) w->surface->update();
}

// The menu flag has no effect; the rect grows outward by the margins, so a client rect 0,0,100,50
// with thick frame, caption and client edge becomes -6,-25,106,56.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD exStyle) {
    if (rect == nullptr) return FALSE;
    const QMargins m = nonClientMargins(style, exStyle);
    rect->left -= m.left();
    rect->top -= m.top();
    rect->right += m.right();
    rect->bottom += m.bottom();
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

}  // namespace win
