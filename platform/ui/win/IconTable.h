#pragma once
// Icons: the stock message-box icons and icons loaded from resources.

#include <QImage>

#include "win/types.h"

namespace win {

class IconTable {
public:
    // kind: an MB_ICON* value, or 0 for the application icon.
    static HICON stock(UINT kind);
    // Loads an icon group resource and keeps its 32 x 32 image (or its first).
    static HICON loadResource(HMODULE module, LPCSTR name);
    static const QImage* image(HICON icon);
};

}  // namespace win
