/*
 * Keeps the series data of a Chart and derives the ranges its axes show. Line points are kept
 * sorted by x as they are inserted; bars keep their insertion order. valueRange() and
 * locationRange() scan every series on each call. They return the axis's fixed settings when it is
 * not automatic, and otherwise ranges taken from the data, with nice steps for values.
 */
#include "win/Chart.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// A "nice" step (1, 2 or 5 times a power of ten) that gives about `wanted`
// steps over the span.
double niceStep(double span, int wanted)
{
    if (span <= 0)
        return 1;
    // Span 4800 and 5 wanted steps give raw 960 and power 100; 1, 2 and 5 × 100 fall short, so the
    // step is 1000.
    const double raw = span / std::max(1, wanted);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= raw)
            return m * power;
    }
    return 10 * power;
}

Chart::Range automaticRange(double low, double high)
{
    // An empty chart still shows a readable scale of whole numbers.
    if (high <= low)
        high = low + 10;
    const double step = niceStep(high - low, 5);
    // Widens outward to whole steps: 0..4800 becomes 0..5000 in steps of 1000.
    return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

}  // namespace

void Chart::addPoint(std::size_t seriesIndex, double x, double y, const QString& text)
{
    auto& points = series.at(seriesIndex).points;
    // upper_bound puts a point with an existing x after the points that already have it.
    const auto at = std::upper_bound(points.begin(), points.end(), x,
                                     [](double v, const ChartPoint& p) { return v < p.x; });
    points.insert(at, ChartPoint{x, y, text});
}

void Chart::addBar(std::size_t seriesIndex, double position, double value, const QString& text)
{
    series.at(seriesIndex).points.push_back(ChartPoint{position, value, text});
}

void Chart::clearSeries(std::size_t seriesIndex)
{
    series.at(seriesIndex).points.clear();
}

Chart::Range Chart::valueRange() const
{
    // Values lie on the left axis of a line chart and on the bottom axis of a bar chart.
    const ChartAxis& axis = kind_ == ChartKind::Line ? leftAxis : bottomAxis;
    if (!axis.automatic)
        return {axis.minimum, axis.maximum, axis.increment};
    // Starting at 0 keeps 0 in the range; negative values never lower it.
    double high = 0;
    for (const auto& s : series)
        for (const auto& p : s.points)
            high = std::max(high, p.y);
    return automaticRange(0, high);
}

Chart::Range Chart::locationRange() const
{
    double low = 0;
    double high = 0;
    bool any = false;
    for (const auto& s : series) {
        for (const auto& p : s.points) {
            low = any ? std::min(low, p.x) : p.x;
            high = any ? std::max(high, p.x) : p.x;
            any = true;
        }
    }
    if (kind_ == ChartKind::HorizontalBar)
        return {-0.5, std::max(high, 0.0) + 0.5, 1};
    const ChartAxis& axis = bottomAxis;
    if (!axis.automatic)
        return {axis.minimum, axis.maximum, axis.increment};
    if (axis.maximumFollowsData)
        low = axis.minimum;
    if (high <= low)
        high = low + 1;
    return {low, high, 0};
}

}  // namespace chart
