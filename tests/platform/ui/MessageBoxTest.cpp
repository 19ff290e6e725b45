/*
 * Checks MessageBoxA and ShowMessageBox in two modes. While a MessageBoxScript is alive, calls are
 * recorded and answered from its queue of answers without opening a window. Without one, a real Qt
 * dialog opens and zero-delay timers press its buttons from inside the modal loop. Scripts nest:
 * while one is alive it is current, and destroying it makes the previous one current again.
 */
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "win/MessageBox.h"
#include "win/MessageBoxScript.h"
#include "win/UiApplication.h"

using namespace win;

namespace {

// buttons lists the IDs in the order the box shows them. defaultButton is expected both as the
// recorded default and as the returned answer.
struct ButtonSetCase {
    const char* name;
    UINT type;
    std::vector<int> buttons;
    int defaultButton;
};

class ButtonSets : public ::testing::TestWithParam<ButtonSetCase> {};

TEST_P(ButtonSets, RecordsButtonsAndAnswersDefaultWhenScriptIsEmpty) {
    const auto& c = GetParam();
    MessageBoxScript script;
    // With no answers queued, the call returns the box's default button.
    const int result = MessageBoxA(0, "text", "caption", c.type);
    ASSERT_EQ(script.shown().size(), 1u);
    const auto& r = script.shown()[0];
    EXPECT_EQ(r.buttons, c.buttons);
    EXPECT_EQ(r.defaultButton, c.defaultButton);
    EXPECT_EQ(result, c.defaultButton);
    EXPECT_TRUE(r.answeredByDefault);
}

INSTANTIATE_TEST_SUITE_P(
    All, ButtonSets,
    ::testing::Values(
        ButtonSetCase{"Ok", MB_OK, {IDOK}, IDOK},
        ButtonSetCase{"OkCancelSecond", MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        ButtonSetCase{"AbortRetryIgnoreThird", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
                      {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
        ButtonSetCase{"YesNoCancel", MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES},
        ButtonSetCase{"YesNoSecondIsNo", MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, {IDYES, IDNO}, IDNO},
        ButtonSetCase{"RetryCancel", MB_RETRYCANCEL | MB_ICONHAND, {IDRETRY, IDCANCEL}, IDRETRY},
        // A default number beyond the set falls back to the first button.
        ButtonSetCase{"DefaultOutOfRange", MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(MessageBoxScript, AnswersInOrderAndRecordsCaptionTextIconAndOwner) {
    MessageBoxScript script;
    // answer returns the script itself, so calls chain; queued answers are used in order, one per
    // box.
    script.answer(IDRETRY).answer(IDCANCEL);
    EXPECT_EQ(MessageBoxA(0x1234, "Please insert the disc.", "Error", MB_RETRYCANCEL | MB_ICONHAND), IDRETRY);
    EXPECT_EQ(MessageBoxA(0, "second", nullptr, MB_RETRYCANCEL), IDCANCEL);
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].caption, "Error");
    EXPECT_EQ(script.shown()[0].text, "Please insert the disc.");
    EXPECT_EQ(script.shown()[0].icon, MB_ICONHAND);
    EXPECT_EQ(script.shown()[0].owner, 0x1234u);
    EXPECT_FALSE(script.shown()[0].answeredByDefault);
    // A null caption is shown as "Error".
    EXPECT_EQ(script.shown()[1].caption, "Error");
    EXPECT_EQ(script.pendingAnswers(), 0u);
}

TEST(MessageBoxScript, AnswerThatIsNoButtonOfTheBoxIsRejected) {
    MessageBoxScript script;
    script.answer(IDYES);
    // IDYES is no button of an OK/Cancel box, so the answer is refused and the default Cancel, the
    // second button, comes back.
    EXPECT_EQ(MessageBoxA(0, "t", "c", MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_TRUE(script.shown()[0].answerRejected);
}

TEST(MessageBoxScript, ScriptsNestAndRestoreThePreviousOne) {
    MessageBoxScript outer;
    {
        MessageBoxScript inner;
        inner.answer(IDNO);
        EXPECT_EQ(MessageBoxA(0, "t", "c", MB_YESNO), IDNO);
        EXPECT_EQ(MessageBoxScript::current(), &inner);
    }
    EXPECT_EQ(MessageBoxScript::current(), &outer);
    // ShowMessageBox also goes through the current script, which records the requested top-left
    // position.
    ShowMessageBox(nullptr, "qt", "cap", MB_OK, QPoint(10, 20));
    ASSERT_EQ(outer.shown().size(), 1u);
    EXPECT_EQ(outer.shown()[0].topLeft, QPoint(10, 20));
}

// Without a script the real box opens; a person presses its buttons.
struct RealBoxCase {
    const char* name;
    UINT type;
    const char* press;  // object name of the button pressed, or "escape"
    int expected;
};

class RealBox : public ::testing::TestWithParam<RealBoxCase> {};

TEST_P(RealBox, ShowsWindows1252TextAndEndsWithThePressedButton) {
    const auto& c = GetParam();
    ASSERT_TRUE(ensureUiApplication());
    QString seenText;
    QString seenTitle;
    bool hadIcon = false;
    // A zero-delay timer fires once the box's modal loop is running events, so the lambda finds
    // the open box as the active modal widget.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        seenText = box->findChild<QLabel*>("text")->text();
        hadIcon = box->findChild<QLabel*>("icon") != nullptr;
        if (std::string(c.press) == "escape") {
            QMetaObject::invokeMethod(box, "reject");
            // Boxes without Cancel ignore Escape; end those by their first button.
            QPointer<QWidget> guard(box);
            // A second zero-delay timer runs after reject has had its turn. It clicks the first
            // button only when the same box is still the modal widget.
            QTimer::singleShot(0, [guard] {
                if (guard && QApplication::activeModalWidget() == guard)
                    guard->findChildren<QPushButton*>().front()->click();
            });
        } else {
            // Buttons are found by their object names, as given in the press field of each case.
            box->findChild<QPushButton*>(c.press)->click();
        }
    });
    // "\xE9" is e-acute in Windows-1252.
    const int result = ShowMessageBox(nullptr, "caf\xE9", "Caption", c.type);
    EXPECT_EQ(result, c.expected);
    // The expected label text is the same é written as UTF-8, so the Windows-1252 byte must be
    // converted and not copied.
    EXPECT_EQ(seenText, QString::fromUtf8("caf\xC3\xA9"));
    EXPECT_EQ(seenTitle, "Caption");
    // An icon label is expected exactly when the type has bits inside MB_ICONMASK.
    EXPECT_EQ(hadIcon, (c.type & MB_ICONMASK) != 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, RealBox,
    ::testing::Values(RealBoxCase{"YesPressed", MB_YESNO | MB_ICONQUESTION, "button6", IDYES},
                      RealBoxCase{"EscapeIsCancel", MB_OKCANCEL, "escape", IDCANCEL},
                      RealBoxCase{"EscapeOnLoneOk", MB_OK | MB_ICONASTERISK, "escape", IDOK},
                      // Yes/No boxes ignore Escape; the first button then ends it.
                      RealBoxCase{"EscapeIgnoredOnYesNo", MB_YESNO, "escape", IDYES}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
