/*
 * Checks the message traffic and state of the window layer: the order of messages during creation,
 * destruction and refused creation; window text and extra data; the z-order and geometry of
 * children; the posted queue; painting; focus; and timers. SetUp registers the classes of a
 * MessageRecorder. While a recorder exists, it logs the messages that reach recorder windows.
 * only() narrows the log to the listed messages, and check() compares the log with an expected
 * table, returning an empty string when they match. Each expected entry names a message and can
 * add flags, parameter values and a window label; check's last argument maps those labels to
 * handles.
 */
#include <cstring>

#include "UiTestSupport.h"
#include "win/Gdi.h"
#include "win/errors.h"
#include "win/MessageRecorder.h"
#include "win/UserDriver.h"

using namespace win;

namespace {

class WindowMessages : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        MessageRecorder::registerClasses();
    }
    // Creates a top-level window at 10,10, 300 by 200. It uses the RecorderParent class unless a
    // test asks for RecorderWindow.
    HWND makeParent(DWORD style = WS_OVERLAPPEDWINDOW, const char* cls = "RecorderParent") {
        return CreateWindowExA(0, cls, "parent", style, 10, 10, 300, 200, 0, 0, 0, nullptr);
    }
};

// Trace: the child gets NCCREATE, NCCALCSIZE and CREATE, then SIZE with 50 by 40 and MOVE with
// 5,6. The parent then gets PARENTNOTIFY with WM_CREATE in the low word and id 77 in the high
// word. Because of WS_VISIBLE, the child then gets SHOWWINDOW TRUE and the two position messages.
// GETMINMAXINFO is in the filter but not in the table.
TEST_F(WindowMessages, ChildCreationSendsMessagesInPlatformOrder) {
    HWND parent = makeParent();
    ASSERT_NE(parent, 0u);
    MessageRecorder rec;
    rec.only({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_PARENTNOTIFY, WM_SHOWWINDOW,
              WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_GETMINMAXINFO});
    HWND child = CreateWindowExA(0, "RecorderWindow", "child", WS_CHILD | WS_VISIBLE, 5, 6, 50, 40, parent,
                                 static_cast<HMENU>(77), 0, nullptr);
    ASSERT_NE(child, 0u);
    const ExpectedMessage expected[] = {
        {WM_NCCREATE, kSent, 0, 0, "child"},
        {WM_NCCALCSIZE, kSent | kWParam, FALSE, 0, "child"},
        {WM_CREATE, kSent, 0, 0, "child"},
        {WM_SIZE, kSent | kWParam | kLParam, SIZE_RESTORED, MAKELPARAM(50, 40), "child"},
        {WM_MOVE, kSent | kLParam, 0, MAKELPARAM(5, 6), "child"},
        {WM_PARENTNOTIFY, kSent | kParent | kWParam, MAKEWPARAM(WM_CREATE, 77), 0, "parent"},
        {WM_SHOWWINDOW, kSent | kWParam, TRUE, 0, "child"},
        {WM_WINDOWPOSCHANGING, kSent, 0, 0, "child"},
        {WM_WINDOWPOSCHANGED, kSent, 0, 0, "child"},
    };
    EXPECT_EQ(rec.check(expected, "visible child", {{parent, "parent"}, {child, "child"}}), "");
}

// A top-level window, unlike the child above, is expected to get WM_GETMINMAXINFO before
// WM_NCCREATE.
TEST_F(WindowMessages, TopLevelCreationAsksForSizeLimitsFirst) {
    MessageRecorder rec;
    rec.only({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE});
    HWND top = makeParent(WS_POPUP | WS_CAPTION, "RecorderWindow");
    ASSERT_NE(top, 0u);
    const ExpectedMessage expected[] = {
        {WM_GETMINMAXINFO}, {WM_NCCREATE}, {WM_NCCALCSIZE}, {WM_CREATE}, {WM_SIZE}, {WM_MOVE},
    };
    EXPECT_EQ(rec.check(expected, "popup"), "");
    // The client area lies inside the frame and caption.
    RECT client, window;
    GetClientRect(top, &client);
    GetWindowRect(top, &window);
    // Client width and height must be strictly less than the outer size, because the caption and
    // frame take space.
    EXPECT_LT(client.right, window.right - window.left);
    EXPECT_LT(client.bottom, window.bottom - window.top);
}

// Trace: WM_DESTROY goes parent, a, then a's child g, then b, so a whole subtree is reached before
// the next sibling. WM_NCDESTROY comes back bottom-up: g, a, b and last the parent.
TEST_F(WindowMessages, DestroyGoesDownForDestroyAndUpForNcDestroy) {
    HWND parent = makeParent();
    HWND a = CreateWindowExA(0, "RecorderWindow", "a", WS_CHILD, 0, 0, 10, 10, parent, static_cast<HMENU>(1), 0, nullptr);
    HWND b = CreateWindowExA(0, "RecorderWindow", "b", WS_CHILD, 0, 0, 10, 10, parent, static_cast<HMENU>(2), 0, nullptr);
    HWND g = CreateWindowExA(WS_EX_NOPARENTNOTIFY, "RecorderWindow", "g", WS_CHILD, 0, 0, 5, 5, a, static_cast<HMENU>(3), 0, nullptr);
    MessageRecorder rec;
    rec.only({WM_DESTROY, WM_NCDESTROY});
    EXPECT_TRUE(DestroyWindow(parent));
    const ExpectedMessage expected[] = {
        {WM_DESTROY, kSent | kParent, 0, 0, "parent"}, {WM_DESTROY, kSent, 0, 0, "a"},
        {WM_DESTROY, kSent, 0, 0, "g"},               {WM_DESTROY, kSent, 0, 0, "b"},
        {WM_NCDESTROY, kSent, 0, 0, "g"},             {WM_NCDESTROY, kSent, 0, 0, "a"},
        {WM_NCDESTROY, kSent, 0, 0, "b"},             {WM_NCDESTROY, kSent | kParent, 0, 0, "parent"},
    };
    EXPECT_EQ(rec.check(expected, "destroy tree", {{parent, "parent"}, {a, "a"}, {b, "b"}, {g, "g"}}), "");
    // After destruction, every handle of the tree is invalid.
    for (HWND h : {parent, a, b, g}) EXPECT_FALSE(IsWindow(h));
}

// A procedure that refuses creation in WM_NCCREATE or WM_CREATE.
LRESULT refusingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    // Refusing is not a recorder class, so the procedure logs its own messages; otherwise the
    // recorder would see nothing.
    if (auto* rec = MessageRecorder::current()) rec->record(h, m, w, l, false);
    // l is a CREATESTRUCTA only for the two creation messages. The && checks below read cs only
    // after m has matched one of them.
    const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(l);
    // FALSE from WM_NCCREATE stops creation before WM_NCCALCSIZE; -1 from WM_CREATE stops it
    // after.
    if (m == WM_NCCREATE && std::strcmp(cs->lpszName, "nc") == 0) return FALSE;
    if (m == WM_CREATE && std::strcmp(cs->lpszName, "create") == 0) return -1;
    return DefWindowProcA(h, m, w, l);
}

// A refusal in WM_NCCREATE is followed only by WM_NCDESTROY. A refusal in WM_CREATE also gets
// WM_DESTROY first. In both cases CreateWindowExA returns 0.
TEST_F(WindowMessages, RefusedCreationCleansUpAndReturnsNull) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = refusingProc;
    wc.lpszClassName = "Refusing";
    RegisterClassA(&wc);
    struct Case {
        const char* name;
        std::vector<UINT> sequence;
    };
    const Case cases[] = {
        {"nc", {WM_NCCREATE, WM_NCDESTROY}},
        {"create", {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
    };
    for (const auto& c : cases) {
        MessageRecorder rec;
        rec.only({WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY});
        EXPECT_EQ(CreateWindowExA(0, "Refusing", c.name, WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u) << c.name;
        std::vector<ExpectedMessage> expected;
        for (UINT m : c.sequence) expected.push_back({m});
        EXPECT_EQ(rec.check(expected, c.name), "");
    }
}

TEST_F(WindowMessages, TextWindowDataAndUnknownHandles) {
    HWND w = CreateWindowExA(0, "RecorderWindow", "caf\xE9", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
    char buf[8];
    // The 0x55 fill shows that GetWindowTextA wrote the terminator itself: for a buffer of 3, it
    // copies 2 of the 4 bytes of "caf\xE9" and then the terminator.
    std::memset(buf, 0x55, sizeof buf);
    EXPECT_EQ(GetWindowTextA(w, buf, 3), 2);  // cut to fit, always terminated
    EXPECT_STREQ(buf, "ca");
    EXPECT_EQ(GetWindowTextLengthA(w), 4);
    EXPECT_TRUE(SetWindowTextA(w, "new"));
    EXPECT_EQ(GetWindowTextA(w, buf, sizeof buf), 3);
    // Four bytes of window data: slot 0 holds 32-bit values; beyond it fails.
    EXPECT_EQ(SetWindowLongA(w, 0, 0x12345678), 0);
    EXPECT_EQ(GetWindowLongA(w, 0), 0x12345678);
    // Clearing the last error first proves that the nonzero error comes from GetWindowLongA.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(w, 4), 0);
    EXPECT_NE(GetLastError(), 0u);
    // GWL_USERDATA is a separate slot, outside the four bytes of window data.
    EXPECT_EQ(SetWindowLongA(w, GWL_USERDATA, 99), 0);
    EXPECT_EQ(GetWindowLongA(w, GWL_USERDATA), 99);
    // 0xDEAD0000 is not a window, so both calls fail.
    EXPECT_EQ(GetWindowTextA(0xDEAD0000u, buf, sizeof buf), 0);
    EXPECT_FALSE(DestroyWindow(0xDEAD0000u));
}

TEST_F(WindowMessages, ZOrderAndGeometryOfChildren) {
    HWND parent = makeParent(WS_POPUP);
    HWND a = CreateWindowExA(0, "RecorderWindow", "a", WS_CHILD, 1, 2, 10, 10, parent, 0, 0, nullptr);
    HWND b = CreateWindowExA(0, "RecorderWindow", "b", WS_CHILD | WS_BORDER, 20, 30, 10, 10, parent, 0, 0, nullptr);
    // New children go below their siblings: creation order is z-order.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    // HWND_TOP with SWP_NOMOVE and SWP_NOSIZE only restacks b; its position and size stay the
    // same.
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(parent, GW_CHILD), b);
    POINT p{0, 0};
    MapWindowPoints(b, parent, &p, 1);
    EXPECT_EQ(p.x, 21);  // inside b's one-pixel border
    EXPECT_EQ(p.y, 31);
    RECT r;
    GetClientRect(b, &r);
    // b is 10 wide minus one border pixel on each side, so its client area is 8 wide.
    EXPECT_EQ(r.right, 8);
    MoveWindow(b, 40, 50, 30, 20, TRUE);
    GetWindowRect(b, &r);
    RECT pr;
    GetWindowRect(parent, &pr);
    // The parent is WS_POPUP without a border, so its client origin is its window origin, and b's
    // offset is exactly the 40 passed to MoveWindow.
    EXPECT_EQ(r.left - pr.left, 40);
    EXPECT_EQ(r.bottom - r.top, 20);
}

TEST_F(WindowMessages, PostedMessagesComeBackInOrderAndFiltered) {
    HWND w = makeParent(WS_POPUP);
    PostMessageA(w, WM_USER + 1, 1, 0);
    PostMessageA(w, WM_USER + 2, 2, 0);
    PostMessageA(w, WM_USER + 3, 3, 0);
    MSG m;
    // The range picks only WM_USER + 2, leaving 1 and 3. PM_NOREMOVE then peeks at 1 without
    // taking it, so the next two removals yield 1 and then 3.
    ASSERT_TRUE(PeekMessageA(&m, w, WM_USER + 2, WM_USER + 2, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
    ASSERT_TRUE(PeekMessageA(&m, w, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessageA(&m, w, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageA(&m, w, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 3);
    PostQuitMessage(5);
    // GetMessageA returns FALSE for WM_QUIT and carries PostQuitMessage's code in wParam.
    ASSERT_FALSE(GetMessageA(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 5u);
    // Messages for a window that is gone are dropped with it.
    PostMessageA(w, WM_USER, 0, 0);
    DestroyWindow(w);
    EXPECT_FALSE(PeekMessageA(&m, 0, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(WindowMessages, ShowingPaintsFrameAndClientOnceAndRedrawCanBeSwitchedOff) {
    HWND w = makeParent(WS_POPUP | WS_BORDER, "RecorderWindow");
    MessageRecorder rec;
    rec.only({WM_PAINT, WM_NCPAINT, WM_ERASEBKGND});
    ShowWindow(w, SW_SHOW);
    UserDriver::pump();
    // The first show paints once: WM_PAINT, WM_NCPAINT and WM_ERASEBKGND, in that order.
    const ExpectedMessage shown[] = {{WM_PAINT}, {WM_NCPAINT}, {WM_ERASEBKGND}};
    EXPECT_EQ(rec.check(shown, "first show"), "");
    rec.clear();
    UserDriver::pump();
    EXPECT_TRUE(rec.messages().empty()) << "a painted window is not painted again";
    // With redraw off, an invalidation with erase produces no painting on the next pump.
    SendMessageA(w, WM_SETREDRAW, FALSE, 0);
    InvalidateRect(w, nullptr, TRUE);
    UserDriver::pump();
    EXPECT_TRUE(rec.messages().empty()) << "no painting while redraw is off";
    SendMessageA(w, WM_SETREDRAW, TRUE, 0);
    UpdateWindow(w);
    // After redraw is turned back on, UpdateWindow brings WM_PAINT and WM_ERASEBKGND but no
    // WM_NCPAINT.
    const ExpectedMessage again[] = {{WM_PAINT}, {WM_ERASEBKGND}};
    EXPECT_EQ(rec.check(again, "redraw on"), "");
}

TEST_F(WindowMessages, FocusMovesWithKillAndSetFocus) {
    HWND parent = makeParent(WS_POPUP | WS_VISIBLE);
    HWND a = CreateWindowExA(0, "RecorderWindow", "a", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 0, 0, nullptr);
    HWND b = CreateWindowExA(0, "RecorderWindow", "b", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 0, 0, nullptr);
    SetFocus(a);
    MessageRecorder rec;
    rec.only({WM_SETFOCUS, WM_KILLFOCUS});
    // SetFocus returns the previous focus. WM_KILLFOCUS carries the new window in wParam, and
    // WM_SETFOCUS carries the old one.
    EXPECT_EQ(SetFocus(b), a);
    const ExpectedMessage expected[] = {{WM_KILLFOCUS, kSent | kWParam, b, 0, "a"}, {WM_SETFOCUS, kSent | kWParam, a, 0, "b"}};
    EXPECT_EQ(rec.check(expected, "focus a to b", {{a, "a"}, {b, "b"}}), "");
    // Disabling the focused window takes the focus away.
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), 0u);
    EXPECT_FALSE(IsWindowEnabled(b));
}

}  // namespace

namespace {

int g_timerCalls = 0;
// Counts calls to timerProc, so the test can tell that DispatchMessageA ran it.
void timerProc(HWND, UINT, UINT_PTR, DWORD) { ++g_timerCalls; }

TEST_F(WindowMessages, TimersArriveThroughTheLoopUntilKilled) {
    HWND w = makeParent(WS_POPUP, "RecorderWindow");
    // With a window, SetTimer returns the id it was given; GetMessageA then waits until the 10 ms
    // timer fires.
    ASSERT_EQ(SetTimer(w, 7, 10, nullptr), 7u);
    MSG m{};
    ASSERT_TRUE(GetMessageA(&m, w, WM_TIMER, WM_TIMER));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_TRUE(KillTimer(w, 7));
    // A timer that was killed cannot be killed again.
    EXPECT_FALSE(KillTimer(w, 7));
    // A timer with a procedure calls it from DispatchMessage.
    g_timerCalls = 0;
    SetTimer(w, 8, 10, timerProc);
    ASSERT_TRUE(GetMessageA(&m, w, WM_TIMER, WM_TIMER));
    DispatchMessageA(&m);
    EXPECT_EQ(g_timerCalls, 1);
    // Destroying the window ends its timers.
    DestroyWindow(w);
    // Destroying the window has already removed timer 8, so KillTimer finds nothing.
    EXPECT_FALSE(KillTimer(w, 8));
}

}  // namespace
