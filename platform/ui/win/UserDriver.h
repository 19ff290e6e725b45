#pragma once
// For tests: a scripted person in front of the screen. It answers message
// boxes from a script, clicks, types and presses keys through the same Qt
// events a real person's input produces, runs scripted steps whenever a
// message loop (a modal dialog's, say) has nothing to do, and grabs any
// window as an image. A modal dialog still open when the steps run out is
// cancelled and recorded, so a test never waits for a person who is not there.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <QImage>

#include "win/MessageBoxScript.h"
#include "win/User.h"

namespace win {

class UserDriver {
public:
    UserDriver();
    ~UserDriver();
    UserDriver(const UserDriver&) = delete;
    UserDriver& operator=(const UserDriver&) = delete;

    MessageBoxScript& boxes() { return boxes_; }

    // A step run when a message loop is next idle; steps run one at a time.
    UserDriver& then(std::function<void()> step);
    // Dialogs that were still open when the steps ran out, by caption.
    const std::vector<std::string>& cancelledDialogs() const { return cancelled_; }

    // Input. Each posts what the person's action produces; pump() (outside a
    // modal loop) lets the windows handle it.
    void click(HWND window);                      // left button down and up in the middle
    void clickAt(HWND window, int x, int y);      // client coordinates
    void press(UINT virtualKey, bool shift = false);  // a key down and up
    void type(const std::string& text);           // Windows-1252 characters

    // Handles everything waiting: posted messages (through the dialog manager
    // when the window belongs to a dialog) and painting.
    static void pump();
    // The window's pixels as a person sees them (children included).
    static QImage grab(HWND window);
    static bool savePng(HWND window, const std::string& path);

private:
    bool idle();
    MessageBoxScript boxes_;
    std::deque<std::function<void()>> steps_;
    std::vector<std::string> cancelled_;
    std::function<bool()> previousHook_;
};

}  // namespace win
