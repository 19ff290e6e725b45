#pragma once
// A chart on screen: a widget that owns a Chart model and paints it with the
// shared renderer. Whoever changes the model calls update() afterwards.

#include "win/Chart.h"

#include <QWidget>

namespace chart {

class ChartWidget : public QWidget {
    Q_OBJECT
public:
    explicit ChartWidget(ChartKind kind, QWidget* parent = nullptr);

    Chart& chart() { return chart_; }
    const Chart& chart() const { return chart_; }

    // Draws the chart onto a printer page (or any painter) in the given
    // rectangle, with its print resolution.
    void print(QPainter& painter, const QRectF& target) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Chart chart_;
};

}  // namespace chart
