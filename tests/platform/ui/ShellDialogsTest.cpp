/*
 * Tests the common file dialog, the folder chooser and the help viewer against a fresh machine
 * that the fixture opens from its temporary folder. TESTMOD.DLL is bound as a resource module so
 * that dialog templates can be found. Each dialog runs modally inside the call under test, while a
 * UserDriver runs queued steps that inspect the active dialog and press keys as a user would. File
 * dialog failures are read back through CommDlgExtendedError. A folder picked in the file dialog
 * comes back through a hook that writes a global string. Help output is checked as the message
 * boxes the driver captured.
 */
#include <cstring>

#include "UiTestSupport.h"
#include "win/CommonDialogs.h"
#include "win/Dialogs.h"
#include "win/FileApi.h"
#include "win/FileOps.h"
#include "win/Machine.h"
#include "win/MessageBox.h"
#include "win/PathApi.h"
#include "win/Resources.h"
#include "win/Shell.h"
#include "win/UserDriver.h"

using namespace win;

namespace {

// Module handle under which SetUp binds TESTMOD.DLL; the tests pass it as hInstance so that
// templates such as 561 are looked up in that module.
constexpr HMODULE kModule = 0x4000;

class ShellDialogs : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        std::string error;
        ASSERT_TRUE(Machine::open(machine_ / "machine", &error)) << error;
        BindResourceModule(kModule, "TESTMOD.DLL");
        // Gives the folder lists the entries the keyboard steps count on; Program Files is created
        // before Vantor inside it.
        for (const char* d : {"C:\\Program Files", "C:\\Program Files\\Vantor", "C:\\Games"})
            CreateDirectoryA(d, nullptr);
    }
    void TearDown() override {
        UiTest::TearDown();
        Machine::closeCurrent();
    }
    // Writes through the machine's file calls, so path is a machine path such as C:\WINDOWS.
    // ASSERT_NE inside this void helper only returns from the helper, not from the test.
    static void writeFile(const char* path, const std::string& text) {
        HANDLE f = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0);
        ASSERT_NE(f, INVALID_HANDLE_VALUE);
        DWORD done = 0;
        WriteFile(f, text.data(), static_cast<DWORD>(text.size()), &done, nullptr);
        CloseHandle(f);
    }
};

// A hook that handles nothing; it lets the template case get past the hook check and fail on the
// missing template instead of with CDERR_NOHOOK.
UINT_PTR noHook(HWND, UINT, WPARAM, LPARAM) { return 0; }

TEST_F(ShellDialogs, FileDialogRefusesBadRequestsWithTheirExtendedErrors) {
    struct Case {
        const char* name;
        DWORD size;
        DWORD flags;
        LPOFNHOOKPROC hook;
        LPCSTR templateName;
        DWORD error;
    };
    // Each case breaks one rule: a size four bytes short, a hook flag with no hook, and a template
    // id that TESTMOD.DLL does not hold.
    const Case cases[] = {
        {"struct size", sizeof(OPENFILENAMEA) - 4, 0, nullptr, nullptr, CDERR_STRUCTSIZE},
        {"hook flag without hook", sizeof(OPENFILENAMEA), OFN_ENABLEHOOK, nullptr, nullptr, CDERR_NOHOOK},
        {"missing template", sizeof(OPENFILENAMEA), OFN_ENABLETEMPLATE | OFN_ENABLEHOOK, noHook, MAKEINTRESOURCEA(999),
         CDERR_FINDRESFAILURE},
    };
    for (const auto& c : cases) {
        char file[265] = "";
        OPENFILENAMEA ofn{};
        ofn.lStructSize = c.size;
        ofn.hInstance = kModule;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.Flags = c.flags;
        ofn.lpfnHook = c.hook;
        ofn.lpTemplateName = c.templateName;
        // Every refusal must return FALSE and leave its own extended error.
        EXPECT_FALSE(GetOpenFileNameA(&ofn)) << c.name;
        EXPECT_EQ(CommDlgExtendedError(), c.error) << c.name;
    }
}

// The hook of a folder chooser built on the file dialog: OK in the folder
// list opens the folder (the dialog's own handling), any other OK takes the
// dialog's current folder and closes it.
std::string g_chosen;
UINT_PTR folderHook(HWND h, UINT m, WPARAM w, LPARAM) {
    // Returning 1 marks the command as handled. EndDialog with FALSE makes GetOpenFileNameA return
    // FALSE, so a pick made here looks like a close with no extended error.
    if (m == WM_COMMAND && LOWORD(w) == IDOK && GetFocus() != GetDlgItem(h, kFolderList)) {
        char folder[MAX_PATH];
        GetDlgItemTextA(h, kCurrentFolder, folder, sizeof folder);
        g_chosen = folder;
        EndDialog(h, FALSE);
        return 1;
    }
    return 0;
}

// Trace: the dialog opens on C:\. Two Down presses in the folder list reach PROGRAM FILES, and
// Return opens it. Tab then moves focus off the list, so the next Return reaches the hook, which
// records the label "C:\PROGRAM FILES".
TEST_F(ShellDialogs, FileDialogWithTemplateAndHookWalksFoldersByKeyboard) {
    g_chosen.clear();
    char file[265] = "setup.log";
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hInstance = kModule;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = "C:\\";
    ofn.lpstrTitle = "Choose a Folder for Installation";
    ofn.Flags = OFN_ENABLETEMPLATE | OFN_ENABLEHOOK | OFN_NOVALIDATE;
    ofn.lpfnHook = folderHook;
    ofn.lpTemplateName = MAKEINTRESOURCEA(561);
    UserDriver user;
    std::string title, firstFolder;
    // The first step runs once the dialog is the active window, so GetActiveWindow is the dialog
    // itself.
    user.then([&] {
            HWND d = GetActiveWindow();
            char text[128];
            GetWindowTextA(d, text, sizeof text);
            title = text;
            GetDlgItemTextA(d, kCurrentFolder, text, sizeof text);
            firstFolder = text;
            // In the folder list of C:\ the entries are "c:\", then GAMES,
            // PROGRAM FILES, WINDOWS... in order; two steps down is Program Files.
            SetFocus(GetDlgItem(d, kFolderList));
            user.press(VK_DOWN);
            user.press(VK_DOWN);
            user.press(VK_RETURN);
        })
        .then([&] {
            user.press(VK_TAB);
            user.press(VK_RETURN);
        });
    // FALSE together with a zero extended error means the hook closed the dialog, not a failure.
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(title, "Choose a Folder for Installation");
    EXPECT_EQ(firstFolder, "C:\\");
    EXPECT_EQ(g_chosen, "C:\\PROGRAM FILES");
    EXPECT_TRUE(user.cancelledDialogs().empty());
}

TEST_F(ShellDialogs, FolderChooserReturnsAnItemListOrNothing) {
    char name[MAX_PATH] = "";
    BROWSEINFOA info{};
    info.pszDisplayName = name;
    info.lpszTitle = "Choose a Folder for Installation";
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    UserDriver user;
    // Trace: one Down and then Return pick Vantor, which the path and the display name below
    // confirm.
    user.then([&] {
        SetCurrentDirectoryA("C:\\Program Files");
        // From C:\PROGRAM FILES the list is c:\, Program Files, Vantor.
        user.press(VK_DOWN);
        user.press(VK_RETURN);
    });
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\Program Files"));
    LPITEMIDLIST list = SHBrowseForFolderA(&info);
    ASSERT_NE(list, nullptr);
    char path[MAX_PATH];
    // The path keeps the folders' mixed case, while pszDisplayName receives only the last name.
    ASSERT_TRUE(SHGetPathFromIDListA(list, path));
    EXPECT_STREQ(path, "C:\\Program Files\\Vantor");
    EXPECT_STREQ(name, "Vantor");
    IMalloc* malloc = nullptr;
    // The item list belongs to the shell allocator and is freed through it.
    ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
    malloc->Free(list);
    // Nobody answers the second time: the chooser is cancelled.
    EXPECT_EQ(SHBrowseForFolderA(&info), nullptr);
    EXPECT_EQ(user.cancelledDialogs().size(), 1u);
}

TEST_F(ShellDialogs, HelpShowsTheTopicOrSaysWhatIsMissing) {
    // The help file holds bracketed context ids, each followed by its topic text on the next line.
    writeFile("C:\\WINDOWS\\zi32.hlp", "[11045]\r\nThe multimedia benchmark measures video.\r\n[11070]\r\nInformation button.\r\n");
    UserDriver user;
    EXPECT_TRUE(WinHelpA(0, "zi32.hlp", HELP_CONTEXT, 11045));
    EXPECT_TRUE(WinHelpA(0, "zi32.hlp", HELP_CONTEXT, 11070));
    // An unknown topic and a missing file both fail, but each still shows a box that says why.
    EXPECT_FALSE(WinHelpA(0, "zi32.hlp", HELP_CONTEXT, 1));
    EXPECT_FALSE(WinHelpA(0, "missing.hlp", HELP_CONTEXT, 1));
    EXPECT_TRUE(WinHelpA(0, "zi32.hlp", HELP_QUIT, 0));
    const auto& shown = user.boxes().shown();
    // Four boxes: two topics, "no topic 1" and the missing file; HELP_QUIT shows none.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].text, "The multimedia benchmark measures video.");
    EXPECT_EQ(shown[0].caption, "zi32.hlp");
    EXPECT_EQ(shown[1].text, "Information button.");
    EXPECT_NE(shown[2].text.find("no topic 1"), std::string::npos);
    EXPECT_NE(shown[3].text.find("\"missing.hlp\" is not on this computer"), std::string::npos);
}

}  // namespace
