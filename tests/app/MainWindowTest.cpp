/*
 * Checks the main setup window through its child widgets, found by object name in the form that
 * AppFixture's start() builds. Each test acts as a user would, by clicking and typing. It then
 * checks the message boxes recorded by the fixture's boxes object and counters on the engine
 * double such as findCalls and closeCalls. Engine script values are set before start() or before
 * the click that reads them. freshBoxes() runs before each case's clicks so that boxTexts() and
 * shown() cover only that case.
 */
#include "AppFixture.h"

#include "ugraph/Tfgraph.h"
#include "ustart/TForm1.h"

#include "win/MessageBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <fstream>
#include <functional>

namespace {

using namespace spindreltest;
namespace fs = std::filesystem;

// Lookups into the window under test. form() goes through app on every call because some tests
// reset app and call start() again, which makes an older form reference stale.
class MainWindowTest : public AppFixture {
public:
    spindrel::TForm1& form() { return app->Form1(); }
    template <typename T>
    T* control(const char* name)
    {
        // findChild searches all descendants, so the checkboxes inside GroupBox1 are found too. A
        // wrong name or type gives nullptr, which EXPECT_NE reports with the name without stopping
        // the test, so callers that go on to use the pointer add their own ASSERT_NE.
        T* w = form().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Texts of the boxes shown so far.
    std::vector<std::string> boxTexts() const
    {
        // Texts keep the order in which the boxes were shown, so a comparison also checks the
        // order of the messages.
        std::vector<std::string> texts;
        for (const auto& b : boxes->shown())
            texts.push_back(b.text);
        return texts;
    }
};

TEST_F(MainWindowTest, ControlsStartWhereAndHowTheWindowWasDesigned)
{
    start();
    EXPECT_EQ(form().windowTitle(), QStringLiteral("CD Spindrel 98 2.00"));
    EXPECT_EQ(form().size(), QSize(426, 296));
    struct Row {
        const char* name;
        QPoint place;
        QString text;
        bool checked;
    };
    // Each row gives the object name, the position relative to the parent (pos() is
    // parent-relative), the caption and the initial checked state.
    const Row checks[] = {
        {"cb16k", {8, 13}, "16k read", true},
        {"cb2k", {8, 28}, "2k read", false},
        {"cbrand", {8, 43}, "Random Access", true},
        {"cbfull", {8, 58}, "Full Stroke Access", true},
        {"cbburst", {130, 13}, "Interface Burst Speed", false},
        {"cb4x", {130, 28}, "4X CPU utilization", true},
        {"cb8x", {130, 43}, "8X CPU utilization", false},
        {"cb12x", {130, 58}, "12X CPU utilization", false},
        {"cbauto", {266, 13}, "Auto CPU utilization (max)", false},
        {"cbuser", {266, 28}, "User-defined CPU utilization", false},
    };
    for (const Row& r : checks) {
        auto* c = control<QCheckBox>(r.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->pos(), r.place) << r.name;
        EXPECT_EQ(c->text(), r.text) << r.name;
        EXPECT_EQ(c->isChecked(), r.checked) << r.name;
        // Every checkbox must be a direct child of GroupBox1, which is also what makes the
        // positions in the table relative to the group box.
        EXPECT_EQ(c->parentWidget()->objectName(), QStringLiteral("GroupBox1")) << r.name;
    }
    auto* edituser = control<QLineEdit>("edituser");
    EXPECT_EQ(edituser->text(), QStringLiteral("20"));
    EXPECT_FALSE(edituser->isEnabled());
    EXPECT_EQ(edituser->maxLength(), 2);
    EXPECT_EQ(control<QLineEdit>("editpass")->text(), QStringLiteral("1"));
    // QRect::bottom() is top + height − 1, so adding 1 gives the edge just below the field: the
    // field must end at y 289 in its parent.
    EXPECT_EQ(control<QLineEdit>("editpass")->geometry().bottom() + 1, 289);
    EXPECT_EQ(control<QLineEdit>("editlog")->text(), QString());
    EXPECT_EQ(control<QPushButton>("Button1")->geometry(), QRect(176, 159, 75, 25));
    EXPECT_EQ(control<QLabel>("Label3")->text(), QStringLiteral("(leave blank for none, .EXP for comma delimted)"));

    // Tab order: the group's controls in table order, then the log, the
    // passes and Run Test.
    const char* order[] = {"cb16k", "cb2k", "cbrand", "cbfull", "cbburst", "cb4x", "cb8x", "cb12x", "cbauto",
                           "cbuser", "edituser", "editlog", "editpass", "Button1"};
    // Walks Qt's focus chain from the first checkbox and skips widgets with Qt::NoFocus, such as
    // labels and the group box. Each next focusable widget must then carry the next name in the
    // list.
    QWidget* w = control<QWidget>(order[0]);
    for (std::size_t i = 1; i < std::size(order); ++i) {
        w = w->nextInFocusChain();
        while (w && w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName().toStdString(), order[i]);
    }
}

TEST_F(MainWindowTest, ReadAheadRefusesTheTwoKAndBurstTestsOnlyOffWindowsNt)
{
    struct Case {
        bool nt;
        unsigned readAhead;
        bool refused;
    };
    // Off NT, a read-ahead of 4 is refused and 3 is accepted. On NT, even 64 is accepted.
    const Case cases[] = {{false, 4, true}, {false, 3, false}, {true, 64, false}};
    for (const Case& c : cases) {
        engine.script.windowsNT = c.nt;
        engine.script.readAhead = c.readAhead;
        freshBoxes();
        start();
        control<QCheckBox>("cb2k")->click();
        control<QCheckBox>("cbburst")->click();
        // A refused click leaves the checkbox unchecked, and an accepted click checks it.
        EXPECT_EQ(control<QCheckBox>("cb2k")->isChecked(), !c.refused) << c.nt << " " << c.readAhead;
        EXPECT_EQ(control<QCheckBox>("cbburst")->isChecked(), !c.refused);
        if (c.refused) {
            // One box per click, in click order. Only the first box's caption and icon are
            // checked, and both boxes are expected to carry the same texts-only pattern.
            EXPECT_EQ(boxTexts(), (std::vector<std::string>{"Can not run 2k read test while read-ahead is enabled.",
                                                            "Can not run burst test while read-ahead is enabled."}));
            EXPECT_EQ(boxes->shown()[0].caption, "Error");
            EXPECT_EQ(boxes->shown()[0].icon, win::MB_ICONERROR);
        } else {
            EXPECT_TRUE(boxTexts().empty());
        }
    }
}

TEST_F(MainWindowTest, AutoAndUserDefinedExcludeEachOtherAndTheEditFollows)
{
    start();
    auto* cbauto = control<QCheckBox>("cbauto");
    auto* cbuser = control<QCheckBox>("cbuser");
    auto* edituser = control<QLineEdit>("edituser");
    cbuser->click();
    EXPECT_TRUE(cbuser->isChecked());
    EXPECT_TRUE(edituser->isEnabled());
    // Checking auto clears user through code rather than a click. The edit must still become
    // disabled, which shows that the toggle handler runs on programmatic changes as well.
    cbauto->click();
    EXPECT_TRUE(cbauto->isChecked());
    EXPECT_FALSE(cbuser->isChecked());
    EXPECT_FALSE(edituser->isEnabled()) << "unchecked by code, its handler still ran";
    cbuser->click();
    EXPECT_TRUE(cbuser->isChecked());
    EXPECT_FALSE(cbauto->isChecked());
    EXPECT_TRUE(edituser->isEnabled());
}

TEST_F(MainWindowTest, RunTestRefusesInItsOrder)
{
    struct Case {
        const char* what;
        std::function<void(MainWindowTest&)> setup;
        const char* message;
    };
    const char* const kSixteen = "16k read must be enabled to test any CPU speed.";
    const char* const kUser = "Invalid setting for user CPU test (must be 14-80X)";
    const char* const kPasses = "Invalid setting for test passes (must be 1-99)";
    const char* const kNoDisc = "Insert CD Spindrel disc in drive before running test.";
    // Returns a closure that captures name and text by value, so it can serve directly as a case's
    // setup or be called with t inside a larger setup.
    auto set = [](const char* name, const char* text) {
        return [=](MainWindowTest& t) { t.control<QLineEdit>(name)->setText(QString::fromLatin1(text)); };
    };
    auto userOn = [](MainWindowTest& t) { t.control<QCheckBox>("cbuser")->setChecked(true); };
    // Each message is the first refusal in checking order. A missing 16k read beats bad passes,
    // but only when some CPU test is on. A bad user speed beats bad passes. The user speed must be
    // 14 to 80 inclusive and is ignored while cbuser is off. Passes must be 1 to 99, so empty or
    // non-numeric text is refused. kNoDisc means every check passed.
    const Case cases[] = {
        {"16k off, 4X on, bad passes",
         [&](MainWindowTest& t) {
             t.control<QCheckBox>("cb16k")->setChecked(false);
             set("editpass", "0")(t);
         },
         kSixteen},
        {"16k off, only auto",
         [&](MainWindowTest& t) {
             t.control<QCheckBox>("cb16k")->setChecked(false);
             t.control<QCheckBox>("cb4x")->setChecked(false);
             t.control<QCheckBox>("cbauto")->setChecked(true);
         },
         kSixteen},
        {"16k off, no CPU test", [&](MainWindowTest& t) {
             t.control<QCheckBox>("cb16k")->setChecked(false);
             t.control<QCheckBox>("cb4x")->setChecked(false);
         }, kNoDisc},
        {"user 13 and bad passes", [&](MainWindowTest& t) { userOn(t); set("edituser", "13")(t); set("editpass", "0")(t); }, kUser},
        {"user 81", [&](MainWindowTest& t) { userOn(t); set("edituser", "81")(t); }, kUser},
        {"user not a number", [&](MainWindowTest& t) { userOn(t); set("edituser", "x")(t); }, kUser},
        {"user 14", [&](MainWindowTest& t) { userOn(t); set("edituser", "14")(t); }, kNoDisc},
        {"user 80", [&](MainWindowTest& t) { userOn(t); set("edituser", "80")(t); }, kNoDisc},
        {"user off, any text", [&](MainWindowTest& t) { set("edituser", "zz")(t); }, kNoDisc},
        {"passes 0", set("editpass", "0"), kPasses},
        {"passes empty", set("editpass", ""), kPasses},
        {"passes not a number", set("editpass", "a1"), kPasses},
        {"passes 99", set("editpass", "99"), kNoDisc},
    };
    // With findResult 0 the disc search fails, so accepted settings stop at the no-disc box
    // instead of starting a run.
    engine.script.findResult = 0;  // accepted choices end at the disc search
    start();
    for (const Case& c : cases) {
        // Rebuilding the window for each case keeps the previous case's checkbox and edit changes
        // from carrying over.
        app.reset();
        start();
        freshBoxes();
        c.setup(*this);
        // Zeroed after setup so the count covers only this click. The disc search must run exactly
        // once, and only after every check passes.
        engine.findCalls = 0;
        control<QPushButton>("Button1")->click();
        ASSERT_EQ(boxes->shown().size(), 1u) << c.what;
        EXPECT_EQ(boxes->shown()[0].text, c.message) << c.what;
        // This compares pointers, which works because every case uses the same kNoDisc constant.
        EXPECT_EQ(engine.findCalls, c.message == kNoDisc ? 1 : 0) << c.what;
    }
}

TEST_F(MainWindowTest, DiscMessagesArePlainBoxesAtTheWindowsTopLeft)
{
    struct Case {
        int findResult;
        const char* text;
    };
    // findResult values 0 and 1 each lead to their own disc message.
    for (const Case c : {Case{0, "Insert CD Spindrel disc in drive before running test."},
                         Case{1, "Please insert only ONE CD Spindrel disc in CD-ROM drive(s) for test."}}) {
        engine.script.findResult = c.findResult;
        start();
        freshBoxes();
        // Moving and showing the form gives it a real frame, so the box position can be compared
        // with frameGeometry(), which includes the title bar.
        form().move(120, 80);
        form().show();
        control<QPushButton>("Button1")->click();
        ASSERT_EQ(boxes->shown().size(), 1u);
        const auto& box = boxes->shown()[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, "CD Spindrel 98");
        // Icon 0 means no icon flag, unlike the read-ahead refusals, which use MB_ICONERROR.
        EXPECT_EQ(box.icon, 0u);
        ASSERT_TRUE(box.topLeft.has_value());
        EXPECT_EQ(*box.topLeft, form().frameGeometry().topLeft());
        EXPECT_TRUE(form().isVisible()) << "a refusal leaves the window as it was";
        EXPECT_EQ(engine.closeCalls, 0);
    }
}

TEST_F(MainWindowTest, LogFileIsCreatedEmptiedOrRefused)
{
    start();
    const fs::path fresh = temp("fresh.txt");
    const fs::path existing = temp("old.exp");
    // The file gets content so that the second case can prove it is emptied.
    std::ofstream(existing) << "old results";
    struct Case {
        std::string name;
        std::string passes;
        std::vector<std::string> boxes;
        bool existsEmpty;
    };
    // In the first case, surrounding spaces are trimmed and the file is created empty. In the
    // third, a missing folder gives the log error before passes are checked. In the fourth, a name
    // of spaces only means no log file.
    const Case cases[] = {
        {"  " + fresh.string() + "  ", "1", {"Insert CD Spindrel disc in drive before running test."}, true},
        // Emptied as soon as the name is accepted, even though the passes are refused.
        {existing.string(), "0", {"Invalid setting for test passes (must be 1-99)"}, true},
        {temp("no-such-folder/log.txt").string(), "0", {"Error opening log file."}, false},
        {"   ", "1", {"Insert CD Spindrel disc in drive before running test."}, false},
    };
    engine.script.findResult = 0;
    for (const Case& c : cases) {
        freshBoxes();
        engine.findCalls = 0;
        control<QLineEdit>("editlog")->setText(QString::fromStdString(c.name));
        control<QLineEdit>("editpass")->setText(QString::fromStdString(c.passes));
        control<QPushButton>("Button1")->click();
        EXPECT_EQ(boxTexts(), c.boxes) << c.name;
        // Trims the name the same way the window does. For the all-spaces case the path is empty,
        // which existsEmpty false leaves unchecked.
        const fs::path path = QString::fromStdString(c.name).trimmed().toStdString();
        if (c.existsEmpty) {
            ASSERT_TRUE(fs::exists(path)) << c.name;
            EXPECT_EQ(fs::file_size(path), 0u) << c.name;
        }
        // The trimming applies only to the file name that is used, and the edit's text is not
        // rewritten.
        EXPECT_EQ(control<QLineEdit>("editlog")->text().toStdString(), c.name) << "entries stay as typed";
    }
}

}  // namespace
