/*
 * Shows a Chart in a widget and prints it, both through ChartRenderer::paint with the widget's
 * current pixel size as the chart's own size. Only the print flag and the target rectangle differ
 * between the two.
 */
#include "win/ChartWidget.h"

#include "win/ChartRenderer.h"

#include <QPainter>

namespace chart {

ChartWidget::ChartWidget(ChartKind kind, QWidget* parent) : QWidget(parent), chart_(kind) {}

void ChartWidget::print(QPainter& painter, const QRectF& target) const
{
    // The page rectangle comes from the caller, but the layout still uses the widget's on-screen
    // size, so the page matches what the screen shows.
    ChartRenderer::paint(painter, chart_, QSizeF(size()), target, true);
}

void ChartWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    // A lowered frame around the chart panel.
    painter.setPen(palette().color(QPalette::Dark));
    // Dark top and left edges with light right and bottom edges give the lowered look.
    painter.drawLine(0, 0, width() - 1, 0);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    ChartRenderer::paint(painter, chart_, QSizeF(size()), QRectF(rect()), false);
}

}  // namespace chart
