/*
 * Tests the simulated standard controls inside one dialog built from an in-memory template: a
 * limited edit, a read-only edit, a sorted list box, a drop-down list, a progress bar and a
 * vertical scroll bar. The dialog procedure hostProc appends each WM_COMMAND and WM_VSCROLL to the
 * globals g_commands and g_scrolls, which SetUp clears for every test. Tests drive the controls by
 * messages or through a scripted UserDriver, pump the queue, and then compare what the controls
 * hold with what they told the parent. The last test paints a stretched bitmap in a window of its
 * own class and grabs it as an image.
 */
#include <cstring>

#include "DialogTestSupport.h"
#include "UiTestSupport.h"
#include "win/Controls.h"
#include "win/Gdi.h"
#include "win/MessageBox.h"
#include "win/UserDriver.h"

using namespace win;

namespace {

// Each entry holds the id and notification code of one WM_COMMAND, in arrival order.
std::vector<std::pair<WORD, WORD>> g_commands;
std::vector<std::pair<WORD, WORD>> g_scrolls;  // code, position

INT_PTR hostProc(HWND, UINT m, WPARAM w, LPARAM) {
    if (m == WM_COMMAND) g_commands.emplace_back(LOWORD(w), HIWORD(w));
    if (m == WM_VSCROLL) g_scrolls.emplace_back(LOWORD(w), HIWORD(w));
    // Only WM_INITDIALOG gets TRUE; every other message is left to the default dialog handling.
    return m == WM_INITDIALOG ? TRUE : FALSE;
}

constexpr WORD kEdit = 10, kReadOnly = 11, kList = 12, kCombo = 13, kProgress = 14, kScroll = 15;

class Controls : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_commands.clear();
        g_scrolls.clear();
        bytes_ = buildTemplate("Controls", 200, 150,
                               {{"Edit", "", kEdit, WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 100, 12},
                                {"Edit", "fixed", kReadOnly, WS_TABSTOP | WS_BORDER | ES_READONLY, 5, 20, 100, 12},
                                {"ListBox", "", kList, WS_TABSTOP | WS_BORDER | LBS_NOTIFY | LBS_SORT, 5, 35, 80, 40},
                                {"ComboBox", "", kCombo, WS_TABSTOP | CBS_DROPDOWNLIST, 5, 80, 80, 60},
                                {"msctls_progress32", "", kProgress, WS_BORDER, 5, 100, 100, 10},
                                {"ScrollBar", "", kScroll, SBS_VERT, 150, 5, 10, 80}});
        dialog_ = CreateDialogIndirectParamA(0, bytes_.data(), 0, hostProc, 0);
        ASSERT_NE(dialog_, 0u);
        ShowWindow(dialog_, SW_SHOW);
        UserDriver::pump();
        // Cleared again after the dialog is shown and pumped, so notifications from its creation
        // and first display count in no test.
        g_commands.clear();
    }
    std::vector<std::pair<WORD, WORD>> commandsOf(WORD id) const {
        std::vector<std::pair<WORD, WORD>> out;
        for (const auto& c : g_commands)
            if (c.first == id) out.push_back(c);
        return out;
    }
    std::vector<BYTE> bytes_;
    HWND dialog_ = 0;
};

TEST_F(Controls, EditKeepsItsLimitAndReadOnlyEditsIgnoreTyping) {
    UserDriver user;
    SendDlgItemMessageA(dialog_, kEdit, EM_LIMITTEXT, 5, 0);
    SetFocus(GetDlgItem(dialog_, kEdit));
    // With a limit of 5, the letters a to e each change the text, giving 5 EN_CHANGE, and f and g
    // are refused with EN_MAXTEXT, giving 2. Backspace drops e and X takes its place, two more
    // changes for 7 in all.
    user.type("abcdefg");
    user.press(VK_BACK);
    user.type("X");
    UserDriver::pump();
    char text[32];
    GetDlgItemTextA(dialog_, kEdit, text, sizeof text);
    EXPECT_STREQ(text, "abcdX");
    const auto edit = commandsOf(kEdit);
    EXPECT_EQ(std::count(edit.begin(), edit.end(), std::make_pair(kEdit, EN_MAXTEXT)), 2);
    EXPECT_EQ(std::count(edit.begin(), edit.end(), std::make_pair(kEdit, EN_CHANGE)), 7);
    // The read-only edit keeps both its text and its modify flag under typing and Delete.
    SetFocus(GetDlgItem(dialog_, kReadOnly));
    user.type("zz");
    user.press(VK_DELETE);
    UserDriver::pump();
    GetDlgItemTextA(dialog_, kReadOnly, text, sizeof text);
    EXPECT_STREQ(text, "fixed");
    EXPECT_EQ(SendDlgItemMessageA(dialog_, kReadOnly, EM_GETMODIFY, 0, 0), FALSE);
}

TEST_F(Controls, ListBoxSortsAndReportsSelectionChanges) {
    // LBS_SORT orders the items without regard to case, so Apple comes before fig and pear.
    for (const char* s : {"pear", "Apple", "fig"})
        SendDlgItemMessageA(dialog_, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    char text[16];
    const char* expected[] = {"Apple", "fig", "pear"};
    for (int i = 0; i < 3; ++i) {
        SendDlgItemMessageA(dialog_, kList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, expected[i]);
    }
    EXPECT_EQ(SendDlgItemMessageA(dialog_, kList, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text)), LB_ERR);
    // LB_FINDSTRING starting from -1 searches the whole list for a prefix, ignoring case, and
    // finds fig at index 1.
    EXPECT_EQ(SendDlgItemMessageA(dialog_, kList, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("FI")), 1);
    UserDriver user;
    SetFocus(GetDlgItem(dialog_, kList));
    // The two Down presses end on index 1 and send one LBN_SELCHANGE each; the later LB_SETCURSEL
    // adds none.
    user.press(VK_DOWN);
    user.press(VK_DOWN);
    UserDriver::pump();
    EXPECT_EQ(SendDlgItemMessageA(dialog_, kList, LB_GETCURSEL, 0, 0), 1);
    // Setting the selection from the program notifies nobody.
    SendDlgItemMessageA(dialog_, kList, LB_SETCURSEL, 2, 0);
    const auto list = commandsOf(kList);
    EXPECT_EQ(std::count(list.begin(), list.end(), std::make_pair(kList, WORD{LBN_SELCHANGE})), 2);
}

TEST_F(Controls, DropDownListChoosesByMouseAndByKeys) {
    for (const char* s : {"C:\\", "D:\\", "E:\\"})
        SendDlgItemMessageA(dialog_, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Setting the selection by message before the user acts records no notification.
    SendDlgItemMessageA(dialog_, kCombo, CB_SETCURSEL, 0, 0);
    HWND combo = GetDlgItem(dialog_, kCombo);
    UserDriver user;
    user.click(combo);
    UserDriver::pump();
    ASSERT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    // The list drops below the field; a click on its third line chooses E:\.
    HWND list = FindWindowA("ComboLBox", nullptr);
    ASSERT_NE(list, 0u);
    // The line height comes from the combo's own font, which is selected into a DC of the combo to
    // read its metrics.
    TEXTMETRICA tm;
    HDC dc = GetDC(combo);
    SelectObject(dc, static_cast<HGDIOBJ>(SendMessageA(combo, WM_GETFONT, 0, 0)));
    GetTextMetricsA(dc, &tm);
    ReleaseDC(combo, dc);
    // With lines one text height tall, y = 2 × tmHeight + 2 lands just inside the third line,
    // index 2.
    user.clickAt(list, 5, tm.tmHeight * 2 + 2);
    UserDriver::pump();
    EXPECT_EQ(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    user.press(VK_UP);
    UserDriver::pump();
    char text[8];
    GetWindowTextA(combo, text, sizeof text);
    EXPECT_STREQ(text, "D:\\");
    const auto seen = commandsOf(kCombo);
    const std::vector<std::pair<WORD, WORD>> expected = {
        {kCombo, CBN_DROPDOWN}, {kCombo, CBN_SELCHANGE}, {kCombo, CBN_CLOSEUP}, {kCombo, CBN_SELENDOK}, {kCombo, CBN_SELCHANGE}};
    EXPECT_EQ(seen, expected);
}

TEST_F(Controls, ProgressBarKeepsToItsRangeAndStepsRoundTheEnd) {
    HWND p = GetDlgItem(dialog_, kProgress);
    struct Step {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        LRESULT posAfter;
    };
    // Each row gives the message, its result (the previous value where there is one) and the
    // position afterwards. The default range is 0 to 100 and the default step is 10. Stepping from
    // 45 by 10 passes 50 and becomes 5, and 5 − 20 stops at 0.
    const Step steps[] = {
        {PBM_SETRANGE, 0, MAKELPARAM(0, 50), MAKELONG(0, 100), 0},
        {PBM_SETPOS, 70, 0, 0, 50},                 // beyond the range: held at its end
        {PBM_SETPOS, 45, 0, 50, 45},
        {PBM_SETSTEP, 10, 0, 10, 45},
        {PBM_STEPIT, 0, 0, 45, 5},                  // past the end: round to the start
        {PBM_DELTAPOS, static_cast<WPARAM>(-20), 0, 5, 0},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(SendMessageA(p, s.message, s.wParam, s.lParam), s.result) << s.message;
        EXPECT_EQ(SendMessageA(p, PBM_GETPOS, 0, 0), s.posAfter) << s.message;
    }
}

TEST_F(Controls, ScrollBarTellsItsParentWhatWasClicked) {
    HWND bar = GetDlgItem(dialog_, kScroll);
    SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
    // SetScrollPos returns the previous position: 0 at first, then 4 when 40 is clamped to the top
    // of the range, 10.
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 4, TRUE), 0);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
    EXPECT_EQ(SetScrollPos(bar, SB_CTL, 40, TRUE), 4);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 10) << "held inside the range";
    SetScrollPos(bar, SB_CTL, 5, TRUE);
    RECT rc;
    GetClientRect(bar, &rc);
    UserDriver user;
    // Each click reports its action followed by SB_ENDSCROLL, with a position word of 0. With the
    // position at 5 of 0..10, y = 18 falls below the top arrow but above the thumb, which gives
    // SB_PAGEUP.
    user.clickAt(bar, rc.right / 2, 2);               // top arrow
    user.clickAt(bar, rc.right / 2, rc.bottom - 2);   // bottom arrow
    user.clickAt(bar, rc.right / 2, 18);              // track above the thumb
    UserDriver::pump();
    const std::vector<std::pair<WORD, WORD>> expected = {{SB_LINEUP, 0},   {SB_ENDSCROLL, 0}, {SB_LINEDOWN, 0},
                                                         {SB_ENDSCROLL, 0}, {SB_PAGEUP, 0},    {SB_ENDSCROLL, 0}};
    EXPECT_EQ(g_scrolls, expected);
    // A window's own scroll values are kept for it.
    SetScrollRange(dialog_, SB_VERT, 0, 100, FALSE);
    SetScrollPos(dialog_, SB_VERT, 30, FALSE);
    int lo = -1, hi = -1;
    GetScrollRange(dialog_, SB_VERT, &lo, &hi);
    EXPECT_EQ(hi, 100);
    EXPECT_EQ(GetScrollPos(dialog_, SB_VERT), 30);
}

// A window class that paints a 16-colour bitmap stretched over its client
// area, the way the wizard's picture control does.
LRESULT pictureProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Every message except WM_PAINT goes to the default window procedure.
    if (m != WM_PAINT) return DefWindowProcA(h, m, w, l);
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[16];
    } info{};
    // The header describes a 2 × 2 bitmap at 4 bits per pixel with 16 palette entries. RGBQUAD
    // lists blue, green, red, so {0, 0, 255} is red.
    info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 2, 1, 4, BI_RGB, 0, 0, 0, 16, 0};
    info.colours[3] = RGBQUAD{0, 0, 255, 0};    // red
    info.colours[12] = RGBQUAD{255, 0, 0, 0};   // blue
    // Bottom row first: bottom-left 3, bottom-right 12; top row the other way.
    const BYTE bits[8] = {0x3C, 0, 0, 0, 0xC3, 0, 0, 0};
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT rc;
    GetClientRect(h, &rc);
    // COLORONCOLOR stretches by repeating pixels without blending, so each quadrant keeps one
    // exact colour.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 0, 0, rc.right, rc.bottom, 0, 0, 2, 2, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
    EndPaint(h, &ps);
    return 0;
}

TEST_F(Controls, APaintedWindowShowsItsStretchedBitmapWhenGrabbed) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    wc.lpfnWndProc = pictureProc;
    wc.cbWndExtra = 4;
    wc.lpszClassName = "test_picture";
    RegisterClassA(&wc);
    // Position and size are in pixels of the dialog's client area: 40 × 30 at 170, 100.
    HWND pic = CreateWindowExA(0, "test_picture", "", WS_CHILD | WS_VISIBLE, 170, 100, 40, 30, dialog_, 0, 0, nullptr);
    ASSERT_NE(pic, 0u);
    const QImage img = UserDriver::grab(pic);
    ASSERT_EQ(img.size(), QSize(40, 30));
    // The sample points lie inside each 20 × 15 quadrant, away from the edges where the quadrants
    // meet.
    EXPECT_EQ(img.pixelColor(5, 5), QColor(0, 0, 255));    // top-left: entry 12
    EXPECT_EQ(img.pixelColor(35, 5), QColor(255, 0, 0));   // top-right: entry 3
    EXPECT_EQ(img.pixelColor(5, 25), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(35, 25), QColor(0, 0, 255));
    // The whole dialog's picture holds the child's pixels where it sits.
    const QImage whole = UserDriver::grab(dialog_);
    // This point is 2 pixels inside the child's top-left corner. It is mapped to the screen and
    // then made relative to the dialog's window rectangle, matching the whole-window grab.
    POINT at{172, 102};
    MapWindowPoints(dialog_, 0, &at, 1);
    RECT wr;
    GetWindowRect(dialog_, &wr);
    EXPECT_EQ(whole.pixelColor(at.x - wr.left, at.y - wr.top), QColor(0, 0, 255));
}

}  // namespace
