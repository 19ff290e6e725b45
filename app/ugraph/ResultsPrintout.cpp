/*
 * Prints a finished run. The charts of the enabled tests go side by side in a band across the top
 * fifth of the first page, and the details report follows line by line below them and onto later
 * pages. PrintResults begins the printer document and creates a PrintLineSink, which tracks where
 * the next line goes. It prints each chart through a PrintLook that changes the chart only while
 * it prints, then feeds every report line to the sink. The rectangle helpers split the page's clip
 * rectangle so that the three charts and the text never overlap.
 */
#include "ugraph/ResultsPrintout.h"

#include "core/DetailsReport.h"
#include "udetail/Tfdetail.h"
#include "ugraph/Tfgraph.h"
#include "Unit4/TForm4.h"
#include "ustart/AppState.h"

#include "win/ChartWidget.h"
#include "win/Codepage.h"
#include "win/Printer.h"
#include "win/Rounding.h"

#include <QFontMetrics>
#include <QListWidget>

namespace spindrel {

namespace {

// The chart is laid out on an area 25 percent larger than its own size, so
// that it prints finer than a plain enlargement of the screen.
constexpr int kPrintResolution = -25;
constexpr const char* kPrintTitle2 = "16k read = solid line / 2k read = dashed line";

// Rounds through win::RoundHalfEven and narrows to int; every print coordinate below goes through
// it.
int round(double v)
{
    return static_cast<int>(win::RoundHalfEven(v));
}

// Exclusive bottom edge of the chart band: one fifth of the page height, by integer division. For
// a page whose bottom is 6399 this is 6400 / 5 = 1280.
int bandBottom(const QRect& page)
{
    return (page.bottom() + 1) / 5;
}

// Temporary print-time changes of a chart; the destructor puts the chart back
// even when the drawing leaves early.
class PrintLook {
public:
    // saved_ copies the whole chart before any change. A line chart loses its legend, gains a
    // title line explaining the two line styles, and draws its second series dashed if it has one;
    // a bar chart loses its 3-D view.
    explicit PrintLook(chart::Chart& c, bool lineChart) : c_(c), saved_(c)
    {
        if (lineChart) {
            c_.legendVisible = false;
            c_.titleLines.append(QString::fromLatin1(kPrintTitle2));
            if (c_.series.size() > 1)
                c_.series[1].dashed = true;
        } else {
            c_.view3D = false;
        }
    }
    // Puts back only the properties the constructor may change; the loop stops at the shorter
    // series list, so it never indexes past either.
    ~PrintLook()
    {
        c_.legendVisible = saved_.legendVisible;
        c_.titleLines = saved_.titleLines;
        c_.view3D = saved_.view3D;
        for (std::size_t i = 0; i < c_.series.size() && i < saved_.series.size(); ++i)
            c_.series[i].dashed = saved_.series[i].dashed;
    }
    PrintLook(const PrintLook&) = delete;
    PrintLook& operator=(const PrintLook&) = delete;

private:
    chart::Chart& c_;
    chart::Chart saved_;
};

}  // namespace

// The page rectangle's right and bottom are exclusive edges, as a clipping
// rectangle's are: R and B below are the page's width and height from 0.
QRect Chart1PrintRect(const QRect& p)
{
    const int r = p.right() + 1;
    // Example with a page from (0,0) to (4799,6399): r is 4800, so the chart spans x 0 to 2256 - 1
    // = 2255 and y 0 to 1279, left of the gap between 0.47 and 0.52 of the width.
    return QRect(QPoint(p.left(), p.top()), QPoint(round(r * 0.47) - 1, bandBottom(p) - 1));
}

QRect Chart2PrintRect(const QRect& p)
{
    const int r = p.right() + 1;
    // Same page: x from 2496 to 4799, y from the top to round(640 * 0.95) - 1 = 607, the upper
    // half of the band less a small gap above Chart3.
    return QRect(QPoint(round(r * 0.52), p.top()), QPoint(r - 1, round(bandBottom(p) / 2.0 * 0.95) - 1));
}

QRect Chart3PrintRect(const QRect& p)
{
    const int r = p.right() + 1;
    // Same page: y from round(640 * 1.05) = 672 to 1279, the lower half of the band under Chart2.
    return QRect(QPoint(round(r * 0.52), round(bandBottom(p) / 2.0 * 1.05)), QPoint(r - 1, bandBottom(p) - 1));
}

int TextTopBelowCharts(const QRect& page)
{
    // Leaves a gap of 5 percent of the band; for the page above the text starts at round(1280 *
    // 1.05) = 1344.
    return round(bandBottom(page) * 1.05);
}

PrintLineSink::PrintLineSink(win::Printer& printer, const QFont& font) : printer_(printer), font_(font)
{
    takePage();
}

void PrintLineSink::takePage()
{
    // A fresh page's whole clip rectangle; the canvas is fetched again and given the text font,
    // since NewPage may come just before.
    pageRect_ = printer_.ClipRect();
    if (QPainter* canvas = printer_.Canvas())
        canvas->setFont(font_);
}

void PrintLineSink::PrintLine(const std::string& ansiLine)
{
    QPainter* canvas = printer_.Canvas();
    if (!canvas)
        return;
    const QString text = QString::fromStdString(win::ansiToUtf8(ansiLine));
    // The height is measured against the printer device, so it is in the same units as the page
    // rectangle.
    const int h = QFontMetrics(canvas->font(), canvas->device()).height();
    // A line that would cross the exclusive bottom edge goes to a new page. Example: top 6300,
    // height 120, bottom 6399 gives 6420 > 6400, so the line prints at the new page's top.
    if (pageRect_.top() + h > pageRect_.bottom() + 1) {
        printer_.NewPage();
        takePage();
    }
    canvas->drawText(QRect(pageRect_.left(), pageRect_.top(), pageRect_.width(), h), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    pageRect_.setTop(pageRect_.top() + h);
}

void PrintResults(AppState& state)
{
    // TesterInfoShown is cleared when a run starts and set once the form has been shown, so the
    // descriptions are asked for at most once per run.
    if (!state.TesterInfoShown) {
        state.Form4->ShowModal();
        state.TesterInfoShown = true;
    }
    // With no printer, or a document that cannot begin, nothing is printed.
    if (!state.printer)
        return;
    win::Printer& printer = *state.printer;
    if (!printer.BeginDoc("CD Spindrel 98 Results"))
        return;
    // The text font is the details list's, at its size in points.
    QFont font = state.fdetail->lb->font();
    // Converts the list font's pixel size to points at 96 pixels per inch: 16 pixels become 12
    // points.
    font.setPointSizeF(font.pixelSize() * 72.0 / 96.0);
    // The sink is made before the charts print, so it holds the first page's full rectangle until
    // SetTextTop moves its top below the band.
    PrintLineSink sink(printer, font);
    const QRect page = printer.ClipRect();
    const TestSettings& s = state.settings;
    Tfgraph& g = *state.fgraph;

    bool printed = false;
    QPainter& canvas = *printer.Canvas();
    if (s.test16k || s.test2k) {
        g.Chart1->chart().printResolution = kPrintResolution;
        // The look lives only inside this block, so the window's chart is restored right after it
        // prints and before the next chart.
        PrintLook look(g.Chart1->chart(), true);
        g.Chart1->print(canvas, Chart1PrintRect(page));
        printed = true;
    }
    if (s.testRandom || s.testFullStroke) {
        g.Chart2->chart().printResolution = kPrintResolution;
        PrintLook look(g.Chart2->chart(), false);
        g.Chart2->print(canvas, Chart2PrintRect(page));
        printed = true;
    }
    if (s.anyCpuTest()) {
        g.Chart3->chart().printResolution = kPrintResolution;
        PrintLook look(g.Chart3->chart(), false);
        g.Chart3->print(canvas, Chart3PrintRect(page));
        printed = true;
    }
    // Sets the text font again for the report lines, whatever the chart drawing left on the
    // canvas.
    canvas.setFont(font);
    if (printed)
        sink.SetTextTop(TextTopBelowCharts(page));
    WriteDetailsReport(state.reportContext(), true, [&sink](const std::string& line) { sink.PrintLine(line); });
    printer.EndDoc();
}

}  // namespace spindrel
