/*
 * Checks the layout and behavior of the three secondary windows: the tester form, the details list
 * and the results window. The first test looks each control up by object name and compares it with
 * a designed place and size, then checks captions, the default button, which controls show before
 * any run and the missing title-bar buttons. The second test shows the tester form modally twice
 * and checks that a reject leaves it open, that the text typed the first time survives to the
 * second showing, and that testerTexts() returns that text in single-byte form.
 */
#include "AppFixture.h"

#include "udetail/Tfdetail.h"
#include "Unit4/TForm4.h"
#include "ugraph/Tfgraph.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using namespace spindreltest;

class SmallWindowsTest : public AppFixture {};

TEST_F(SmallWindowsTest, WindowsHaveTheirDesignedCaptionsPlacesAndSizes)
{
    start();
    // One row names a window, a child control's object name and its expected geometry.
    struct Row {
        QWidget* window;
        const char* control;
        QRect geometry;  // empty size: only the place is fixed
    };
    spindrel::TForm4& f4 = app->Form4();
    spindrel::Tfdetail& fd = app->fdetail();
    spindrel::Tfgraph& fg = app->fgraph();
    const Row rows[] = {
        {&f4, "Label1", QRect(5, 8, 0, 0)},      {&f4, "Edit1", QRect(5, 24, 385, 21)},
        {&f4, "Label2", QRect(5, 48, 0, 0)},     {&f4, "Edit2", QRect(5, 64, 385, 21)},
        {&f4, "Label3", QRect(5, 88, 0, 0)},     {&f4, "Edit3", QRect(5, 104, 385, 21)},
        {&f4, "Button1", QRect(160, 128, 75, 25)}, {&fd, "lb", QRect(0, 0, 632, 321)},
        {&fd, "Ok", QRect(306, 330, 75, 25)},    {&fg, "Chart1", QRect(0, 1, 452, 200)},
        {&fg, "Chart2", QRect(0, 202, 452, 78)}, {&fg, "Chart3", QRect(0, 281, 452, 118)},
        {&fg, "GroupBox1", QRect(456, 0, 172, 145)}, {&fg, "GroupBox2", QRect(457, 148, 171, 67)},
        {&fg, "Button4", QRect(552, 316, 75, 25)}, {&fg, "Button3", QRect(551, 345, 75, 25)},
        {&fg, "Button1", QRect(462, 374, 75, 25)}, {&fg, "Button2", QRect(551, 374, 75, 25)},
    };
    // ASSERT_NE stops the test at the first missing control, since later rows would dereference a
    // null pointer.
    for (const Row& r : rows) {
        auto* w = r.window->findChild<QWidget*>(QString::fromLatin1(r.control));
        ASSERT_NE(w, nullptr) << r.control;
        // Labels carry an empty size in the table, so for them only the top-left corner is
        // compared.
        if (r.geometry.isEmpty())
            EXPECT_EQ(w->pos(), r.geometry.topLeft()) << r.control;
        else
            EXPECT_EQ(w->geometry(), r.geometry) << r.control;
    }
    EXPECT_EQ(f4.windowTitle(), QStringLiteral("Enter Information for Log File or Results Printout"));
    EXPECT_EQ(f4.size(), QSize(395, 158));
    EXPECT_TRUE(f4.Button1->isDefault());
    EXPECT_EQ(f4.Label2->text(), QStringLiteral("CD-ROM controller manufactuer, model and bus (PCI, VLB, ISA, EISA, MCA)"));
    EXPECT_EQ(fd.windowTitle(), QStringLiteral("CD Spindrel 98 version 2.00 - Test Details"));
    EXPECT_EQ(fg.windowTitle(), QStringLiteral("CD Spindrel 98 version 2.00"));
    // Only the Cancel button shows before the first run; the panel is hidden.
    EXPECT_FALSE(fg.Button4->isVisibleTo(&fg));
    // isVisibleTo is used because the results window itself has not been shown; it reports whether
    // each control would show along with the window.
    EXPECT_FALSE(fg.Button3->isVisibleTo(&fg));
    EXPECT_FALSE(fg.Button2->isVisibleTo(&fg));
    EXPECT_TRUE(fg.Button1->isVisibleTo(&fg));
    EXPECT_FALSE(fg.pwork->isVisibleTo(&fg));
    EXPECT_EQ(fg.pwork->size(), QSize(185, 53));
    // No title-bar buttons on the results window and the tester form.
    for (QWidget* w : {static_cast<QWidget*>(&fg), static_cast<QWidget*>(&f4)}) {
        // Both the system menu and the close button must be absent, so the window can only be left
        // through its own buttons.
        EXPECT_FALSE(w->windowFlags() & Qt::WindowSystemMenuHint) << w->objectName().toStdString();
        EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint) << w->objectName().toStdString();
    }
}

TEST_F(SmallWindowsTest, TesterTextsStayForLaterRunsAndTheFormCannotBeCancelled)
{
    start();
    spindrel::TForm4& f4 = app->Form4();
    int shown = 0;
    modal.handlers["Form4"] = [&](QWidget*) {
        ++shown;
        // Only the first showing checks focus and tries to cancel; every showing ends through
        // Button1.
        if (shown == 1) {
            EXPECT_EQ(f4.focusWidget(), f4.Edit1);
            f4.Edit1->setText(QString::fromUtf8("Drive \xC3\xA9"));  // é, one byte in the system's character set
            f4.reject();  // Escape or the close box: the form stays
            EXPECT_TRUE(f4.isVisible());
        }
        // The OK button is the one way the handler can close the form.
        f4.Button1->click();
    };
    f4.ShowModal();
    f4.ShowModal();
    EXPECT_EQ(shown, 2);
    // The field keeps its text between showings, so later runs reuse the tester's entries.
    EXPECT_EQ(f4.Edit1->text(), QString::fromUtf8("Drive \xC3\xA9"));
    // testerTexts converts to the system's single-byte character set, so the two UTF-8 bytes
    // become one.
    EXPECT_EQ(f4.testerTexts()[0], "Drive \xE9");
}

}  // namespace
