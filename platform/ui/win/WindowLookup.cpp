#include "win/WindowLookup.h"

namespace win {

QWidget* widgetForWindow(HWND) { return nullptr; }

WindowDisabler::WindowDisabler(HWND owner) : owner_(owner) {}

WindowDisabler::~WindowDisabler() = default;

}  // namespace win
