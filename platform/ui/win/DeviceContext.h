#pragma once
// A device context: where drawing goes (a window's pixels or a memory
// bitmap), the selected objects and the drawing state.

#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QRegion>

#include "win/Gdi.h"
#include "win/HandleTable.h"

namespace win {

struct DcState {
    HFONT font = 0;
    HPEN pen = 0;
    HBRUSH brush = 0;
    HPALETTE palette = 0;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    UINT textAlign = 0;
    POINT position{0, 0};
    int stretchMode = BLACKONWHITE;
    QPoint viewportOrg;
    std::optional<QRegion> userClip;  // in device coordinates
};

class DeviceContext {
public:
    enum class Kind { WindowClient, WindowWhole, Memory };

    Kind kind = Kind::Memory;
    HWND window = 0;
    HBITMAP bitmap = 0;  // memory contexts: the selected bitmap
    QRegion paintClip;   // window contexts: the area that may be drawn, device coordinates
    DcState state;
    std::vector<DcState> saved;

    // The image drawn on, or null when there is none (a window that is gone).
    QImage* target() const;
    // Where device (0, 0) lies in the target image.
    QPoint deviceOrigin() const;
    // A painter set up with origin, viewport and clipping; drawing through it
    // lands in device coordinates.
    bool begin(QPainter& painter) const;
    // Tells the window that its pixels changed.
    void touched() const;

    static HandleTable<DeviceContext>& table();
    static std::shared_ptr<DeviceContext> get(HDC dc) { return dc == 0 ? nullptr : table().get(dc); }
    static HDC createForWindow(HWND window, bool wholeWindow, const QRegion& clip);
};

}  // namespace win
