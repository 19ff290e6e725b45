#pragma once
// The results window: the charts and labels a run fills as it goes, the
// progress panel, and the buttons that lead to the details, the printout and
// back to the main window. It holds no results of its own.

#include "core/ResultsView.h"

#include <QDialog>

#include <functional>
#include <map>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace chart {
class ChartWidget;
}

namespace spindrel {

struct AppState;

class Tfgraph : public QDialog, public ResultsView {
    Q_OBJECT
public:
    explicit Tfgraph(AppState& state, QWidget* parent = nullptr);

    // ResultsView
    void FormCreate() override;
    void ShowProgress(const std::string& message, ProgressArea area) override;
    void SetProgress(int percent) override;
    void HideProgress() override;
    void ClearSeries(int series) override;
    void AddPoint(int series, double x, double y, const std::string& text) override;
    void AddBar(int series, int position, double value, const std::string& text) override;
    void SetLabel(const std::string& name, const std::string& text) override;
    int SpeedAxisMaximum() override;
    void SetSpeedAxisMaximum(int maximum) override;
    void SetCaption(const std::string& caption) override;
    void SetRunning(bool running) override;

    // The sequencer, on this window.
    void RunTest();
    void ShowModal();

    // Told every progress message and percentage (the headless progress bar).
    std::function<void(const std::string& message, int percent)> progressObserver;

    chart::ChartWidget* Chart1;
    chart::ChartWidget* Chart2;
    chart::ChartWidget* Chart3;
    QGroupBox* GroupBox1;
    QLabel* l16max;
    QLabel* l2max;
    QLabel* l16min;
    QLabel* l2min;
    QLabel* l16avg;
    QLabel* l2avg;
    QLabel* lrating;
    QLabel* Label7;
    QGroupBox* GroupBox2;
    QLabel* l2burst;
    QLabel* l8burst;
    QLabel* l16burst;
    QPushButton* Button4;
    QPushButton* Button3;
    QPushButton* Button1;
    QPushButton* Button2;
    QLabel* pwork;
    QProgressBar* pbar;

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    chart::ChartWidget* seriesChart(int series, std::size_t* index);
    void refreshPwork();

    AppState& state_;
    std::map<std::string, QLabel*> labels_;
    std::string progressMessage_;
    bool okPressed_ = true;
};

}  // namespace spindrel
