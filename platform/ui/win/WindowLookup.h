#pragma once
// Links between the window layer and the Qt widgets that show its windows,
// for services (message boxes, common dialogs) that need a Qt parent.

#include "win/types.h"

class QWidget;

namespace win {

// The top-level widget showing a window, or null for 0 and unknown windows.
QWidget* widgetForWindow(HWND window);

// Disables the owner window (and so its input) for the life of a modal box,
// as Windows does, and enables it again afterwards if it was enabled before.
class WindowDisabler {
public:
    explicit WindowDisabler(HWND owner);
    ~WindowDisabler();
    WindowDisabler(const WindowDisabler&) = delete;
    WindowDisabler& operator=(const WindowDisabler&) = delete;

private:
    HWND owner_ = 0;
    bool wasEnabled_ = false;
};

}  // namespace win
