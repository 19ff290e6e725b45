#pragma once
// Helpers shared by the files that implement the window functions.

#include <memory>

#include <QPoint>
#include <QRect>

#include "win/WindowManager.h"

namespace win {

// The window of a handle, or null (and ERROR_INVALID_WINDOW_HANDLE) for an unknown one.
std::shared_ptr<Window> windowOf(HWND h);

// Screen position of a window's top-left corner and of its client area.
QPoint windowScreenOrigin(const Window& w);
QPoint clientScreenOrigin(const Window& w);

// Places the surface widget where the window is, and sizes its pixels.
void syncSurface(Window& w);
// Restacks the Qt widgets of a parent's children to match the z-order.
void syncZOrder(const Window& parent);
// Marks the whole window (frame and client) as needing paint.
void invalidateAll(Window& w);
// Sends WM_NCPAINT and WM_PAINT to a window that needs them, now.
void paintNow(HWND h);
// Paints every visible window that needs it, parents first.
void paintAllPending();

inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;

}  // namespace win
