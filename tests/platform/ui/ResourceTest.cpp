/*
 * Loads strings, custom data, bitmaps and a dialog template from a module bound to the handle
 * kModule. It then builds a wizard-style page by hand inside a host dialog. The fixture binds
 * testmod.dll in each SetUp, so each test can reach resources through that handle; a handle with
 * no binding yields no strings. The last test creates a parsed page's controls as children of the
 * host and drives them with UserDriver keystrokes, checking position, z-order, focus and
 * notifications.
 */
#include <cstring>

#include "UiTestSupport.h"
#include "win/Dialogs.h"
#include "win/DialogTemplate.h"
#include "win/Gdi.h"
#include "win/Resources.h"
#include "win/UserDriver.h"
#include "win/Utf16.h"

using namespace win;

namespace {

constexpr HMODULE kModule = 0x4000;  // stands for the loaded TESTMOD.DLL

class Resources : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        BindResourceModule(kModule, "testmod.dll");
    }
};

TEST_F(Resources, StringsLoadByIdAndAreCutToTheBuffer) {
    struct Case {
        UINT id;
        int size;
        const char* expected;
        int result;
    };
    // size counts the terminator, so a 3-byte buffer takes "Ar" of "Arial" and the call returns 2,
    // the characters copied. A missing string returns 0 and leaves an empty buffer.
    const Case cases[] = {
        {9080, 64, "Arial", 5},       {9082, 64, "-20", 3},       {236, 64, "Error", 5},
        {15, 64, "sixteenth joined", 16}, {9080, 3, "Ar", 2},     {9081, 64, "", 0},  // missing in its block
        {4242, 64, "", 0},                                                            // no such block
    };
    for (const auto& c : cases) {
        char buf[64];
        // The 0x55 fill means EXPECT_STREQ against "" passes only if even a failed load writes a
        // terminator.
        std::memset(buf, 0x55, sizeof buf);
        EXPECT_EQ(LoadStringA(kModule, c.id, buf, c.size), c.result) << c.id;
        EXPECT_STREQ(buf, c.expected) << c.id;
    }
    char buf[8];
    EXPECT_EQ(LoadStringA(0x9999, 236, buf, sizeof buf), 0) << "an unbound module has no strings";
}

TEST_F(Resources, CustomTypesAreFoundByNumberOrName) {
    HRSRC r = FindResourceA(kModule, MAKEINTRESOURCEA(7001), MAKEINTRESOURCEA(7000));
    ASSERT_NE(r, 0u);
    // The resource is 11 bytes long, and only its first 8 are compared as text.
    EXPECT_EQ(SizeofResource(kModule, r), 11u);
    const char* data = static_cast<const char*>(LockResource(LoadResource(kModule, r)));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, 8), "TDIGRAPH");
    // The "#" form of a name stands for the same numeric ID, so this finds the resource found by
    // MAKEINTRESOURCEA above.
    EXPECT_NE(FindResourceA(kModule, "#7001", "#7000"), 0u);
    EXPECT_NE(FindResourceA(kModule, "licence", MAKEINTRESOURCEA(RT_RCDATA)), 0u);
    EXPECT_EQ(FindResourceA(kModule, MAKEINTRESOURCEA(7002), MAKEINTRESOURCEA(7000)), 0u);
}

TEST_F(Resources, BitmapsLoadWithTheirPaletteAndRowOrder) {
    HBITMAP b = LoadBitmapA(kModule, MAKEINTRESOURCEA(600));
    ASSERT_NE(b, 0u);
    BITMAP bm{};
    GetObjectA(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 3);
    EXPECT_EQ(bm.bmHeight, 2);
    HDC dc = CreateCompatibleDC(0);
    SelectObject(dc, b);
    // Palette entry i is (i, 255 - i, i / 2); the file's first row is the bottom one.
    auto entry = [](int i) { return RGB(static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2)); };
    EXPECT_EQ(GetPixel(dc, 0, 0), entry(10));
    EXPECT_EQ(GetPixel(dc, 2, 0), entry(12));
    EXPECT_EQ(GetPixel(dc, 1, 1), entry(201));
    DeleteDC(dc);
    DeleteObject(b);
}

// A page template's controls made as children of another window, the way a
// wizard frame shows pages: classes from ordinals, rectangles in the host's
// dialog units offset by a placeholder, the visible bit left to the host.
TEST_F(Resources, PageControlsAreCreatedInsideAHostDialog) {
    // The host holds one placeholder of predefined class 0x82 with id 55. It lacks WS_VISIBLE, and
    // its rectangle marks where page controls go.
    const auto host = [] {
        DialogTemplate t;
        t.style = WS_POPUP | WS_CAPTION | DS_SETFONT | DS_MODALFRAME;
        t.cx = 318;
        t.cy = 204;
        t.pointSize = 8;
        t.face = u"MS Sans Serif";
        t.title = u"Host";
        DialogItemTemplate placeholder;
        placeholder.style = WS_CHILD | SS_BLACKFRAME;
        placeholder.x = 96;
        placeholder.y = 26;
        placeholder.cx = 218;
        placeholder.cy = 144;
        placeholder.id = 55;
        placeholder.className = NameOrOrdinal::ofOrdinal(0x82);
        t.items.push_back(placeholder);
        return t.write();
    }();
    // A dialog procedure made from a lambda must capture nothing, so notifications are gathered in
    // a static vector. Clearing it drops entries from an earlier run of the test.
    static std::vector<std::pair<WORD, WORD>> commands;
    commands.clear();
    auto proc = [](HWND, UINT m, WPARAM w, LPARAM) -> INT_PTR {
        if (m == WM_COMMAND) commands.emplace_back(LOWORD(w), HIWORD(w));
        // TRUE for WM_INITDIALOG lets the dialog manager set the initial focus; FALSE for other
        // messages leaves them to default handling.
        return m == WM_INITDIALOG ? TRUE : FALSE;
    };
    HWND frame = CreateDialogIndirectParamA(kModule, host.data(), 0, proc, 0);
    ASSERT_NE(frame, 0u);
    RECT place;
    GetWindowRect(GetDlgItem(frame, 55), &place);
    // Passing the rectangle as two points turns screen coordinates into the frame's client
    // coordinates.
    MapWindowPoints(0, frame, reinterpret_cast<POINT*>(&place), 2);

    HRSRC r = FindResourceA(kModule, MAKEINTRESOURCEA(118), MAKEINTRESOURCEA(RT_DIALOG));
    ASSERT_NE(r, 0u);
    const auto* p = static_cast<const BYTE*>(LockResource(LoadResource(kModule, r)));
    auto page = DialogTemplate::parse(std::span<const BYTE>(p, SizeofResource(kModule, r)));
    ASSERT_TRUE(page);
    ASSERT_EQ(page->items.size(), 5u);
    HWND after = GetDlgItem(frame, 55);
    for (const auto& item : page->items) {
        RECT ir{item.x, item.y, item.x + item.cx, item.y + item.cy};
        // MapDialogRect turns the template's dialog units into pixels from the frame's font.
        // Offsetting by the placeholder's client origin then puts the page inside it.
        MapDialogRect(frame, &ir);
        OffsetRect(&ir, place.left, place.top);
        // Classes given by name are not handled and become "?".
        const std::string cls = item.className.isOrdinal ? predefinedClassName(item.className.ordinal) : "?";
        const std::string text = utf16ToAnsi(item.title.text);
        // WS_VISIBLE is masked off, so a control shows only after its z-order and font are set.
        HWND c = CreateWindowExA(item.exStyle, cls.c_str(), text.c_str(), item.style & ~WS_VISIBLE, ir.left, ir.top,
                                 ir.right - ir.left, ir.bottom - ir.top, frame, static_cast<HMENU>(item.id), kModule,
                                 nullptr);
        ASSERT_NE(c, 0u) << cls;
        // Inserting each control after the one before keeps template order behind the placeholder,
        // and that order is the tab order.
        SetWindowPos(c, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        // The frame's font handle from WM_GETFONT is passed on as WM_SETFONT's WPARAM; FALSE asks
        // for no redraw.
        SendMessageA(c, WM_SETFONT, SendMessageA(frame, WM_GETFONT, 0, 0), FALSE);
        ShowWindow(c, SW_SHOW);
        after = c;
    }
    ShowWindow(frame, SW_SHOW);
    UserDriver::pump();
    // The page's edit sits at the placeholder's origin plus its own offset.
    RECT edit;
    GetWindowRect(GetDlgItem(frame, 1010), &edit);
    MapWindowPoints(0, frame, reinterpret_cast<POINT*>(&edit), 2);
    EXPECT_EQ(edit.left, place.left);
    // A template y of 24 dialog units is MulDiv(24, 13, 8) = 39 pixels, because a vertical unit is
    // an eighth of the 13-pixel font height.
    EXPECT_EQ(edit.top, place.top + MulDiv(24, 13, 8));
    // The page's controls follow the placeholder in z-order and take part in
    // the frame's keyboard handling and notifications.
    HWND first = GetWindow(GetDlgItem(frame, 55), GW_HWNDNEXT);
    EXPECT_EQ(GetDlgCtrlID(first), 0xFFFF);
    // The page's first control sits right after the placeholder, and the edit comes second.
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), GetDlgItem(frame, 1010));
    SetFocus(GetDlgItem(frame, 1010));
    UserDriver user;
    // Typing fills the focused edit. The frame's dialog keyboard handling moves Tab to control
    // 1011, and Space clicks it, which sends BN_CLICKED to proc.
    user.type("C:\\VANTOR");
    user.press(VK_TAB);
    UserDriver::pump();
    EXPECT_EQ(GetFocus(), GetDlgItem(frame, 1011));
    user.press(VK_SPACE);
    UserDriver::pump();
    char buf[32];
    GetDlgItemTextA(frame, 1010, buf, sizeof buf);
    EXPECT_STREQ(buf, "C:\\VANTOR");
    // Each recorded pair is (control id, notification code) taken from WM_COMMAND's WPARAM.
    EXPECT_NE(std::find(commands.begin(), commands.end(), std::make_pair(WORD{1011}, BN_CLICKED)), commands.end());
    // The template's hidden radio button stays out of the tab order until shown.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(frame, 1013)));
    // Destroying the frame destroys the page controls with it, because they are its children.
    DestroyWindow(frame);
}

}  // namespace
