/*
 * Drives one run of the main window without a person: the options are written into its controls,
 * Run Test is clicked, and an application-wide event filter answers each modal window as it
 * appears. The tester window gets its three texts. The results window presses Print and Details as
 * asked before its last button, and the details lines can be copied to standard output. Meanwhile
 * the results window's progress callback draws a bar or a line log on standard error, and the
 * message boxes collected by the script decide the exit status.
 */
#include "headless/HeadlessRun.h"

#include "udetail/Tfdetail.h"
#include "ugraph/Tfgraph.h"
#include "Unit4/TForm4.h"
#include "ustart/SpindrelApp.h"
#include "ustart/TForm1.h"

#include "win/Codepage.h"
#include "win/MessageBoxScript.h"
#include "win/Printer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <ostream>

namespace spindrel {

namespace {

constexpr int kBarWidth = 30;  // characters of the terminal progress bar

// Answers the modal windows of a run as the options say.
class Autopilot : public QObject {
public:
    Autopilot(SpindrelApp& app, const HeadlessOptions& options, std::ostream& out)
        : app_(app), options_(options), out_(out)
    {
    }

    // Does nothing without --screenshots. The folder is created on each call, and name is the PNG
    // file name within it.
    void screenshot(QWidget* w, const char* name)
    {
        if (!options_.screenshots)
            return;
        QDir().mkpath(QString::fromStdString(*options_.screenshots));
        w->grab().save(QString::fromStdString(*options_.screenshots) + QLatin1Char('/') + QLatin1String(name));
    }

    // Set once the running results window has been captured, so that screenshot is taken at most
    // once per run.
    bool duringShot = false;

protected:
    // Returns false so every event still reaches its target. The answer is queued with a zero
    // timer rather than given inside the Show event, so it runs from the event loop after the
    // window has been shown.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow() && w->isModal())
                QTimer::singleShot(0, this, [this, w] { answer(w); });
        }
        return false;
    }

private:
    void answer(QWidget* w)
    {
        // The window may have closed before the queued answer ran.
        if (!w->isVisible())
            return;
        if (w == &app_.Form4()) {
            // Splits the tester text at '|' into the three edits: "A|B" gives "A", "B" and "",
            // "A|B|C|D" drops "D", and no --tester leaves all three empty. Once no bar is left,
            // start goes one past the end so the remaining edits get empty text.
            const std::string tester = options_.tester.value_or("");
            QLineEdit* edits[] = {app_.Form4().Edit1, app_.Form4().Edit2, app_.Form4().Edit3};
            std::size_t start = 0;
            for (QLineEdit* e : edits) {
                const auto bar = tester.find('|', start);
                e->setText(QString::fromStdString(start <= tester.size() ? tester.substr(start, bar - start) : ""));
                start = bar == std::string::npos ? tester.size() + 1 : bar + 1;
            }
            screenshot(w, "tester.png");
            app_.Form4().Button1->click();
        } else if (w == &app_.fdetail()) {
            screenshot(w, "details.png");
            if (options_.details) {
                QListWidget* lb = app_.fdetail().lb;
                for (int i = 0; i < lb->count(); ++i)
                    out_ << lb->item(i)->text().toStdString() << '\n';
                out_.flush();
            }
            app_.fdetail().Ok->click();
        } else if (w == &app_.fgraph()) {
            screenshot(w, "results.png");
            // Print and Details are pressed before Button2. A window they open is modal and is
            // answered by this same filter before the click returns.
            if (options_.print)
                app_.fgraph().Button4->click();
            if (options_.details || options_.screenshots)
                app_.fgraph().Button3->click();
            app_.fgraph().Button2->click();
        }
    }

    SpindrelApp& app_;
    const HeadlessOptions& options_;
    std::ostream& out_;
};

// Every box is cleared first, so the list replaces the window's initial choices rather than adding
// to them. Names were already checked by parse, and a repeated name just checks its box again.
void setTests(TForm1& f, const std::vector<std::string>& tests)
{
    struct Box {
        const char* name;
        QCheckBox* box;
    };
    const Box boxes[] = {{"16k", f.cb16k},   {"2k", f.cb2k},   {"random", f.cbrand}, {"full", f.cbfull},
                         {"burst", f.cbburst}, {"4x", f.cb4x}, {"8x", f.cb8x},       {"12x", f.cb12x},
                         {"auto", f.cbauto}, {"user", f.cbuser}};
    for (const Box& b : boxes)
        b.box->setChecked(false);
    for (const Box& b : boxes)
        for (const auto& t : tests)
            if (t == b.name)
                b.box->setChecked(true);
}

}  // namespace

int RunHeadless(SpindrelApp& app, const HeadlessOptions& options, std::ostream& out, std::ostream& err)
{
    win::MessageBoxScript boxes;
    Autopilot autopilot(app, options, out);
    // Installed on the application so the Show events of every window pass through it.
    qApp->installEventFilter(&autopilot);

    // The edits hold two characters; a longer value could not be typed
    // there, and cutting it would run something else than was asked.
    if (options.passes && options.passes->size() > 2) {
        err << "Invalid setting for test passes (must be 1-99)\n";
        return 1;
    }
    if (options.userSpeed && options.userSpeed->size() > 2) {
        err << "Invalid setting for user CPU test (must be 14-80X)\n";
        return 1;
    }

    TForm1& form = app.Form1();
    form.show();
    // Lets the pending events from showing the window be handled before its controls are changed.
    QApplication::processEvents();
    if (options.tests)
        setTests(form, *options.tests);
    if (options.userSpeed)
        form.edituser->setText(QString::fromStdString(*options.userSpeed));
    if (options.passes)
        form.editpass->setText(QString::fromStdString(*options.passes));
    if (options.log)
        form.editlog->setText(QString::fromStdString(*options.log));
    // The next print job goes to the given PDF path, and only when a printer is set.
    if (options.print && app.state().printer)
        app.state().printer->setNextJobFile(*options.print);
    autopilot.screenshot(&form, "main.png");

    // The terminal progress bar: one line, redrawn as the run goes. When
    // standard error is a file or a pipe (a CI log), redrawing would pile up
    // on one endless line, so each step gets a line of its own instead.
    const bool terminal = &err == &std::cerr && ::isatty(STDERR_FILENO);
    // The results window while it runs: once the read tests are done.
    auto maybeShootRunning = [&](const std::string& message) {
        // The first message that starts with "Testing" and lacks "sequential" marks the read tests
        // as done; duringShot keeps it to one capture.
        if (!autopilot.duringShot && message.rfind("Testing", 0) == 0 &&
            message.find("sequential") == std::string::npos) {
            autopilot.duringShot = true;
            autopilot.screenshot(&app.fgraph(), "results-running.png");
        }
    };
    std::string lastLine;
    std::string lastMessage;
    app.fgraph().progressObserver = [&](const std::string& message, int value) {
        const int percent = std::clamp(value, 0, 100);  // a bar never set reads -1
        if (!terminal) {
            // Without a terminal, each new message is written once on a line of its own, and
            // repeats of the same message are skipped.
            if (message != lastMessage)
                err << message << '\n' << std::flush;
            lastMessage = message;
        }
        // At 50 percent, 15 of the 30 cells are '#' and 15 are '.'.
        const int filled = percent * kBarWidth / 100;
        std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                           std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " +
                           std::to_string(percent) + "% " + message;
        // An unchanged line is not redrawn, and without a terminal the bar is never drawn.
        if (line == lastLine || !terminal) {
            lastLine = line;
            maybeShootRunning(message);
            return;
        }
        // The carriage return starts the line over, so spaces cover what a longer previous line
        // left: after 60 characters, a 52-character line gets 8.
        const std::size_t clear = lastLine.size() > line.size() ? lastLine.size() - line.size() : 0;
        err << line << std::string(clear, ' ') << std::flush;
        lastLine = line;
        maybeShootRunning(message);
    };

    // Choices refused while setting them (read-ahead rules) count as refusals.
    if (boxes.shown().empty())
        form.Button1->click();
    // The callback refers to locals of this function, so it is removed before they go out of
    // scope.
    app.fgraph().progressObserver = nullptr;
    // Ends the bar's line so later output starts on a new one.
    if (terminal && !lastLine.empty())
        err << '\n';
    // Removed before the autopilot goes out of scope.
    qApp->removeEventFilter(&autopilot);

    // Any message box shown during setup or the run makes the exit status 1. Their texts are
    // converted from ANSI to UTF-8 for standard error.
    if (!boxes.shown().empty()) {
        for (const auto& box : boxes.shown())
            err << win::ansiToUtf8(box.text) << '\n';
        return 1;
    }
    // A cancelled run also returns 1, with no text of its own.
    if (app.state().engine.CancelRequested())
        return 1;
    if (options.print && app.state().printer)
        err << "printout: " << app.state().printer->JobFile().string() << '\n';
    return 0;
}

}  // namespace spindrel
