#pragma once
// The model of one chart: its kind, titles, legend, axes and series. The model
// holds no drawing code; ChartRenderer draws it with QPainter on the screen and
// on a printer page alike, so what is printed is what is shown.

#include <QColor>
#include <QString>
#include <QStringList>

#include <vector>

namespace chart {

enum class ChartKind {
    Line,           // X along the bottom axis, Y along the left axis
    HorizontalBar,  // bar positions along the left axis, values along the bottom axis
};

struct ChartPoint {
    double x = 0;     // line: location; bar: bar position (0 is the lowest bar)
    double y = 0;     // line: value; bar: value (bar length)
    QString text;     // label of the point or bar
};

struct ChartSeries {
    QString title;
    QColor color = Qt::red;
    bool dashed = false;
    std::string valueFormat;  // picture of the value marks (ChartValueFormat)
    bool marksVisible = false;
    std::vector<ChartPoint> points;
};

struct ChartAxis {
    QString title;
    bool automatic = true;     // when false, minimum..maximum with increment hold
    double minimum = 0;
    double maximum = 100;
    double increment = 0;      // 0: chosen from the space
    bool labelsFromPointTexts = false;  // label with the points' texts instead of numbers
    bool maximumFollowsData = false;    // minimum fixed, maximum from the data
    bool labelsVisible = true;
};

class Chart {
public:
    explicit Chart(ChartKind kind = ChartKind::Line) : kind_(kind) {}

    ChartKind kind() const { return kind_; }

    QStringList titleLines;
    bool legendVisible = true;
    int legendSymbolWidth = 10;
    bool view3D = false;
    // Layout on a logical area this many percent larger (when negative) than
    // the target, then scaled onto it; printing uses -25.
    int printResolution = 0;
    ChartAxis leftAxis;
    ChartAxis bottomAxis;
    std::vector<ChartSeries> series;

    // Adds a point keeping the series in ascending X order, as line series do.
    void addPoint(std::size_t seriesIndex, double x, double y, const QString& text);
    // Adds a bar at a position; bars keep the order in which they were added.
    void addBar(std::size_t seriesIndex, double position, double value, const QString& text);
    void clearSeries(std::size_t seriesIndex);

    // The range the value axis shows for the current data.
    struct Range {
        double minimum;
        double maximum;
        double increment;
    };
    Range valueRange() const;
    Range locationRange() const;

private:
    ChartKind kind_;
};

}  // namespace chart
