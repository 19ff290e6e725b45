#pragma once
// The frame and caption that the default window procedure gives a window,
// sized and drawn the way the era's shell drew them.

#include <QMargins>

#include "win/types.h"

namespace win {

// The width of the frame on each side, the caption included in the top.
QMargins nonClientMargins(DWORD style, DWORD exStyle);
// Draws the frame and caption of a window into its pixels.
void paintNonClient(HWND window);

// Adds the frame of a style to a client rectangle.
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

}  // namespace win
