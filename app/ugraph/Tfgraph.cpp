/*
 * Builds and runs the results window: three charts, two boxes of result labels, a progress panel
 * and four buttons, all at fixed positions. A run's sequencer drives it through the ResultsView
 * methods. These map series numbers to a chart and series index, find labels by name in labels_,
 * and move the progress panel over the area being measured. After the run, ShowModal keeps the
 * window up until Ok, while Details and Print build their output from the shared AppState rather
 * than from the widgets. Escape, the window manager's close request and reject never close it.
 */
#include "ugraph/Tfgraph.h"

#include "core/DetailsReport.h"
#include "core/ProductText.h"
#include "core/ResultsLog.h"
#include "core/TestSequencer.h"
#include "udetail/Tfdetail.h"
#include "ugraph/ResultsPrintout.h"
#include "Unit4/TForm4.h"
#include "ustart/AppState.h"
#include "ustart/UiMetrics.h"

#include "win/ChartWidget.h"
#include "win/Rounding.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace spindrel {

namespace {

// Outer size 636 x 443 less the frame and the caption bar.
constexpr int kClientWidth = 628;
constexpr int kClientHeight = 416;
// The left axis of Chart1 at design time: 0 to 4800 in steps of 1X.
constexpr int kSpeedAxisMaximum = 4800;
constexpr int kSpeedAxisIncrement = 150;
constexpr int kLabelLeft = 8;
constexpr int kLabelStep = 16;
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// The chart is owned by parent through Qt's parent-child ownership and is named so it can be found
// by object name.
chart::ChartWidget* makeChart(QWidget* parent, const char* name, chart::ChartKind kind, QRect geometry)
{
    auto* c = new chart::ChartWidget(kind, parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(geometry);
    return c;
}

}  // namespace

Tfgraph::Tfgraph(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state)
{
    setObjectName(QStringLiteral("fgraph"));
    setWindowTitle(QString::fromLatin1(kVersionTitle));
    setFont(DialogFont());
    setFixedSize(kClientWidth, kClientHeight);

    // Chart1 holds two line series, index 0 for the 16k read and index 1 for the 2k read;
    // seriesChart relies on this order.
    Chart1 = makeChart(this, "Chart1", chart::ChartKind::Line, QRect(0, 1, 452, 200));
    {
        chart::Chart& c = Chart1->chart();
        c.titleLines = {QStringLiteral("Sequential Read Speed (kilobytes per second)")};
        c.legendVisible = true;
        c.legendSymbolWidth = 10;
        c.view3D = false;
        c.bottomAxis.title = QStringLiteral("Location of Read");
        c.bottomAxis.labelsFromPointTexts = true;
        c.bottomAxis.minimum = 0;
        c.bottomAxis.maximumFollowsData = true;
        // The speed axis has fixed limits rather than automatic ones; SetSpeedAxisMaximum changes
        // the upper limit during a run.
        c.leftAxis.automatic = false;
        c.leftAxis.minimum = 0;
        c.leftAxis.maximum = kSpeedAxisMaximum;
        c.leftAxis.increment = kSpeedAxisIncrement;
        c.series.resize(2);
        c.series[0].title = QStringLiteral("16k Read");
        c.series[0].color = kRed;
        c.series[0].valueFormat = "#,##0kps";
        c.series[1].title = QStringLiteral("2k Read");
        c.series[1].color = kGreen;
    }
    Chart2 = makeChart(this, "Chart2", chart::ChartKind::HorizontalBar, QRect(0, 202, 452, 78));
    {
        chart::Chart& c = Chart2->chart();
        c.titleLines = {QStringLiteral("Access Time (milliseconds)")};
        c.view3D = true;
        c.legendVisible = false;
        c.series.resize(1);
        c.series[0].color = kRed;
        c.series[0].marksVisible = true;
        c.series[0].valueFormat = "###0ms";
        // Chart2 lets mouse events pass through to whatever lies beneath it.
        Chart2->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    Chart3 = makeChart(this, "Chart3", chart::ChartKind::HorizontalBar, QRect(0, 281, 452, 118));
    {
        chart::Chart& c = Chart3->chart();
        c.titleLines = {QStringLiteral("CPU Utilization (percent)")};
        c.view3D = true;
        c.legendVisible = false;
        // CPU use is shown on a fixed 0 to 100 scale in steps of 25.
        c.bottomAxis.automatic = false;
        c.bottomAxis.minimum = 0;
        c.bottomAxis.maximum = 100;
        c.bottomAxis.increment = 25;
        c.series.resize(1);
        c.series[0].color = kRed;
        c.series[0].marksVisible = true;
        c.series[0].valueFormat = "#0%";
    }

    GroupBox1 = new QGroupBox(QStringLiteral("Sequential Read Results"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(456, 0, 172, 145);
    int top = 16;
    // Each call places a label under the previous one through the shared top, advances top by the
    // row height, and registers the label for SetLabel. In GroupBox1 the six rows land at 16, 32,
    // and so on to 96; lrating lands at 112 with a 19-pixel row, and Label7 at 131.
    auto groupLabel = [&](QGroupBox* box, const char* name, int height = kLabelStep) {
        auto* l = new QLabel(box);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(kLabelLeft, top, box->width() - kLabelLeft - 4, height - 2);
        top += height;
        labels_[name] = l;
        return l;
    };
    l16max = groupLabel(GroupBox1, "l16max");
    l2max = groupLabel(GroupBox1, "l2max");
    l16min = groupLabel(GroupBox1, "l16min");
    l2min = groupLabel(GroupBox1, "l2min");
    l16avg = groupLabel(GroupBox1, "l16avg");
    l2avg = groupLabel(GroupBox1, "l2avg");
    lrating = groupLabel(GroupBox1, "lrating", 19);
    Label7 = groupLabel(GroupBox1, "Label7");
    {
        QFont ratingFont = DialogFont();
        ratingFont.setPixelSize(13);
        lrating->setFont(ratingFont);
        QPalette navy = lrating->palette();
        navy.setColor(QPalette::WindowText, kNavy);
        lrating->setPalette(navy);
        Label7->setPalette(navy);
        Label7->setText(QStringLiteral("(16k weighted average)"));
    }

    GroupBox2 = new QGroupBox(QStringLiteral("Interface Burst Speed Results"), this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(457, 148, 171, 67);
    // Rows restart at the box's own top: the three burst labels land at 16, 32 and 48.
    top = 16;
    l2burst = groupLabel(GroupBox2, "l2burst");
    l8burst = groupLabel(GroupBox2, "l8burst");
    l16burst = groupLabel(GroupBox2, "l16burst");

    auto button = [this](const char* name, const char* text, int left, int topPx) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, topPx, 75, 25);
        return b;
    };
    Button4 = button("Button4", "&Print", 552, 316);
    Button3 = button("Button3", "&Details", 551, 345);
    Button1 = button("Button1", "Cancel", 462, 374);
    Button2 = button("Button2", "Ok", 551, 374);
    // Print, Details and Ok stay hidden until SetRunning(false); Cancel is the only button shown
    // during a run.
    Button4->hide();
    Button3->hide();
    Button2->hide();
    connect(Button1, &QPushButton::clicked, this, &Tfgraph::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tfgraph::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &Tfgraph::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &Tfgraph::Button4Click);
    // Without auto-default, pressing Enter clicks no button, so a keystroke cannot end or cancel a
    // run.
    for (QPushButton* b : {Button4, Button3, Button1, Button2})
        b->setAutoDefault(false);

    // The progress panel is a raised label laid over the area ShowProgress names, with its message
    // at the top and the bar near the bottom.
    pwork = new QLabel(this);
    pwork->setObjectName(QStringLiteral("pwork"));
    pwork->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pwork->setLineWidth(1);
    pwork->setAutoFillBackground(true);
    pwork->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    pwork->setContentsMargins(0, 8, 0, 0);
    pwork->resize(185, 53);
    pwork->hide();
    pbar = new QProgressBar(pwork);
    pbar->setObjectName(QStringLiteral("pbar"));
    pbar->setRange(0, 100);
    pbar->setTextVisible(false);
    pbar->resize(150, 16);

    Button1->setFocus();
    // The charts and labels start out empty before the window is first shown.
    FormCreate();
    CenterOnScreen(*this);
}

void Tfgraph::FormCreate()
{
    Chart1->chart().clearSeries(0);
    Chart1->chart().clearSeries(1);
    // The 2k series gets zero points at evenly spaced locations. The bottom axis takes its labels
    // from point texts, so every location label shows before any data arrives.
    for (int i = 0; i < kLocations; ++i)
        Chart1->chart().addPoint(1, i * 40250.0, 0, QString::fromStdString(LocationText(i)));
    Chart2->chart().clearSeries(0);
    Chart3->chart().clearSeries(0);
    for (auto* c : {Chart1, Chart2, Chart3})
        c->update();
    SetLabel("l16max", "16k maximum: ");
    SetLabel("l2max", "2k maximum: ");
    SetLabel("l16min", "16k minimum: ");
    SetLabel("l2min", "2k minimum: ");
    SetLabel("l16avg", "16k average: ");
    SetLabel("l2avg", "2k average: ");
    SetLabel("lrating", "Drive rating: ");
    // The burst labels read n/a when the burst test is off; otherwise they are left open for
    // values.
    const std::string na = state_.settings.testBurst ? "" : "n/a";
    SetLabel("l2burst", "2k read: " + na);
    SetLabel("l8burst", "8k read: " + na);
    SetLabel("l16burst", "16k read: " + na);
}

void Tfgraph::ShowProgress(const std::string& message, ProgressArea area)
{
    // Any area not listed below falls back to Chart1.
    QWidget* target = Chart1;
    switch (area) {
    case ProgressArea::Chart1: target = Chart1; break;
    case ProgressArea::Chart2: target = Chart2; break;
    case ProgressArea::Chart3: target = Chart3; break;
    case ProgressArea::GroupBox2: target = GroupBox2; break;
    }
    // Kept so that SetProgress can pass the current message to the observer with each percentage.
    progressMessage_ = message;
    pwork->setText(QString::fromStdString(message));
    pwork->setGeometry(target->geometry());
    pwork->show();
    pwork->raise();
    // The bar takes the middle 80 percent of the panel's width, 5 pixels above its bottom. Over
    // Chart1 (452 by 200) it starts at x 45, is round(361.6) = 362 wide, and sits at y 200 - 16 -
    // 5 = 179.
    const int w = pwork->width();
    const int left = static_cast<int>(win::RoundHalfEven(0.1 * w));
    const int width = static_cast<int>(win::RoundHalfEven(0.8 * w));
    pbar->setGeometry(left, pwork->height() - pbar->height() - 5, width, pbar->height());
    // The observer hears the new message with the bar's current value, which is not reset here.
    if (progressObserver)
        progressObserver(message, pbar->value());
}

void Tfgraph::SetProgress(int percent)
{
    pbar->setValue(percent);
    if (progressObserver)
        progressObserver(progressMessage_, percent);
}

void Tfgraph::HideProgress()
{
    pwork->hide();
}

chart::ChartWidget* Tfgraph::seriesChart(int series, std::size_t* index)
{
    switch (series) {
    case kSeries16k: *index = 0; return Chart1;
    case kSeries2k: *index = 1; return Chart1;
    case kSeriesAccess: *index = 0; return Chart2;
    // Any series number other than the three named ones goes to Chart3's only series.
    default: *index = 0; return Chart3;
    }
}

void Tfgraph::ClearSeries(int series)
{
    std::size_t index = 0;
    auto* c = seriesChart(series, &index);
    c->chart().clearSeries(index);
    // Each change repaints its chart at once, so points show as they arrive during a run.
    c->update();
}

void Tfgraph::AddPoint(int series, double x, double y, const std::string& text)
{
    std::size_t index = 0;
    auto* c = seriesChart(series, &index);
    c->chart().addPoint(index, x, y, QString::fromStdString(text));
    c->update();
}

void Tfgraph::AddBar(int series, int position, double value, const std::string& text)
{
    std::size_t index = 0;
    auto* c = seriesChart(series, &index);
    c->chart().addBar(index, position, value, QString::fromStdString(text));
    c->update();
}

void Tfgraph::SetLabel(const std::string& name, const std::string& text)
{
    const auto it = labels_.find(name);
    if (it != labels_.end())
        it->second->setText(QString::fromStdString(text));
}

int Tfgraph::SpeedAxisMaximum()
{
    // The cast truncates the axis maximum toward zero.
    return static_cast<int>(Chart1->chart().leftAxis.maximum);
}

void Tfgraph::SetSpeedAxisMaximum(int maximum)
{
    Chart1->chart().leftAxis.maximum = maximum;
    Chart1->update();
}

void Tfgraph::SetCaption(const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

void Tfgraph::SetRunning(bool running)
{
    Button4->setVisible(!running);
    Button3->setVisible(!running);
    Button2->setVisible(!running);
    Button1->setVisible(running);
}

void Tfgraph::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Cancel is visible only during a run, so focus goes to it only then.
    if (Button1->isVisible())
        Button1->setFocus();
}

void Tfgraph::RunTest()
{
    // The sequencer works on the shared settings, results and engine, and reports to this window
    // through ResultsView.
    TestSequencer sequencer(state_.settings, state_.results, state_.engine, *this);
    // Clearing the flag at each run's start makes the printout ask for the tester's descriptions
    // again.
    sequencer.runStarting = [this] { state_.TesterInfoShown = false; };
    // The tester form is shown before the log is written, so the log gets the tester's texts;
    // setting the flag keeps the printout from asking a second time.
    sequencer.writeResultsLog = [this] {
        state_.TesterInfoShown = true;
        state_.Form4->ShowModal();
        WriteResultsLogFile(state_.reportContext(), state_.logFiles);
    };
    sequencer.RunTest();
}

void Tfgraph::ShowModal()
{
    // Hiding a dialog ends its modal loop; the Details button hides this
    // window for a while, so the loop is entered again until Ok ends it.
    okPressed_ = false;
    while (!okPressed_)
        exec();
}

void Tfgraph::Button1Click()
{
    // Only sets the engine's flag; the running test reads it, and TForm1::Button1Click then skips
    // the results window.
    state_.engine.CancelRequested() = true;
}

void Tfgraph::Button2Click()
{
    okPressed_ = true;
    // done ends the current exec; with the flag now set, the loop in ShowModal does not enter it
    // again.
    done(QDialog::Accepted);
}

void Tfgraph::Button3Click()
{
    hide();
    // The list is cleared and refilled from the report, so it shows the current results.
    state_.fdetail->lb->clear();
    WriteDetailsReport(state_.reportContext(), false, [this](const std::string& line) { state_.fdetail->AddLine(line); });
    state_.fdetail->ShowModal();
    show();
}

void Tfgraph::Button4Click()
{
    PrintResults(state_);
}

void Tfgraph::reject()
{
    // Escape and the window manager's close request end a dialog through
    // here; only the window's own buttons may end this one.
}

void Tfgraph::keyPressEvent(QKeyEvent* event)
{
    // Only the window's own buttons end it.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void Tfgraph::closeEvent(QCloseEvent* event)
{
    // The close request is always refused, so the window ends only through Ok.
    event->ignore();
}

}  // namespace spindrel
