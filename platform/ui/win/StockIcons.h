#pragma once
// The four message-box icons (hand, question, exclamation, asterisk) drawn
// in the 32 x 32 style of the era, for message boxes and Static icon controls.

#include <QImage>

#include "win/types.h"

namespace win {

// kind: one of MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONASTERISK;
// anything else gives the application icon.
QImage stockIconImage(UINT kind);

}  // namespace win
