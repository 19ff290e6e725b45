#pragma once
// The printout of a finished run on the machine's current printer: the charts
// of the enabled tests in a band across the top fifth of the first page, the
// test details report below them and on further pages as needed.

#include "core/LineSink.h"

#include <QFont>
#include <QRect>

namespace win {
class Printer;
}

namespace spindrel {

struct AppState;

// The chart rectangles within the page rectangle.
QRect Chart1PrintRect(const QRect& page);
QRect Chart2PrintRect(const QRect& page);
QRect Chart3PrintRect(const QRect& page);
// Where the text begins when at least one chart was printed.
int TextTopBelowCharts(const QRect& page);

// The printer line sink: each line below the previous one, new pages as needed.
class PrintLineSink {
public:
    PrintLineSink(win::Printer& printer, const QFont& font);
    void SetTextTop(int top) { pageRect_.setTop(top); }
    void PrintLine(const std::string& ansiLine);

private:
    void takePage();

    win::Printer& printer_;
    QFont font_;
    QRect pageRect_;
};

// PrintResults: asks for the tester's descriptions once per run, then prints.
void PrintResults(AppState& state);

}  // namespace spindrel
