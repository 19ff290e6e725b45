#pragma once
// The built-in controls and the functions that reach their values.

#include "win/User.h"

namespace win {

// Registers the common control classes (the progress bar); they are always
// registered here, so this only exists for the programs that call it.
void InitCommonControls();

int SetScrollPos(HWND window, int bar, int pos, BOOL redraw);
int GetScrollPos(HWND window, int bar);
BOOL SetScrollRange(HWND window, int bar, int min, int max, BOOL redraw);
BOOL GetScrollRange(HWND window, int bar, int* min, int* max);

}  // namespace win
