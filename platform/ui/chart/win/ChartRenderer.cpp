/*
 * Draws a Chart with QPainter in logical coordinates. paint() scales and clips the painter so the
 * chart's logical size maps onto the target rectangle. Painter::run() first lays out the title
 * lines, the legend at the right, the label widths, the axis titles, the 3-D depth and the room
 * for overhanging texts. It stores the result in plot_, which every draw method then reads to map
 * values to pixels. Line charts put values at the left and point texts along the bottom, with the
 * series clipped to the plot; bar charts put values along the bottom and bar texts at the left.
 */
#include "win/ChartRenderer.h"

#include "win/ChartValueFormat.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// Chart texts use an 8-point sans serif (11 pixels at 96 dpi); Liberation Sans
// has the metrics of the face the charts were designed with.
QFont chartFont(bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

constexpr double kMargin = 4;       // space between the panel edge and anything drawn
constexpr double kTickLength = 4;   // axis tick marks
constexpr double kLabelGap = 2;     // between a tick and its label
constexpr double kBarFill = 0.7;    // share of a bar slot the bar fills
constexpr double kMaxDepth = 12;    // depth of the 3-D view in logical pixels

QString axisNumber(double v)
{
    // Every axis number goes through the same picture, so widths measured during layout match the
    // texts drawn later.
    return QString::fromStdString(FormatChartValue("#,##0", v));
}

struct Layout {
    // The back plane is this rectangle shifted right and up by depth.
    QRectF plot;     // front plane of the plot area
    double depth = 0;
};

class Painter {
public:
    Painter(QPainter& p, const Chart& c, QSizeF size) : p_(p), c_(c), size_(size) {}

    void run()
    {
        p_.setFont(chartFont());
        const QFontMetricsF fm(p_.font());
        double top = kMargin;
        for (const QString& line : c_.titleLines) {
            p_.setPen(Qt::blue);
            p_.drawText(QRectF(0, top, size_.width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, line);
            top += fm.height();
        }
        top += kMargin;

        double right = size_.width() - kMargin;
        // drawLegend() returns the legend's left edge; the plot ends a margin before it.
        if (c_.legendVisible && !c_.series.empty())
            right = drawLegend(top) - kMargin;

        const bool line = c_.kind() == ChartKind::Line;
        const Chart::Range value = c_.valueRange();
        const Chart::Range location = c_.locationRange();

        // Left labels: numbers for the line chart, bar texts for bar charts.
        double leftLabelWidth = 0;
        if (line) {
            // Measures every step from minimum to maximum, while drawValueAxisLeft() draws only
            // every k-th, so the width covers any label that is drawn.
            for (double v = value.minimum; v <= value.maximum + 1e-9; v += step(value))
                leftLabelWidth = std::max(leftLabelWidth, fm.horizontalAdvance(axisNumber(v)));
        } else {
            for (const auto& s : c_.series)
                for (const auto& pt : s.points)
                    leftLabelWidth = std::max(leftLabelWidth, fm.horizontalAdvance(pt.text));
        }
        // Left edge: margin, widest label, gap and tick; a left title adds one line height for its
        // rotated text.
        double left = kMargin + leftLabelWidth + kLabelGap + kTickLength;
        if (!c_.leftAxis.title.isEmpty())
            left += fm.height();
        // One line of labels below the ticks is reserved at the bottom, plus another line when
        // there is a bottom title.
        double bottom = size_.height() - kMargin - fm.height() - kLabelGap - kTickLength;
        if (!c_.bottomAxis.title.isEmpty())
            bottom -= fm.height();

        Layout layout;
        // The depth is at most 12 and at most 15% of the space: 60 pixels of height give 9.
        layout.depth = c_.view3D ? std::min(kMaxDepth, (bottom - top) * 0.15) : 0;
        // Numbers that stick out at the right end of the bottom axis, and the
        // value marks at the end of the longest bars, need room.
        double rightRoom = 0;
        if (line) {
            for (const auto& s : c_.series)
                if (!s.points.empty())
                    rightRoom = std::max(rightRoom, fm.horizontalAdvance(s.points.back().text) / 2);
        } else {
            rightRoom = fm.horizontalAdvance(axisNumber(value.maximum)) / 2;
            const double depthGuess = c_.view3D ? kMaxDepth : 0;
            for (const auto& s : c_.series) {
                if (!s.marksVisible)
                    continue;
                for (const auto& pt : s.points) {
                    // With a 0..1000 range, only bars of 750 or more are checked.
                    if (pt.y < value.maximum - (value.maximum - value.minimum) * 0.25)
                        continue;  // marks of shorter bars fit inside the plot
                    const QString mark = QString::fromStdString(FormatChartValue(s.valueFormat, pt.y));
                    // drawBarSeries() puts a mark 3 pixels past the bar end and its side face, and
                    // makes it 2 pixels wider; 6 covers both. The full depth is used because the
                    // real one is not known yet.
                    rightRoom = std::max(rightRoom, fm.horizontalAdvance(mark) + depthGuess + 6);
                }
            }
        }
        layout.plot = QRectF(QPointF(left, top + layout.depth),
                             QPointF(std::max(left + 1, right - layout.depth - rightRoom), std::max(top + layout.depth + 1, bottom)));
        // plot_ must be set here, before any draw method, since they all map through it.
        plot_ = layout;

        drawWalls();
        if (line) {
            drawValueAxisLeft(value);
            drawLocationTextsBottom(location);
            // The clip applies only to the line series; restore() removes it before the axis
            // titles are drawn.
            p_.save();
            clipPlot();
            for (const auto& s : c_.series)
                drawLineSeries(s, value, location);
            p_.restore();
        } else {
            drawValueAxisBottom(value);
            drawBarTextsLeft(location);
            for (const auto& s : c_.series)
                drawBarSeries(s, value, location);
        }
        drawAxisTitles();
    }

private:
    static double step(const Chart::Range& r)
    {
        // Without an increment, a fifth of the span, at least 1: 0..10 gives 2.
        return r.increment > 0 ? r.increment : std::max(1.0, (r.maximum - r.minimum) / 5);
    }

    double valueToX(double v, const Chart::Range& r) const
    {
        return plot_.plot.left() + (v - r.minimum) / (r.maximum - r.minimum) * plot_.plot.width();
    }
    double valueToY(double v, const Chart::Range& r) const
    {
        // Y grows downward, so values are measured up from the plot's bottom edge.
        return plot_.plot.bottom() - (v - r.minimum) / (r.maximum - r.minimum) * plot_.plot.height();
    }

    double drawLegend(double top)
    {
        const QFontMetricsF fm(p_.font());
        double textWidth = 0;
        for (const auto& s : c_.series)
            textWidth = std::max(textWidth, fm.horizontalAdvance(s.title));
        const double rowHeight = fm.height() + 2;
        // 4 pixels of padding, the symbol, a 4-pixel gap, the widest title and 6 pixels more.
        const double width = 4 + c_.legendSymbolWidth + 4 + textWidth + 6;
        const double height = rowHeight * static_cast<double>(c_.series.size()) + 4;
        const double availableTop = top;
        const double availableHeight = size_.height() - top - kMargin;
        // The box ends 2 pixels inside the margin to leave room for its shadow. It is centered in
        // the height below the titles, or placed at the top when it is taller.
        const QRectF box(size_.width() - kMargin - width - 2,
                         availableTop + std::max(0.0, (availableHeight - height) / 2), width, height);
        p_.setPen(Qt::NoPen);
        p_.setBrush(Qt::black);
        // The shadow is drawn first and the white box over it, so only its offset edges show.
        p_.drawRect(box.translated(2, 2));  // the legend's shadow
        p_.setBrush(Qt::white);
        p_.setPen(QPen(Qt::black, 0));
        p_.drawRect(box);
        double y = box.top() + 2;
        for (auto it = c_.series.begin(); it != c_.series.end(); ++it) {
            const QRectF symbol(box.left() + 4, y + rowHeight / 2 - 3, c_.legendSymbolWidth, 6);
            p_.setBrush(it->color);
            p_.setPen(QPen(Qt::black, 0));
            p_.drawRect(symbol);
            p_.setPen(Qt::black);
            p_.drawText(QRectF(symbol.right() + 4, y, textWidth + 4, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                        it->title);
            y += rowHeight;
        }
        p_.setBrush(Qt::NoBrush);
        return box.left();
    }

    void drawWalls()
    {
        const QRectF& r = plot_.plot;
        const double d = plot_.depth;
        p_.setBrush(Qt::NoBrush);  // the back wall is transparent
        p_.setPen(QPen(Qt::black, 0));
        if (d > 0) {
            // Back wall, left wall and floor of the 3-D box.
            const QRectF back = r.translated(d, -d);
            p_.drawRect(back);
            p_.drawLine(r.topLeft(), back.topLeft());
            p_.drawLine(r.bottomLeft(), back.bottomLeft());
            p_.drawLine(r.bottomRight(), back.bottomRight());
            p_.drawLine(r.bottomLeft(), r.topLeft());
            p_.drawLine(r.bottomLeft(), r.bottomRight());
        } else {
            p_.drawRect(r);
        }
    }

    void gridPen() { p_.setPen(QPen(QColor(128, 128, 128), 0, Qt::DotLine)); }

    // Labels are drawn every k-th step where k keeps them from overlapping.
    int labelEvery(double pixelsPerStep, double needed) const
    {
        if (pixelsPerStep <= 0)
            return 1;
        // At 5 pixels per step and a 13-pixel line, ceil(2.6) = 3 labels every third step.
        return std::max(1, static_cast<int>(std::ceil(needed / pixelsPerStep)));
    }

    void drawValueAxisLeft(const Chart::Range& r)
    {
        const QFontMetricsF fm(p_.font());
        const double s = step(r);
        const double pixelsPerStep = s / (r.maximum - r.minimum) * plot_.plot.height();
        int every = labelEvery(pixelsPerStep, fm.height());
        // Prefer a spacing that also labels the maximum (4800 in steps of 150
        // reads better every 600 than every 450 without its top).
        const int steps = static_cast<int>(std::lround((r.maximum - r.minimum) / s));
        for (int k = every; k <= 2 * every && steps > 0; ++k) {
            if (steps % k == 0) {
                every = k;
                break;
            }
        }
        int index = 0;
        // The 1e-9 tolerance lets the accumulated sum still reach the maximum.
        for (double v = r.minimum; v <= r.maximum + 1e-9; v += s, ++index) {
            if (index % every != 0)
                continue;
            const double y = valueToY(v, r);
            // Grid lines are drawn only strictly inside the range, on the back wall, since the
            // walls draw the edges.
            if (v > r.minimum && v < r.maximum) {
                gridPen();
                p_.drawLine(QPointF(plot_.plot.left() + plot_.depth, y - plot_.depth),
                            QPointF(plot_.plot.right() + plot_.depth, y - plot_.depth));
            }
            p_.setPen(QPen(Qt::black, 0));
            p_.drawLine(QPointF(plot_.plot.left() - kTickLength, y), QPointF(plot_.plot.left(), y));
            if (c_.leftAxis.labelsVisible) {
                const QString text = axisNumber(v);
                // The label is right-aligned in the strip left of the tick.
                p_.drawText(QRectF(0, y - fm.height() / 2, plot_.plot.left() - kTickLength - kLabelGap, fm.height()),
                            Qt::AlignRight | Qt::AlignVCenter, text);
            }
        }
    }

    void drawValueAxisBottom(const Chart::Range& r)
    {
        const QFontMetricsF fm(p_.font());
        const double s = step(r);
        const double pixelsPerStep = s / (r.maximum - r.minimum) * plot_.plot.width();
        // The spacing uses the maximum's label width plus 4 pixels for every label.
        const int every = labelEvery(pixelsPerStep, fm.horizontalAdvance(axisNumber(r.maximum)) + 4);
        int index = 0;
        for (double v = r.minimum; v <= r.maximum + 1e-9; v += s, ++index) {
            if (index % every != 0)
                continue;
            const double x = valueToX(v, r);
            if (v > r.minimum && v < r.maximum) {
                gridPen();
                p_.drawLine(QPointF(x + plot_.depth, plot_.plot.top() - plot_.depth),
                            QPointF(x + plot_.depth, plot_.plot.bottom() - plot_.depth));
            }
            p_.setPen(QPen(Qt::black, 0));
            p_.drawLine(QPointF(x, plot_.plot.bottom()), QPointF(x, plot_.plot.bottom() + kTickLength));
            const QString text = axisNumber(v);
            const double w = fm.horizontalAdvance(text) + 2;
            // Centered under its tick, with 2 pixels of slack in the box.
            p_.drawText(QRectF(x - w / 2, plot_.plot.bottom() + kTickLength + kLabelGap, w, fm.height()),
                        Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }

    void drawLocationTextsBottom(const Chart::Range& r)
    {
        const QFontMetricsF fm(p_.font());
        // The texts of the points, from the series that has the most points.
        const ChartSeries* source = nullptr;
        // Takes the series with the most points; on a tie the earlier one is kept.
        for (const auto& s : c_.series)
            if (!source || s.points.size() > source->points.size())
                source = &s;
        if (!source)
            return;
        double lastRight = -1e9;
        for (const auto& pt : source->points) {
            // A degenerate range maps every point to the left edge instead of dividing by zero.
            const double x = r.maximum > r.minimum ? plot_.plot.left() + (pt.x - r.minimum) / (r.maximum - r.minimum) * plot_.plot.width()
                                                   : plot_.plot.left();
            p_.setPen(QPen(Qt::black, 0));
            p_.drawLine(QPointF(x, plot_.plot.bottom()), QPointF(x, plot_.plot.bottom() + kTickLength));
            const double w = fm.horizontalAdvance(pt.text);
            // The tick is still drawn, but a text that would come within 2 pixels of the last
            // drawn text is skipped.
            if (x - w / 2 < lastRight + 2)
                continue;
            p_.drawText(QRectF(x - w / 2 - 1, plot_.plot.bottom() + kTickLength + kLabelGap, w + 2, fm.height()),
                        Qt::AlignHCenter | Qt::AlignTop, pt.text);
            lastRight = x + w / 2;
        }
    }

    void drawBarTextsLeft(const Chart::Range& r)
    {
        const QFontMetricsF fm(p_.font());
        p_.setPen(Qt::black);
        for (const auto& s : c_.series) {
            for (const auto& pt : s.points) {
                // Bar texts use the location range, as the bars do, so each text is centered on
                // its bar.
                const double y = positionToY(pt.x, r);
                p_.drawText(QRectF(0, y - fm.height() / 2, plot_.plot.left() - kTickLength - kLabelGap, fm.height()),
                            Qt::AlignRight | Qt::AlignVCenter, pt.text);
            }
        }
    }

    double positionToY(double position, const Chart::Range& r) const
    {
        return plot_.plot.bottom() - (position - r.minimum) / (r.maximum - r.minimum) * plot_.plot.height();
    }

    // One pixel of slack keeps lines that lie on the plot's edges from being cut.
    void clipPlot() { p_.setClipRect(plot_.plot.adjusted(-1, -1, 1, 1)); }

    void drawLineSeries(const ChartSeries& s, const Chart::Range& value, const Chart::Range& location)
    {
        if (s.points.empty())
            return;
        QPen pen(s.color, 1, s.dashed ? Qt::DashLine : Qt::SolidLine);
        p_.setPen(pen);
        QPolygonF poly;
        for (const auto& pt : s.points) {
            const double x = location.maximum > location.minimum
                                 ? plot_.plot.left() + (pt.x - location.minimum) / (location.maximum - location.minimum) * plot_.plot.width()
                                 : plot_.plot.left();
            // Values out of range are drawn on the plot's edge.
            poly << QPointF(x, valueToY(std::clamp(pt.y, value.minimum, value.maximum), value));
        }
        p_.drawPolyline(poly);
    }

    void drawBarSeries(const ChartSeries& s, const Chart::Range& value, const Chart::Range& location)
    {
        const QFontMetricsF fm(p_.font());
        // Pixels per unit of position: -0.5..2.5 over 150 pixels gives 50-pixel slots and 35-pixel
        // bars.
        const double slot = plot_.plot.height() / (location.maximum - location.minimum);
        const double thickness = slot * kBarFill;
        const double d = plot_.depth;
        for (const auto& pt : s.points) {
            const double cy = positionToY(pt.x, location);
            const double x0 = valueToX(value.minimum, value);
            const double x1 = valueToX(std::clamp(pt.y, value.minimum, value.maximum), value);
            const QRectF front(QPointF(x0, cy - thickness / 2), QPointF(x1, cy + thickness / 2));
            p_.setPen(QPen(Qt::black, 0));
            if (d > 0) {
                // The top and side faces use 80% of the depth and darker shades of the series
                // color. They are drawn before the front, which covers their shared edges.
                const double bd = d * 0.8;
                QPolygonF topFace;
                topFace << front.topLeft() << front.topLeft() + QPointF(bd, -bd) << front.topRight() + QPointF(bd, -bd)
                        << front.topRight();
                QPolygonF sideFace;
                sideFace << front.topRight() << front.topRight() + QPointF(bd, -bd)
                         << front.bottomRight() + QPointF(bd, -bd) << front.bottomRight();
                p_.setBrush(s.color.darker(115));
                p_.drawPolygon(topFace);
                p_.setBrush(s.color.darker(150));
                p_.drawPolygon(sideFace);
            }
            p_.setBrush(s.color);
            p_.drawRect(front);
            p_.setBrush(Qt::NoBrush);
            if (s.marksVisible) {
                const QString text = QString::fromStdString(FormatChartValue(s.valueFormat, pt.y));
                const double w = fm.horizontalAdvance(text) + 2;
                p_.setPen(Qt::black);
                // The mark starts 3 pixels past the bar end and its side face, raised by half the
                // face's rise.
                p_.drawText(QRectF(x1 + d * 0.8 + 3, cy - fm.height() / 2 - d * 0.4, w, fm.height()),
                            Qt::AlignLeft | Qt::AlignVCenter, text);
            }
        }
    }

    void drawAxisTitles()
    {
        const QFontMetricsF fm(p_.font());
        p_.setPen(Qt::black);
        if (!c_.bottomAxis.title.isEmpty()) {
            // The bottom title goes in the last line of the area, under the axis labels.
            p_.drawText(QRectF(plot_.plot.left(), size_.height() - kMargin - fm.height(), plot_.plot.width(), fm.height()),
                        Qt::AlignHCenter | Qt::AlignBottom, c_.bottomAxis.title);
        }
        if (!c_.leftAxis.title.isEmpty()) {
            p_.save();
            // Rotating a quarter turn back at the left margin and the plot's vertical center. The
            // text box then spans the plot's height, centered on it, reading upward.
            p_.translate(kMargin, plot_.plot.center().y());
            p_.rotate(-90);
            p_.drawText(QRectF(-plot_.plot.height() / 2, 0, plot_.plot.height(), fm.height()),
                        Qt::AlignHCenter | Qt::AlignTop, c_.leftAxis.title);
            p_.restore();
        }
    }

    QPainter& p_;
    const Chart& c_;
    QSizeF size_;
    Layout plot_;
};

}  // namespace

QSizeF ChartRenderer::logicalSize(const Chart& chart, QSizeF ownSize, bool forPrinter)
{
    if (forPrinter && chart.printResolution < 0)
        return ownSize * (1.0 - chart.printResolution / 100.0);
    return ownSize;
}

void ChartRenderer::paint(QPainter& painter, const Chart& chart, QSizeF ownSize, const QRectF& target,
                          bool forPrinter)
{
    const QSizeF logical = logicalSize(chart, ownSize, forPrinter);
    // This also keeps the scale below from dividing by zero.
    if (logical.isEmpty() || target.isEmpty())
        return;
    painter.save();
    // Shapes are drawn without antialiasing and text with it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(target.topLeft());
    painter.scale(target.width() / logical.width(), target.height() / logical.height());
    // The clip keeps anything drawn outside the logical area from spilling out of the target.
    painter.setClipRect(QRectF(QPointF(0, 0), logical));
    Painter(painter, chart, logical).run();
    painter.restore();
}

}  // namespace chart
