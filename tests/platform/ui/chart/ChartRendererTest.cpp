/*
 * Tests the chart model and its painter. app() makes one QGuiApplication on first use, and render
 * calls it before painting a chart into a white RGB32 image of the given size. Tests colour series
 * 0 pure red, so redExtent can locate a bar or line in pixels by scanning every pixel for that
 * colour. barChart builds a horizontal bar chart with no legend and a fixed bottom axis from 0 to
 * 100 in steps of 25.
 */
#include "win/Chart.h"
#include "win/ChartRenderer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using chart::Chart;
using chart::ChartKind;

QGuiApplication& app()
{
    // Static storage, because QGuiApplication keeps argc and argv by reference for its lifetime.
    static int argc = 1;
    static char name[] = "chart_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication instance(argc, argv);
    return instance;
}

Chart barChart()
{
    Chart c(ChartKind::HorizontalBar);
    c.legendVisible = false;
    c.bottomAxis.automatic = false;
    c.bottomAxis.minimum = 0;
    c.bottomAxis.maximum = 100;
    c.bottomAxis.increment = 25;
    c.series.push_back({});
    c.series[0].color = QColor(255, 0, 0);
    return c;
}

QImage render(const Chart& c, QSize size)
{
    app();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    chart::ChartRenderer::paint(p, c, QSizeF(size), QRectF(QPointF(0, 0), QSizeF(size)), false);
    return image;
}

// Rows that hold a pure red pixel, and the rightmost red column.
struct RedExtent {
    int left = -1;
    int top = -1;
    int bottom = -1;
    int right = -1;
};

RedExtent redExtent(const QImage& image)
{
    RedExtent e;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0)) {
                if (e.top < 0)
                    e.top = y;
                // The leftmost red column is a minimum over all rows, not the first red pixel
                // found.
                if (e.left < 0 || x < e.left)
                    e.left = x;
                e.bottom = y;
                e.right = std::max(e.right, x);
            }
    return e;
}

TEST(ChartModel, LinePointsStayInAscendingXWhateverTheOrderAdded)
{
    Chart c(ChartKind::Line);
    c.series.push_back({});
    // Trace: the points are added as 80500, 0, 322000 and 40250 and are stored as 0, 40250, 80500
    // and 322000.
    for (double x : {80500.0, 0.0, 322000.0, 40250.0})
        c.addPoint(0, x, x / 100, QString::number(x));
    std::vector<double> xs;
    for (const auto& p : c.series[0].points)
        xs.push_back(p.x);
    EXPECT_EQ(xs, (std::vector<double>{0, 40250, 80500, 322000}));
}

TEST(ChartModel, BarsKeepTheirPositionsAndEmptySlotsStay)
{
    Chart c = barChart();
    c.addBar(0, 1, 40, QStringLiteral("Full Stroke"));
    // With one bar at position 1, slot 0 stays empty, and the range spans half a slot past each
    // position: -0.5 to 1.5.
    const auto range = c.locationRange();
    // Position 0 stays as an empty slot below the only bar.
    EXPECT_DOUBLE_EQ(range.minimum, -0.5);
    EXPECT_DOUBLE_EQ(range.maximum, 1.5);
}

TEST(ChartRenderer, BarAtPositionOneIsDrawnInTheUpperSlotToItsValue)
{
    Chart c = barChart();
    c.addBar(0, 1, 50, QStringLiteral("8X"));
    const QImage full = render(c, QSize(452, 118));
    const RedExtent bar = redExtent(full);
    ASSERT_GE(bar.top, 0);
    // 118 / 2 is 59, so every red row must lie above row 59.
    EXPECT_LT(bar.bottom, 118 / 2) << "the bar at position 1 of two slots lies in the upper half";

    c.clearSeries(0);
    c.addBar(0, 1, 100, QStringLiteral("8X"));
    const RedExtent longBar = redExtent(render(c, QSize(452, 118)));
    const int origin = bar.left;
    // Both bars start at the axis origin.
    EXPECT_EQ(longBar.left, origin);
    // 50 of 0..100 ends halfway between the axis origin and the 100 mark.
    EXPECT_NEAR(bar.right - origin, (longBar.right - origin) / 2.0, 2.0);
}

TEST(ChartRenderer, ValuesAboveTheFixedAxisMaximumStayInsideThePlot)
{
    Chart c(ChartKind::Line);
    c.legendVisible = false;
    c.leftAxis.automatic = false;
    c.leftAxis.maximum = 4800;
    c.leftAxis.increment = 150;
    c.bottomAxis.maximumFollowsData = true;
    c.series.push_back({});
    c.series[0].color = QColor(255, 0, 0);
    c.addPoint(0, 0, 9000, QStringLiteral("0mb"));
    c.addPoint(0, 1, 9000, QStringLiteral("1mb"));
    const RedExtent line = redExtent(render(c, QSize(452, 200)));
    ASSERT_GE(line.top, 0);
    // The value 9000 exceeds the fixed maximum of 4800, yet its line must start below row 2.
    EXPECT_GT(line.top, 2) << "the line is clipped to the plot, not drawn over the title";
}

TEST(ChartRenderer, PrintResolutionEnlargesTheLogicalAreaOnlyWhenPrinting)
{
    Chart c(ChartKind::Line);
    c.printResolution = -25;
    // A print resolution of -25 scales by 1.25 when printing: 452 by 200 becomes 565 by 250.
    EXPECT_EQ(chart::ChartRenderer::logicalSize(c, QSizeF(452, 200), true), QSizeF(565, 250));
    EXPECT_EQ(chart::ChartRenderer::logicalSize(c, QSizeF(452, 200), false), QSizeF(452, 200));
}

}  // namespace
