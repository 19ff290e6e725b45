#pragma once
// Draws a Chart with QPainter. The same code draws on the screen and on a
// printer page: the chart is laid out on a logical area of its own on-screen
// size (enlarged by the print resolution when printing) and that area is mapped
// onto the target rectangle, so the printout is the screen picture at the
// printer's resolution.

#include "win/Chart.h"

#include <QRectF>
#include <QSizeF>

class QPainter;

namespace chart {

class ChartRenderer {
public:
    // ownSize: the chart's size on screen in screen pixels. forPrinter applies
    // the chart's print resolution.
    static void paint(QPainter& painter, const Chart& chart, QSizeF ownSize, const QRectF& target,
                      bool forPrinter);

    // The logical drawing area for the given own size.
    static QSizeF logicalSize(const Chart& chart, QSizeF ownSize, bool forPrinter);
};

}  // namespace chart
