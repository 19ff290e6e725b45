/*
 * Runs whole test sequences from the main window, answers the modal dialogs through handlers and
 * prints from the results window. It then reads the printer's PDF as positioned words with the
 * external pdftotext tool. runAndPrint installs the Form4 and fgraph handlers before clicking Run
 * Test because those dialogs are modal and the click returns only after they are handled. Word
 * tops are compared with kMarginPt and kBelowBandPt, the layout rule of the printout. A last test
 * checks the print rectangle helpers without running anything.
 */
#include "Commands.h"
#include "AppFixture.h"

#include "ugraph/ResultsPrintout.h"
#include "ugraph/Tfgraph.h"
#include "Unit4/TForm4.h"
#include "ustart/TForm1.h"

#include "win/ChartWidget.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <regex>
#include <sstream>

namespace {

using namespace spindreltest;
namespace fs = std::filesystem;

// Only the captured output is used, and the command's status is not checked here.
std::string run(const std::string& command)
{
    return testsupport::runCommand(command).output;
}

// One word of the printout with its page and top edge in points.
struct Word {
    int page;
    double top;
    std::string text;
};

// Reads the -bbox XHTML line by line. The page counter rises on each "<page " line, so words on
// the first page have page 1. regex_search takes one word per line, which relies on pdftotext
// writing each word element on its own line. yMin is the word's top in points from the top of the
// page.
std::vector<Word> words(const fs::path& pdf)
{
    const std::string xml = run("pdftotext -bbox '" + pdf.string() + "' -");
    std::vector<Word> out;
    int page = 0;
    std::istringstream lines(xml);
    const std::regex word(R"re(<word xMin="[^"]*" yMin="([^"]*)"[^>]*>([^<]*)</word>)re");
    for (std::string line; std::getline(lines, line);) {
        if (line.find("<page ") != std::string::npos)
            ++page;
        std::smatch m;
        if (std::regex_search(line, m, word))
            out.push_back({page, std::stod(m[1]), m[2]});
    }
    return out;
}

// Returns a pointer into ws, valid while ws lives. from lets callers look for words in sequence.
const Word* find(const std::vector<Word>& ws, const std::string& text, std::size_t from = 0)
{
    for (std::size_t i = from; i < ws.size(); ++i)
        if (ws[i].text == text)
            return &ws[i];
    return nullptr;
}

class PrintoutTest : public AppFixture {
protected:
    spindrel::TForm1& form() { return app->Form1(); }
    spindrel::Tfgraph& graph() { return app->fgraph(); }

    // Clears every checkbox first, including the auto and user boxes, so that only the named tests
    // are enabled.
    void choose(const std::vector<const char*>& names, int passes)
    {
        for (QCheckBox* c : form().findChildren<QCheckBox*>())
            c->setChecked(false);
        for (const char* name : names)
            form().findChild<QCheckBox*>(QString::fromLatin1(name))->setChecked(true);
        form().editpass->setText(QString::number(passes));
    }

    // Runs, presses Print in the finished results window, and returns the PDF.
    fs::path runAndPrint(int prints = 1)
    {
        // Handlers are looked up by the dialog's object name when it opens modally. This one
        // enters a tester name and confirms.
        modal.handlers["Form4"] = [this](QWidget*) {
            app->Form4().Edit1->setText(QStringLiteral("Tester drive"));
            app->Form4().Button1->click();
        };
        // prints is captured by value because the handler runs later, inside the Run Test click.
        modal.handlers["fgraph"] = [this, prints](QWidget*) {
            for (int i = 0; i < prints; ++i)
                graph().Button4->click();
            graph().Button2->click();
        };
        form().Button1->click();
        return printer->JobFile();
    }
};

// Points from the top of the paper where the text starts below the chart band:
// a quarter-inch margin plus [(B div 5) x 1.05] printer pixels at 300 dpi.
constexpr double kMarginPt = 18;
// B = 3150 (the page height in the PrintRectangles test), 3150 / 5 = 630, 630 × 1.05 = 661.5 px, ×
// 72 / 300 = 158.76 pt, and + 18 = 176.76 pt.
constexpr double kBelowBandPt = kMarginPt + (3150 / 5 * 1.05) * 72.0 / 300.0;

TEST_F(PrintoutTest, ChartBandThenTheReportWithTesterLinesAcrossPages)
{
    start();
    choose({"cb16k", "cb2k", "cbrand", "cbfull", "cbburst", "cb4x", "cb8x", "cb12x"}, 3);
    const fs::path pdf = runAndPrint();
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_EQ(modal.shown["Form4"], 1);
    const auto ws = words(pdf);
    const Word* title = find(ws, "Details");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->page, 1);
    EXPECT_NEAR(title->top, kBelowBandPt, 3.0) << "the report starts just below the chart band";
    // The charts' titles sit in the band above it.
    const Word* chartTitle = find(ws, "Sequential");
    ASSERT_NE(chartTitle, nullptr);
    EXPECT_LT(chartTitle->top, kBelowBandPt);
    EXPECT_NE(find(ws, "dashed"), nullptr) << "the print-time second title line";

    // Line order: tester lines, parameters, then the blocks in order; the
    // report runs onto page 2 and starts there at the top.
    std::vector<std::string> sequence = {"Tester", "PARAMETERS", "AVERAGES"};
    // at moves past each word found, so the three words must appear in this order.
    std::size_t at = 0;
    for (const auto& text : sequence) {
        const Word* w = find(ws, text, at);
        ASSERT_NE(w, nullptr) << text;
        at = static_cast<std::size_t>(w - ws.data()) + 1;
    }
    std::vector<const Word*> passHeaders;
    for (const auto& w : ws)
        if (w.text == "PASS")
            passHeaders.push_back(&w);
    // With 3 passes: the averages header ("3 PASS TEST RESULT AVERAGES") plus one "PASS k" header
    // for each pass, which makes 4.
    ASSERT_EQ(passHeaders.size(), 4u) << "the averages' header and one per pass";
    EXPECT_GT(ws.back().page, 1) << "a long report continues on a second page";
    int firstOnPage2 = -1;
    for (std::size_t i = 0; i < ws.size(); ++i)
        if (ws[i].page == 2) {
            firstOnPage2 = static_cast<int>(i);
            break;
        }
    ASSERT_GE(firstOnPage2, 0);
    EXPECT_NEAR(ws[firstOnPage2].top, kMarginPt, 3.0) << "the next page starts at its top";
}

TEST_F(PrintoutTest, WithoutChartsTheReportStartsAtTheTopAndTheFormIsAskedOnce)
{
    start();
    choose({"cbburst"}, 1);
    // Printing twice within the same run shows that the tester dialog is asked only once.
    const fs::path pdf = runAndPrint(2);
    EXPECT_EQ(modal.shown["Form4"], 1) << "a second printout of the run does not ask again";
    const auto ws = words(pdf);
    const Word* title = find(ws, "Details");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->top, kMarginPt, 3.0);
    EXPECT_EQ(find(ws, "Sequential"), nullptr);
}

TEST_F(PrintoutTest, OnlyCpuTestsPrintTheCpuChartAndTextBelowTheBand)
{
    start();
    // The CPU tests need 16k reads, so the read chart prints too.
    choose({"cb16k", "cb4x"}, 1);
    const fs::path pdf = runAndPrint();
    const auto ws = words(pdf);
    EXPECT_NE(find(ws, "Utilization"), nullptr);
    EXPECT_EQ(find(ws, "Access"), nullptr) << "no access test, no access chart";
    const Word* title = find(ws, "Details");
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->top, kBelowBandPt, 3.0);
}

TEST_F(PrintoutTest, ChartsOnScreenAreUnchangedAfterPrinting)
{
    start();
    choose({"cb16k", "cb2k", "cbrand", "cbfull", "cb4x"}, 1);
    QImage before[3];
    QImage after[3];
    // Confirms the tester dialog without typing a name, since only the charts matter here.
    modal.handlers["Form4"] = [this](QWidget*) { app->Form4().Button1->click(); };
    // Grabs each chart right before and right after printing, both inside the still-open results
    // window.
    modal.handlers["fgraph"] = [&](QWidget*) {
        chart::ChartWidget* charts[] = {graph().Chart1, graph().Chart2, graph().Chart3};
        for (int i = 0; i < 3; ++i)
            before[i] = charts[i]->grab().toImage();
        graph().Button4->click();
        for (int i = 0; i < 3; ++i)
            after[i] = charts[i]->grab().toImage();
        graph().Button2->click();
    };
    form().Button1->click();
    for (int i = 0; i < 3; ++i) {
        ASSERT_FALSE(before[i].isNull());
        EXPECT_TRUE(before[i] == after[i]) << "Chart" << i + 1;
    }
    const chart::Chart& c1 = graph().Chart1->chart();
    EXPECT_TRUE(c1.legendVisible);
    EXPECT_EQ(c1.titleLines.size(), 1);
    EXPECT_FALSE(c1.series[1].dashed);
    EXPECT_TRUE(graph().Chart2->chart().view3D);
    EXPECT_TRUE(graph().Chart3->chart().view3D);
    // Printing must leave the chart settings as they were, apart from the print resolution, which
    // stays at −25.
    EXPECT_EQ(c1.printResolution, -25) << "the print resolution is a lasting setting";
}

// The page is 2400 × 3150. Chart 3 starts at 331 because 630 / 2 = 315 and 315 × 1.05 = 330.75.
// The text top is 662 because 630 × 1.05 = 661.5, which is the pixel form of kBelowBandPt.
TEST(PrintRectangles, FollowThePageRectangle)
{
    const QRect page(0, 0, 2400, 3150);  // R = 2400, B = 3150
    EXPECT_EQ(spindrel::Chart1PrintRect(page), QRect(QPoint(0, 0), QPoint(1128 - 1, 630 - 1)));
    EXPECT_EQ(spindrel::Chart2PrintRect(page), QRect(QPoint(1248, 0), QPoint(2400 - 1, 299 - 1)));
    // (630 / 2) x 1.05 = 330.75 rounds to 331.
    EXPECT_EQ(spindrel::Chart3PrintRect(page), QRect(QPoint(1248, 331), QPoint(2400 - 1, 630 - 1)));
    EXPECT_EQ(spindrel::TextTopBelowCharts(page), 662);
}

}  // namespace
