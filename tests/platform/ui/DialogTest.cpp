/*
 * Tests the simulated dialog manager with dialogs built from in-memory templates: initial focus,
 * Tab and arrow navigation, radio groups, default buttons, dialog units, nested modal loops,
 * scripted users, custom control classes and owned message boxes. Every dialog runs
 * recordingDialog, which first offers each message to the per-test hook in g_seen and stops there
 * if the hook returns non-zero. Otherwise it returns initResult for WM_INITDIALOG and records
 * BN_CLICKED commands. The Dialogs fixture resets g_seen before each test. Modal tests queue steps
 * on a UserDriver, which carries them out while the dialog's loop runs and cancels a dialog the
 * script leaves open.
 */
#include <cstring>
#include <functional>

#include "DialogTestSupport.h"
#include "UiTestSupport.h"
#include "win/Controls.h"
#include "win/MessageBox.h"
#include "win/MessageRecorder.h"
#include "win/UserDriver.h"

using namespace win;

namespace {

// What the dialog procedures of these tests saw.
struct Seen {
    std::vector<std::pair<WORD, WORD>> commands;  // id, notification
    std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> hook;
    // This is what recordingDialog returns for WM_INITDIALOG; TRUE lets the dialog set the initial
    // focus itself.
    INT_PTR initResult = TRUE;
};
Seen g_seen;

INT_PTR recordingDialog(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (g_seen.hook) {
        // A hook result of 0 falls through to the handling below, so hooks that only watch return
        // 0.
        if (INT_PTR r = g_seen.hook(h, m, w, l)) return r;
    }
    if (m == WM_INITDIALOG) return g_seen.initResult;
    if (m == WM_COMMAND) {
        // Only what buttons say is of interest here.
        if (HIWORD(w) == BN_CLICKED) g_seen.commands.emplace_back(LOWORD(w), HIWORD(w));
        // Every WM_COMMAND counts as handled, whether it was recorded or not.
        return TRUE;
    }
    return FALSE;
}

constexpr WORD kEdit = 100, kCheck = 101, kRadio1 = 110, kRadio2 = 111, kRadio3 = 112, kRadioB1 = 120,
               kRadioB2 = 121, kOther = 130, kHidden = 131, kDisabled = 132;

// WS_GROUP starts a group that runs until the next WS_GROUP: kRadio1 to kRadio3, then kRadioB1 and
// kRadioB2, then the push buttons from Hidden on. Only the first button of each radio group is a
// tab stop.
std::vector<BYTE> keyboardTemplate() {
    return buildTemplate(
        "Keys", 200, 140,
        {
            {"Edit", "hello", kEdit, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 100, 12},
            {"Button", "&Check", kCheck, BS_AUTOCHECKBOX | WS_TABSTOP, 5, 20, 60, 10},
            {"Button", "One", kRadio1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 5, 35, 60, 10},
            {"Button", "Two", kRadio2, BS_AUTORADIOBUTTON, 5, 47, 60, 10},
            {"Button", "Three", kRadio3, BS_AUTORADIOBUTTON, 5, 59, 60, 10},
            {"Button", "B one", kRadioB1, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 80, 35, 60, 10},
            {"Button", "B two", kRadioB2, BS_AUTORADIOBUTTON, 80, 47, 60, 10},
            {"Button", "Hidden", kHidden, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 5, 75, 40, 14},
            {"Button", "Disabled", kDisabled, BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED, 50, 75, 40, 14},
            {"Button", "Other", kOther, BS_PUSHBUTTON | WS_TABSTOP, 95, 75, 40, 14},
            {"Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 40, 110, 50, 14},
            {"Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 100, 110, 50, 14},
        });
}

class Dialogs : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_seen = Seen{};
    }
    HWND open(const std::vector<BYTE>& t) {
        // The template is kept in bytes_ for as long as the fixture lives.
        bytes_ = t;
        HWND d = CreateDialogIndirectParamA(0, bytes_.data(), 0, recordingDialog, 0);
        ShowWindow(d, SW_SHOW);
        UserDriver::pump();
        return d;
    }
    std::vector<BYTE> bytes_;
};

TEST_F(Dialogs, InitDialogTrueFocusesFirstTabStopAndSelectsItsText) {
    HWND d = open(keyboardTemplate());
    ASSERT_NE(d, 0u);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kEdit));
    // These start values are neither 0 nor 5, so a call that wrote nothing would fail.
    DWORD from = 0xdeadbeef, to = 0xdeadbeef;
    SendDlgItemMessageA(d, kEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    // With initResult TRUE, the edit as the first tab stop gets the focus with all five characters
    // of "hello" selected.
    EXPECT_EQ(to, 5u);
}

TEST_F(Dialogs, InitDialogFalseKeepsTheFocusTheProcedureChose) {
    g_seen.initResult = FALSE;
    // The hook moves the focus itself and returns 0, so recordingDialog then returns FALSE and the
    // dialog leaves that focus alone.
    g_seen.hook = [](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
        if (m == WM_INITDIALOG) SetFocus(GetDlgItem(h, kOther));
        return 0;
    };
    HWND d = open(keyboardTemplate());
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kOther));
}

TEST_F(Dialogs, TabAndShiftTabSkipHiddenDisabledAndUntabbableControls) {
    HWND d = open(keyboardTemplate());
    // Hidden is hidden here and Disabled is disabled in the template, so Tab passes over both.
    ShowWindow(GetDlgItem(d, kHidden), SW_HIDE);
    UserDriver user;
    struct Step {
        bool shift;
        WORD expected;
    };
    // From the edit: check box, first radio group (lands on its checked or
    // first button), second group, Other, OK, Cancel, and round to the edit.
    const Step steps[] = {{false, kCheck}, {false, kRadio1}, {false, kRadioB1}, {false, kOther},
                          {false, IDOK},   {false, IDCANCEL}, {false, kEdit},  {true, IDCANCEL},
                          {true, IDOK}};
    for (const auto& s : steps) {
        user.press(VK_TAB, s.shift);
        UserDriver::pump();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.expected) << "after " << (s.shift ? "shift+" : "") << "tab";
    }
}

TEST_F(Dialogs, ArrowsMoveWithinARadioGroupAndCheckAsTheyGo) {
    HWND d = open(keyboardTemplate());
    UserDriver user;
    SetFocus(GetDlgItem(d, kRadio1));
    struct Step {
        UINT key;
        WORD focus;
    };
    // Down from the last button wraps to the first, and Up from the first wraps to the last. As
    // each auto radio button takes focus it is checked and the rest of its group is cleared.
    const Step steps[] = {{VK_DOWN, kRadio2}, {VK_DOWN, kRadio3}, {VK_DOWN, kRadio1}, {VK_UP, kRadio3}};
    for (const auto& s : steps) {
        user.press(s.key);
        UserDriver::pump();
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), s.focus);
        for (WORD id : {kRadio1, kRadio2, kRadio3})
            EXPECT_EQ(IsDlgButtonChecked(d, id), id == s.focus ? BST_CHECKED : BST_UNCHECKED) << id;
    }
    // The other group is untouched, and each move told the dialog.
    EXPECT_EQ(IsDlgButtonChecked(d, kRadioB1), BST_UNCHECKED);
    ASSERT_FALSE(g_seen.commands.empty());
    EXPECT_EQ(g_seen.commands.back(), std::make_pair(kRadio3, BN_CLICKED));
}

TEST_F(Dialogs, ClickingARadioButtonUnchecksOnlyItsGroup) {
    HWND d = open(keyboardTemplate());
    // These calls send no BN_CLICKED, so the recorded list starts with the user's click.
    CheckRadioButton(d, kRadio1, kRadio3, kRadio1);
    CheckDlgButton(d, kRadioB2, BST_CHECKED);
    UserDriver user;
    user.click(GetDlgItem(d, kRadio3));
    UserDriver::pump();
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio1), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio3), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, kRadioB2), BST_CHECKED);
    user.click(GetDlgItem(d, kCheck));
    user.click(GetDlgItem(d, kCheck));
    // Three clicks on the auto check box go checked, unchecked, checked.
    user.click(GetDlgItem(d, kCheck));
    UserDriver::pump();
    EXPECT_EQ(IsDlgButtonChecked(d, kCheck), BST_CHECKED);
    const std::vector<std::pair<WORD, WORD>> expected = {
        {kRadio3, BN_CLICKED}, {kCheck, BN_CLICKED}, {kCheck, BN_CLICKED}, {kCheck, BN_CLICKED}};
    EXPECT_EQ(g_seen.commands, expected);
}

TEST_F(Dialogs, EnterPressesTheDefaultButtonAndEscapeSendsCancel) {
    HWND d = open(keyboardTemplate());
    UserDriver user;
    // DM_GETDEFID puts DC_HASDEFID in the high word and the id in the low word; IDOK is the
    // template's default push button.
    EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), static_cast<LRESULT>(MAKELONG(IDOK, DC_HASDEFID)));
    user.press(VK_RETURN);  // focus in the edit: the default button
    // From the edit, Enter clicks IDOK and Escape clicks IDCANCEL, the first two expected entries.
    user.press(VK_ESCAPE);
    UserDriver::pump();
    // A focused push button takes Enter itself and looks like the default.
    SendMessageA(d, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(d, kOther)), TRUE);
    EXPECT_EQ(SendDlgItemMessageA(d, kOther, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendDlgItemMessageA(d, IDOK, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
    // This Enter clicks kOther, the focused button, rather than IDOK.
    user.press(VK_RETURN);
    UserDriver::pump();
    // Moving the default with DM_SETDEFID changes what Enter presses from the edit.
    SendMessageA(d, DM_SETDEFID, IDCANCEL, 0);
    SendMessageA(d, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(d, kEdit)), TRUE);
    EXPECT_EQ(SendMessageA(d, DM_GETDEFID, 0, 0), static_cast<LRESULT>(MAKELONG(IDCANCEL, DC_HASDEFID)));
    EXPECT_EQ(SendDlgItemMessageA(d, IDCANCEL, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(SendDlgItemMessageA(d, kOther, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
    // Enter now clicks IDCANCEL; the Enter after it is disabled records nothing, which leaves four
    // commands.
    user.press(VK_RETURN);
    UserDriver::pump();
    // A disabled default button ignores Enter.
    EnableWindow(GetDlgItem(d, IDCANCEL), FALSE);
    user.press(VK_RETURN);
    UserDriver::pump();
    const std::vector<std::pair<WORD, WORD>> expected = {
        {IDOK, BN_CLICKED}, {IDCANCEL, BN_CLICKED}, {kOther, BN_CLICKED}, {IDCANCEL, BN_CLICKED}};
    EXPECT_EQ(g_seen.commands, expected);
}

TEST_F(Dialogs, DialogUnitsComeFromTheDialogFont) {
    HWND d = open(keyboardTemplate());
    RECT r{0, 0, 4, 8};
    // A 4 × 8 dialog-unit rectangle maps to exactly one base unit each way.
    ASSERT_TRUE(MapDialogRect(d, &r));
    // "MS Sans Serif" 8 gives the classic base units of 6 by 13.
    EXPECT_EQ(r.right, 6);
    EXPECT_EQ(r.bottom, 13);
    RECT client;
    GetClientRect(d, &client);
    // Sizes scale by the same units with MulDiv's rounding. 200 × 6 / 4 = 300 pixels, 140 × 13 / 8
    // = 227.5 rounded to 228, and the OK button's 50 units become 75.
    EXPECT_EQ(client.right, MulDiv(200, 6, 4));
    EXPECT_EQ(client.bottom, MulDiv(140, 13, 8));
    RECT ok;
    GetWindowRect(GetDlgItem(d, IDOK), &ok);
    EXPECT_EQ(ok.right - ok.left, MulDiv(50, 6, 4));
}

TEST_F(Dialogs, ModalDialogsNestAndAScriptedUserEndsThem) {
    const auto outer = buildTemplate("Outer", 120, 60,
                                     {{"Edit", "", kEdit, WS_TABSTOP | WS_BORDER, 5, 5, 100, 12},
                                      {"Button", "More", kOther, BS_PUSHBUTTON | WS_TABSTOP, 5, 25, 40, 14},
                                      {"Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 25, 40, 14}});
    const auto inner = buildTemplate("Inner", 80, 40, {{"Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 5, 40, 14}});
    // The hook captures nothing, so what it shares with the test lives in function-local statics;
    // innerBytes keeps the inner template alive while the nested dialog runs.
    static std::vector<BYTE> innerBytes;
    innerBytes = inner;
    static INT_PTR innerResult = 0;
    static std::string typed;
    g_seen.hook = [](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        if (m != WM_COMMAND) return 0;
        if (LOWORD(w) == kOther) {
            innerResult = DialogBoxIndirectParamA(0, innerBytes.data(), h, recordingDialog, 0);
            return TRUE;
        }
        // Only the outer dialog has kEdit, which tells its OK apart from the inner one's. The
        // outer dialog saves the typed text and ends with 42, the inner one ends with 7.
        if (LOWORD(w) == IDOK && GetDlgItem(h, kEdit) != 0) {
            char buf[32];
            GetDlgItemTextA(h, kEdit, buf, sizeof buf);
            typed = buf;
            EndDialog(h, 42);
            return TRUE;
        }
        if (LOWORD(w) == IDOK) {
            EndDialog(h, 7);
            return TRUE;
        }
        return 0;
    };
    UserDriver user;
    HWND outerDialog = 0;
    // The steps run in order while the dialogs wait. They type into the outer edit and click More
    // to open the inner dialog. Enter in the inner dialog ends it with 7, then Enter in the outer
    // dialog ends it with 42.
    user.then([&] {
            outerDialog = GetActiveWindow();
            user.type("abc");
        })
        .then([&] { user.click(GetDlgItem(outerDialog, kOther)); })
        .then([&] {
            // Inside the nested loop: the outer dialog is disabled.
            EXPECT_FALSE(IsWindowEnabled(outerDialog));
            user.press(VK_RETURN);
        })
        .then([&] { user.press(VK_RETURN); });
    const INT_PTR result = DialogBoxIndirectParamA(0, outer.data(), 0, recordingDialog, 0);
    EXPECT_EQ(result, 42);
    EXPECT_EQ(innerResult, 7);
    EXPECT_EQ(typed, "abc");
    // The script ended both dialogs, so none was cancelled, and the outer window no longer exists
    // once its call returns.
    EXPECT_TRUE(user.cancelledDialogs().empty());
    EXPECT_FALSE(IsWindow(outerDialog));
}

TEST_F(Dialogs, ADialogLeftOpenByTheScriptIsCancelledAndRecorded) {
    const auto t = buildTemplate("Forgotten", 80, 40, {{"Button", "OK", IDOK, BS_DEFPUSHBUTTON, 5, 5, 40, 14}});
    g_seen.hook = [](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        // With no scripted steps the driver cancels the dialog; the hook ends it with IDCANCEL,
        // and its title is recorded.
        if (m == WM_COMMAND && LOWORD(w) == IDCANCEL) EndDialog(h, IDCANCEL);
        return 0;
    };
    UserDriver user;
    EXPECT_EQ(DialogBoxIndirectParamA(0, t.data(), 0, recordingDialog, 0), IDCANCEL);
    ASSERT_EQ(user.cancelledDialogs().size(), 1u);
    EXPECT_EQ(user.cancelledDialogs()[0], "Forgotten");
}

TEST_F(Dialogs, AControlOfARegisteredClassGetsCreationFontAndTextInOrder) {
    MessageRecorder::registerClasses();
    MessageRecorder rec;
    // Only these messages are recorded, so the check compares their order alone.
    rec.only({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_SETFONT, WM_SETTEXT});
    HWND d = open(buildTemplate("Custom", 120, 60, {{"RecorderWindow", "licence", 300, WS_BORDER, 5, 5, 100, 40}}));
    ASSERT_NE(d, 0u);
    char text[16];
    // The template's text arrives through WM_NCCREATE.
    GetDlgItemTextA(d, 300, text, sizeof text);
    EXPECT_STREQ(text, "licence");
    SetDlgItemTextA(d, 300, "new text");
    // WM_SHOWWINDOW must be sent with wParam TRUE. The font arrives after creation and showing,
    // and SetDlgItemTextA appears as the final WM_SETTEXT.
    const ExpectedMessage expected[] = {
        {WM_NCCREATE}, {WM_NCCALCSIZE}, {WM_CREATE}, {WM_SIZE}, {WM_MOVE}, {WM_SHOWWINDOW, kSent | kWParam, TRUE},
        {WM_SETFONT},  {WM_SETTEXT},
    };
    // check returns an empty string when the messages match.
    EXPECT_EQ(rec.check(expected, "custom control"), "");
    GetDlgItemTextA(d, 300, text, sizeof text);
    EXPECT_STREQ(text, "new text");
}

TEST_F(Dialogs, ADialogWaitingForItsTimerIsNotCancelled) {
    const auto t = buildTemplate("Busy", 80, 40, {{"Button", "OK", IDOK, BS_DEFPUSHBUTTON, 5, 5, 40, 14}});
    static int ticks = 0;
    // ticks is reset because a static keeps its value across runs.
    ticks = 0;
    g_seen.hook = [](HWND h, UINT m, WPARAM, LPARAM) -> INT_PTR {
        // A 10 ms timer ends the dialog with 77 on its third tick, and a dialog waiting on such a
        // timer is left to finish rather than cancelled.
        if (m == WM_INITDIALOG) SetTimer(h, 1, 10, nullptr);
        if (m == WM_TIMER && ++ticks == 3) {
            KillTimer(h, 1);
            EndDialog(h, 77);
        }
        return 0;
    };
    UserDriver user;
    EXPECT_EQ(DialogBoxIndirectParamA(0, t.data(), 0, recordingDialog, 0), 77);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(user.cancelledDialogs().empty());
}

TEST_F(Dialogs, MessageBoxFromADialogIsOwnedAndScripted) {
    const auto t = buildTemplate("Asker", 80, 40, {{"Button", "Ask", IDOK, BS_DEFPUSHBUTTON, 5, 5, 40, 14}});
    static int answer = 0;
    g_seen.hook = [](HWND h, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        if (m == WM_COMMAND && LOWORD(w) == IDOK) {
            answer = MessageBoxA(h, "Sure?", "Halvane Setup", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
            EndDialog(h, answer);
            return TRUE;
        }
        return 0;
    };
    UserDriver user;
    // The queued answer is what the message box returns. The scripted Enter presses Ask, the
    // dialog's default button.
    user.boxes().answer(IDYES);
    user.then([&] { user.press(VK_RETURN); });
    HWND dialog = 0;
    g_seen.initResult = TRUE;
    EXPECT_EQ(DialogBoxIndirectParamA(0, t.data(), 0, recordingDialog, 0), IDYES);
    ASSERT_EQ(user.boxes().shown().size(), 1u);
    const auto& box = user.boxes().shown()[0];
    EXPECT_EQ(box.caption, "Halvane Setup");
    EXPECT_EQ(box.icon, MB_ICONQUESTION);
    // MB_DEFBUTTON2 on a Yes/No box makes No the default.
    EXPECT_EQ(box.defaultButton, IDNO);
    // dialog stays 0, so this checks only that the box had a non-zero owner.
    EXPECT_NE(box.owner, dialog);
}

}  // namespace
