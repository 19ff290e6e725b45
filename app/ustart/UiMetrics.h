#pragma once
// Fonts of the windows. The windows were laid out for an 8-point sans serif
// at 96 dots per inch and a fixed-pitch system font; the stand-ins below have
// the same metrics on every machine, so places and sizes hold.

#include <QFont>

class QWidget;

namespace spindrel {

// The dialog font: 8 points at 96 dpi is 11 pixels.
QFont DialogFont();
// The fixed-pitch list and printer font, 11-pixel characters.
QFont FixedFont();
// Places a top-level window in the middle of its screen.
void CenterOnScreen(QWidget& window);

}  // namespace spindrel
