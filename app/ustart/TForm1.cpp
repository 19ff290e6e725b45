/*
 * Shows the start window, where the tests, the user CPU speed, the log file and the number of
 * passes are chosen. As the user clicks, the check-box handlers keep two rules: no 2k or burst
 * test while read-ahead is active on a system that is not NT, and only one of the automatic and
 * user-defined CPU tests. Button1Click copies the choices into the shared settings and checks them
 * and the test disc. It then hides this window while the results window runs the test and, unless
 * the run was cancelled, shows the results modally. Closing this window quits the application.
 */
#include "ustart/TForm1.h"

#include "core/ProductText.h"
#include "ugraph/Tfgraph.h"
#include "ustart/AppState.h"
#include "ustart/UiMetrics.h"

#include "win/Codepage.h"
#include "win/MessageBox.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <charconv>

namespace spindrel {

namespace {

constexpr int kClientWidth = 426;
// The passes edit ends 289 units from the top; a margin below it.
constexpr int kClientHeight = 296;
constexpr int kEditHeight = 21;
// Read-ahead of this many kilobytes or more makes the 2k and burst tests
// meaningless on systems that read ahead on the CD-ROM.
constexpr unsigned kReadAheadLimit = 4;

// Trims surrounding whitespace and converts the text from UTF-8 to the ANSI code page.
std::string trimmed(const QString& text)
{
    return win::utf8ToAnsi(text.trimmed().toStdString());
}

// A whole number, or a value outside every valid range when the text is not
// one, so that the matching range message follows.
int wholeNumber(const std::string& text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A parse failure or trailing characters both give -1, so "12a" and "" yield -1, which is
    // outside both the 14 to 80 and the 1 to 99 ranges.
    if (ec != std::errc() || end != text.data() + text.size())
        return -1;
    return value;
}

}  // namespace

TForm1::TForm1(AppState& state, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      state_(state)
{
    setObjectName(QStringLiteral("Form1"));
    setFont(DialogFont());
    setFixedSize(kClientWidth, kClientHeight);

    GroupBox1 = new QGroupBox(QStringLiteral("Select Tests to Perform"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(4, 2, 421, 88);
    auto check = [this](const char* name, const char* text, int left, int top, bool checked) {
        auto* c = new QCheckBox(QString::fromLatin1(text), GroupBox1);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(checked);
        // The box is sized to its text, then given a fixed height of 17.
        c->adjustSize();
        c->setGeometry(left, top, c->width(), 17);
        return c;
    };
    cb16k = check("cb16k", "16k read", 8, 13, true);
    cb2k = check("cb2k", "2k read", 8, 28, false);
    cbrand = check("cbrand", "Random Access", 8, 43, true);
    cbfull = check("cbfull", "Full Stroke Access", 8, 58, true);
    cbburst = check("cbburst", "Interface Burst Speed", 130, 13, false);
    cb4x = check("cb4x", "4X CPU utilization", 130, 28, true);
    cb8x = check("cb8x", "8X CPU utilization", 130, 43, false);
    cb12x = check("cb12x", "12X CPU utilization", 130, 58, false);
    cbauto = check("cbauto", "Auto CPU utilization (max)", 266, 13, false);
    cbuser = check("cbuser", "User-defined CPU utilization", 266, 28, false);
    edituser = new QLineEdit(QStringLiteral("20"), GroupBox1);
    edituser->setObjectName(QStringLiteral("edituser"));
    edituser->setMaxLength(2);
    edituser->setGeometry(295, 48, 25, kEditHeight);
    // cbuserClick enables this edit only while cbuser is checked.
    edituser->setEnabled(false);
    Label2 = new QLabel(QStringLiteral("X"), GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(325, 51);
    Label2->adjustSize();

    Button1 = new QPushButton(QStringLiteral("Run Test"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(176, 159, 75, 25);
    auto label = [this](const char* name, const char* text, int left, int top) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        l->move(left, top);
        l->adjustSize();
        return l;
    };
    Label1 = label("Label1", "Log file", 14, 230);
    editlog = new QLineEdit(this);
    editlog->setObjectName(QStringLiteral("editlog"));
    editlog->setGeometry(59, 226, 254, kEditHeight);
    Label3 = label("Label3", "(leave blank for none, .EXP for comma delimted)", 72, 247);
    Label4 = label("Label4", "Perform", 14, 272);
    editpass = new QLineEdit(QStringLiteral("1"), this);
    editpass->setObjectName(QStringLiteral("editpass"));
    editpass->setMaxLength(2);
    editpass->setGeometry(59, 268, 26, kEditHeight);
    Label5 = label("Label5", "test passes (up to 99)", 92, 272);

    QWidget* order[] = {cb16k, cb2k, cbrand, cbfull, cbburst, cb4x, cb8x, cb12x, cbauto, cbuser, edituser,
                        editlog, editpass, Button1};
    // Chains each control to the next, so Tab runs down the first column of tests, then the second
    // and third, then the edits and the button.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);

    // A check box changed from code runs its handler as a click would.
    connect(cb2k, &QCheckBox::toggled, this, &TForm1::cb2kClick);
    connect(cbburst, &QCheckBox::toggled, this, &TForm1::cbburstClick);
    connect(cbauto, &QCheckBox::toggled, this, &TForm1::cbautoClick);
    connect(cbuser, &QCheckBox::toggled, this, &TForm1::cbuserClick);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    FormCreate();
    CenterOnScreen(*this);
}

bool TForm1::readAheadActive() const
{
    // Read-ahead counts only on systems that are not Windows NT, and only at 4 kilobytes or more.
    return !state_.engine.IsWindowsNT() && state_.engine.ReadAheadSetting() >= kReadAheadLimit;
}

void TForm1::FormCreate()
{
    setWindowTitle(QString::fromLatin1(kMainCaption));
    if (readAheadActive()) {
        // Unchecking a box that is already unchecked emits no toggled signal, so no error message
        // shows here.
        cbburst->setChecked(false);
        cb2k->setChecked(false);
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    QCoreApplication::quit();
}

void TForm1::ShowError(const char* text)
{
    win::ShowMessageBox(this, text, "Error", win::MB_OK | win::MB_ICONERROR);
}

void TForm1::ShowDiscMessage(const char* text)
{
    // The disc messages appear at this window's top-left corner and carry the application's title.
    win::ShowMessageBox(this, text, kApplicationTitle, win::MB_OK, frameGeometry().topLeft());
}

void TForm1::cb2kClick()
{
    if (cb2k->isChecked() && readAheadActive()) {
        // Unchecking here emits toggled again, and this handler then finds the box unchecked and
        // does nothing, so the message shows only once.
        cb2k->setChecked(false);
        ShowError("Can not run 2k read test while read-ahead is enabled.");
    }
}

void TForm1::cbburstClick()
{
    if (cbburst->isChecked() && readAheadActive()) {
        cbburst->setChecked(false);
        ShowError("Can not run burst test while read-ahead is enabled.");
    }
}

void TForm1::cbautoClick()
{
    // Checking either the auto or the user CPU test unchecks the other; unchecking cbuser runs
    // cbuserClick, which also disables the speed edit.
    if (cbuser->isChecked() && cbauto->isChecked())
        cbuser->setChecked(false);
}

void TForm1::cbuserClick()
{
    if (cbauto->isChecked() && cbuser->isChecked())
        cbauto->setChecked(false);
    edituser->setEnabled(cbuser->isChecked());
}

void TForm1::Button1Click()
{
    TestSettings& s = state_.settings;
    s.logFileName = trimmed(editlog->text());
    // The log file is created, or emptied, before any other check, so a name that cannot be
    // written stops the run first.
    if (!s.logFileName.empty() && !state_.logFiles.createEmpty(s.logFileName)) {
        ShowError("Error opening log file.");
        return;
    }
    // The settings are written before the checks below, so a rejected click still leaves them
    // holding the window's values.
    s.test16k = cb16k->isChecked();
    s.test2k = cb2k->isChecked();
    s.testRandom = cbrand->isChecked();
    s.testFullStroke = cbfull->isChecked();
    s.test4x = cb4x->isChecked();
    s.test8x = cb8x->isChecked();
    s.test12x = cb12x->isChecked();
    s.testAuto = cbauto->isChecked();
    s.testUser = cbuser->isChecked();
    s.testBurst = cbburst->isChecked();
    s.userCpuSpeed = wholeNumber(trimmed(edituser->text()));
    s.passCount = wholeNumber(trimmed(editpass->text()));

    if (s.anyCpuTest() && !s.test16k) {
        ShowError("16k read must be enabled to test any CPU speed.");
        return;
    }
    // Text that is not a number became -1 and fails here.
    if (s.testUser && (s.userCpuSpeed < 14 || s.userCpuSpeed > 80)) {
        ShowError("Invalid setting for user CPU test (must be 14-80X)");
        return;
    }
    if (s.passCount < 1 || s.passCount > 99) {
        ShowError("Invalid setting for test passes (must be 1-99)");
        return;
    }
    // A return of 0 or 1 shows its message and stops; any other value goes on to the run.
    switch (state_.engine.FindTestDisc()) {
    case 0:
        ShowDiscMessage("Insert CD Spindrel disc in drive before running test.");
        return;
    case 1:
        ShowDiscMessage("Please insert only ONE CD Spindrel disc in CD-ROM drive(s) for test.");
        return;
    default: break;
    }

    hide();
    state_.fgraph->show();
    // RunTest returns only when the run ends, whether it finished or was cancelled.
    state_.fgraph->RunTest();
    state_.fgraph->hide();
    if (!state_.engine.CancelRequested())
        state_.fgraph->ShowModal();
    show();
    // Every path that reached the run closes the disc, after the results window is done.
    state_.engine.CloseTestDisc();
}

}  // namespace spindrel
