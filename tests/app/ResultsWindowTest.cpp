/*
 * Drives the whole application through AppFixture with a scripted engine and checks the results
 * window. Each test fills the start form, clicks its Start button and lets modal.handlers act for
 * a window when it comes up modally, keyed by the window's name, while modal.shown counts how
 * often each one appeared. recordAndPress saves what the results window showed at that moment and
 * then closes it with one of its buttons, so the run can finish and the test can check the
 * snapshot afterwards. The tests cover a full run and its log, a cancel, the details dialog, the
 * speed axis kept between runs and burst labels when the burst test is off.
 */
#include "AppFixture.h"

#include "udetail/Tfdetail.h"
#include "ugraph/Tfgraph.h"
#include "Unit4/TForm4.h"
#include "ustart/TForm1.h"

#include "win/ChartWidget.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <fstream>
#include <sstream>

namespace {

using namespace spindreltest;
namespace fs = std::filesystem;

// Reads the whole file in binary mode, so the log's "\r\n" line ends reach the comparison
// unchanged.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ResultsWindowTest : public AppFixture {
protected:
    spindrel::Tfgraph& graph() { return app->fgraph(); }
    spindrel::TForm1& form() { return app->Form1(); }

    // Ticks every check box on the start form and sets the user CPU speed to 14, which the engine
    // tests as a 1,050 blocks-per-second bar.
    void allTests(int passes)
    {
        for (QCheckBox* c : form().findChildren<QCheckBox*>())
            c->setChecked(true);  // the user box wins over the automatic one
        form().edituser->setText(QStringLiteral("14"));
        form().editpass->setText(QString::number(passes));
    }

    // What the results window showed when it came up modally.
    struct Seen {
        // Fields of Seen are filled by the fgraph handler while the window is modal; after it
        // closes they are the only record of what it showed.
        std::string caption;
        std::map<std::string, std::string> labels;
        // Sorted by object name, so the comparison does not depend on the order of the window's
        // children.
        std::vector<std::string> visibleButtons;
        std::vector<chart::ChartPoint> s16k, s2k, access, cpu;
        double axisMaximum = 0;
        bool pworkVisible = true;
    };
    Seen seen;

    // Replaces any earlier fgraph handler; it stays installed for later runs in the same test, so
    // each run overwrites the snapshot fields except visibleButtons, which keeps growing.
    void recordAndPress(const char* button)
    {
        modal.handlers["fgraph"] = [this, button](QWidget*) {
            seen.caption = graph().windowTitle().toStdString();
            for (QLabel* l : graph().findChildren<QLabel*>())
                seen.labels[l->objectName().toStdString()] = l->text().toStdString();
            for (QPushButton* b : graph().findChildren<QPushButton*>())
                if (b->isVisible())
                    seen.visibleButtons.push_back(b->objectName().toStdString());
            std::sort(seen.visibleButtons.begin(), seen.visibleButtons.end());
            // Chart1 holds the 16k series at index 0 and the 2k series at index 1; Chart2 holds
            // the access bars and Chart3 the CPU bars.
            seen.s16k = graph().Chart1->chart().series[0].points;
            seen.s2k = graph().Chart1->chart().series[1].points;
            seen.access = graph().Chart2->chart().series[0].points;
            seen.cpu = graph().Chart3->chart().series[0].points;
            seen.axisMaximum = graph().Chart1->chart().leftAxis.maximum;
            seen.pworkVisible = graph().pwork->isVisible();
            // Clicking a button closes the modal results window; without it the run would never
            // return to the test.
            graph().findChild<QPushButton*>(QString::fromLatin1(button))->click();
        };
    }
};

TEST_F(ResultsWindowTest, FullRunFillsTheWindowAndComesBackModally)
{
    // The 16k script falls from 2,400 at location 0 to 1,600 at location 8 (average 2,000); the 2k
    // script rises from 1,200 to 1,280 (average 1,240). These give the label texts checked below.
    engine.script.read16k = [](int, int i) { return 2400.0 - 100 * i; };
    engine.script.read2k = [](int, int i) { return 1200.0 + 10 * i; };
    engine.script.cpu = [](int, int bps) { return bps / 30.0; };
    start();
    allTests(1);
    form().editlog->setText(QString::fromStdString(temp("run.txt").string()));
    // Writing a log asks the tester for descriptions through Form4; the handler fills the first
    // field and confirms.
    modal.handlers["Form4"] = [this](QWidget*) {
        app->Form4().Edit1->setText(QStringLiteral("Drive"));
        app->Form4().Button1->click();
    };
    // Where the progress panel stands while the random access time is measured.
    QRect pworkAt;
    QRect pbarAt;
    // Records the panel and bar only the first time the random access message arrives, while the
    // panel still covers Chart2.
    graph().progressObserver = [&](const std::string& message, int) {
        if (message == "Testing random access time." && pworkAt.isNull()) {
            EXPECT_TRUE(graph().pwork->isVisible());
            pworkAt = graph().pwork->geometry();
            pbarAt = graph().pbar->geometry();
        }
    };
    recordAndPress("Button2");
    form().show();
    form().Button1->click();

    EXPECT_EQ(modal.shown["fgraph"], 1);
    EXPECT_EQ(modal.shown["Form4"], 1) << "the log asked for the tester's descriptions";
    // The run had one pass, so the caption ends with "1 pass averages".
    EXPECT_EQ(seen.caption, "CD Spindrel 98 version 2.00 - 1 pass averages");
    EXPECT_EQ(seen.visibleButtons, (std::vector<std::string>{"Button2", "Button3", "Button4"}));
    EXPECT_FALSE(seen.pworkVisible);
    const std::map<std::string, std::string> labels = {
        {"l16max", "16k maximum: 2400kps"}, {"l16min", "16k minimum: 1600kps"}, {"l16avg", "16k average: 2000kps"},
        {"l2max", "2k maximum: 1280kps"},   {"l2min", "2k minimum: 1200kps"},   {"l2avg", "2k average: 1240kps"},
        {"lrating", "Drive rating: 14.2X"}, {"l2burst", "2k read: 1000kps"},    {"l8burst", "8k read: 4000kps"},
        {"l16burst", "16k read: 8000kps"},  {"Label7", "(16k weighted average)"},
    };
    for (const auto& [name, text] : labels)
        EXPECT_EQ(seen.labels[name], text) << name;
    ASSERT_EQ(seen.s16k.size(), 9u);
    // Location 2 is 2 × 40,250 = 80,500 blocks, and its speed is 2,400 − 100 × 2 = 2,200.
    EXPECT_EQ(seen.s16k[2].x, 80500);
    EXPECT_EQ(seen.s16k[2].y, 2200);
    EXPECT_EQ(seen.s16k[2].text, QStringLiteral("161mb"));
    ASSERT_EQ(seen.s2k.size(), 9u);
    EXPECT_EQ(seen.s2k[8].text, QStringLiteral("644mb"));
    ASSERT_EQ(seen.access.size(), 2u);
    EXPECT_EQ(seen.access[1].text, QStringLiteral("Full Stroke"));
    EXPECT_EQ(seen.access[1].x, 1);
    std::vector<QString> cpuBars;
    for (const auto& b : seen.cpu)
        cpuBars.push_back(b.text);
    EXPECT_EQ(cpuBars, (std::vector<QString>{"4X", "8X", "12X", "14X"}));
    // The 14X bar is measured at 14 × 75 = 1,050 blocks per second, and the CPU script returns
    // 1,050 / 30.
    EXPECT_EQ(seen.cpu[3].y, 1050 / 30.0);
    // A 16k maximum of 2,400 leaves the 4,800 axis as it is.
    EXPECT_EQ(seen.axisMaximum, 4800);
    // The panel covers Chart2; the bar sits 5 pixels above its bottom, across
    // the middle 80 percent.
    EXPECT_EQ(pworkAt, graph().Chart2->geometry());
    // Relative to the 452 × 78 panel: left 10 percent of 452 = 45.2 → 45, width 80 percent = 361.6
    // → 362, top 78 − 16 − 5 = 57.
    EXPECT_EQ(pbarAt, QRect(45, 78 - 16 - 5, 362, 16));

    EXPECT_TRUE(form().isVisible());
    EXPECT_FALSE(graph().isVisible());
    EXPECT_EQ(engine.closeCalls, 1);
    const std::string log = readFile(temp("run.txt"));
    // rfind with position 0 tests only whether the log begins with the header and tester line.
    EXPECT_EQ(log.rfind("               CD Spindrel 98 version 2.00 Test Details\r\n \r\nCD-ROM drive: Drive\r\n", 0), 0u);
    // No message boxes came up during the run.
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(ResultsWindowTest, CancelStopsTheRunWithoutTheModalWindowOrLog)
{
    start();
    allTests(2);
    const fs::path log = temp("cancel.exp");
    form().editlog->setText(QString::fromStdString(log.string()));
    // Cancel pressed while the engine lets the windows run, inside pass 2's spin-up.
    engine.onProcessPending = [&] {
        if (engine.pass == 2 && graph().Button1->isVisible())
            graph().Button1->click();
    };
    recordAndPress("Button2");
    form().show();
    form().Button1->click();
    // A cancelled run never opens the results window modally and never asks for tester
    // descriptions.
    EXPECT_EQ(modal.shown["fgraph"], 0);
    EXPECT_EQ(modal.shown["Form4"], 0);
    EXPECT_TRUE(form().isVisible());
    EXPECT_EQ(engine.count("TestRead16k"), 9);
    ASSERT_TRUE(fs::exists(log));
    // The log file is created but nothing is written to it.
    EXPECT_EQ(fs::file_size(log), 0u);
    EXPECT_EQ(engine.closeCalls, 1);
    // The caption stays at the pass that was cancelled.
    EXPECT_EQ(graph().windowTitle(), QStringLiteral("CD Spindrel 98 version 2.00 - Executing test pass 2 of 2"));
}

TEST_F(ResultsWindowTest, DetailsTwiceShowTheReportOnceWithoutTesterLines)
{
    start();
    allTests(1);
    std::vector<int> counts;
    std::vector<std::string> firstLines;
    // Each time the details list appears, records how many lines it has and its first three, then
    // closes it.
    modal.handlers["fdetail"] = [&](QWidget*) {
        QListWidget* lb = app->fdetail().lb;
        counts.push_back(lb->count());
        EXPECT_EQ(lb->visualItemRect(lb->item(0)).height(), 15) << "one report line per 15-pixel item";
        for (int i = 0; i < std::min(3, lb->count()); ++i)
            firstLines.push_back(lb->item(i)->text().toStdString());
        EXPECT_FALSE(graph().isVisible()) << "the results window is hidden meanwhile";
        app->fdetail().Ok->click();
    };
    int round = 0;
    modal.handlers["fgraph"] = [&](QWidget*) {
        // Only the first showing opens the details; the second showing just closes the window, so
        // the run ends.
        if (round++ == 0) {
            app->Form4().Edit1->setText(QStringLiteral("typed earlier"));
            // Two clicks on the details button must produce identical lists; the counts compared
            // below check that nothing is added twice.
            graph().Button3->click();
            graph().Button3->click();
            EXPECT_TRUE(graph().isVisible()) << "shown again after the details";
        }
        graph().Button2->click();
    };
    form().show();
    form().Button1->click();
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_GT(counts[0], 30);
    EXPECT_EQ(firstLines[0], "               CD Spindrel 98 version 2.00 Test Details");
    EXPECT_EQ(firstLines[2], "TEST PARAMETERS") << "no tester lines in the details list";
    EXPECT_EQ(modal.shown["Form4"], 0);
}

TEST_F(ResultsWindowTest, SpeedAxisIsRaisedAndKeptForLaterRuns)
{
    start();
    allTests(1);
    // Location 0 reads 5,900 and the rest 1,000, which raises the axis to 6,600.
    engine.script.read16k = [](int, int i) { return i == 0 ? 5900.0 : 1000.0; };
    recordAndPress("Button2");
    form().Button1->click();
    EXPECT_EQ(seen.axisMaximum, 6600);
    engine.script.read16k = [](int, int) { return 1000.0; };
    // The second run reuses the fgraph handler installed above, so seen.axisMaximum is taken
    // again.
    form().Button1->click();
    EXPECT_EQ(seen.axisMaximum, 6600) << "a slower drive does not lower the axis";
}

TEST_F(ResultsWindowTest, BurstLabelsReadNotApplicableWhenTheTestIsOff)
{
    start();
    form().cbburst->setChecked(false);
    recordAndPress("Button2");
    form().Button1->click();
    // With the burst box cleared, each burst label shows n/a instead of a speed.
    EXPECT_EQ(seen.labels["l2burst"], "2k read: n/a");
    EXPECT_EQ(seen.labels["l8burst"], "8k read: n/a");
    EXPECT_EQ(seen.labels["l16burst"], "16k read: n/a");
}

}  // namespace
