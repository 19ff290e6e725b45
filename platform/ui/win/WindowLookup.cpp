/*
 * Finds the Qt widget of the top-level window above a handle, and disables that top-level window
 * for as long as a WindowDisabler lives. Both climb parent links from a child until they reach a
 * window without WS_CHILD.
 */
#include "win/WindowLookup.h"

#include "win/SurfaceWidget.h"
#include "win/User.h"
#include "win/WindowManager.h"

namespace win {

QWidget* widgetForWindow(HWND window) {
    auto& wm = WindowManager::instance();
    auto w = wm.find(window);
    while (w && w->isChild()) w = wm.find(w->parent);
    return w && w->surface ? w->surface.get() : nullptr;
}

WindowDisabler::WindowDisabler(HWND owner) : owner_(IsWindow(owner) ? owner : 0) {
    if (owner_ == 0) return;
    // The top-level window is what a modal box disables.
    auto& wm = WindowManager::instance();
    auto w = wm.find(owner_);
    while (w && w->isChild()) w = wm.find(w->parent);
    owner_ = w ? w->handle : 0;
    if (owner_ == 0) return;
    wasEnabled_ = IsWindowEnabled(owner_) != FALSE;
    if (wasEnabled_) EnableWindow(owner_, FALSE);
}

WindowDisabler::~WindowDisabler() {
    // Enables the window again only if it was enabled before and still exists.
    if (owner_ != 0 && wasEnabled_ && IsWindow(owner_)) EnableWindow(owner_, TRUE);
}

}  // namespace win
