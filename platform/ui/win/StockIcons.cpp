/*
 * Draws each message-box icon into a fresh 32 x 32 transparent, antialiased image, one icon per
 * call, chosen by the MB_ICON bits of kind. Question and asterisk share a speech-bubble outline
 * from drawBubble, with a blue glyph from drawGlyph on top. The hand is a red disc with a white
 * cross and the exclamation is a yellow triangle. Any other kind gives a small window with a dark
 * title bar.
 */
#include "win/StockIcons.h"

#include <QPainter>
#include <QPainterPath>

#include "win/MessageBox.h"

namespace win {

namespace {

// The glyph is centred in r at 20 pixels, bold, so r alone decides where it sits: the bubble's
// oval, or the lower part of the triangle.
void drawGlyph(QPainter& p, const QRectF& r, const QString& glyph, const QColor& colour) {
    QFont font("DejaVu Sans");
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter, glyph);
}

void drawBubble(QPainter& p) {
    QPainterPath path;
    path.addEllipse(QRectF(2, 1, 28, 24));
    QPolygonF tail;
    tail << QPointF(9, 20) << QPointF(7, 30) << QPointF(16, 23);
    path.addPolygon(tail);
    // Winding fill and simplified() merge the oval and the tail into one outline, so the pen draws
    // no seam where they overlap.
    path.setFillRule(Qt::WindingFill);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(path.simplified());
}

}  // namespace

QImage stockIconImage(UINT kind) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    switch (kind & MB_ICONMASK) {
    case MB_ICONHAND:
        p.setPen(QPen(QColor(128, 0, 0), 1));
        p.setBrush(QColor(255, 0, 0));
        // Half-pixel offsets put the one-pixel pen on pixel centres, which keeps the outline
        // crisp.
        p.drawEllipse(QRectF(1.5, 1.5, 29, 29));
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::SquareCap));
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    case MB_ICONQUESTION:
        drawBubble(p);
        drawGlyph(p, QRectF(2, 1, 28, 24), "?", QColor(0, 0, 255));
        break;
    case MB_ICONEXCLAMATION: {
        QPolygonF triangle;
        triangle << QPointF(16, 1.5) << QPointF(30.5, 29) << QPointF(1.5, 29);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 255, 0));
        p.drawPolygon(triangle);
        drawGlyph(p, QRectF(1, 7, 30, 22), "!", Qt::black);
        break;
    }
    case MB_ICONASTERISK:
        drawBubble(p);
        drawGlyph(p, QRectF(2, 1, 28, 24), "i", QColor(0, 0, 255));
        break;
    default:
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(0, 128, 128));
        p.drawRect(QRectF(3.5, 5.5, 25, 21));
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(QRectF(3.5, 5.5, 25, 4));
        break;
    }
    return image;
}

}  // namespace win
