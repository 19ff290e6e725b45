#pragma once
// The state of one window. The window manager owns every Window; the public
// functions reach them through their handles.

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QRect>
#include <QRegion>

#include "win/User.h"

namespace win {

class SurfaceWidget;

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    // The window's own scroll bar values (SB_HORZ, SB_VERT): minimum, maximum, position.
    int scrollMin[2] = {0, 0};
    int scrollMax[2] = {0, 0};
    int scrollPos[2] = {0, 0};
    HBRUSH background = 0;
    ATOM atom = 0;
    bool system = false;
};

// Per-window data of the built-in controls and the dialog manager; each kind
// derives its own.
class WindowExtension {
public:
    virtual ~WindowExtension() = default;
};

struct Window {
    HWND handle = 0;
    std::shared_ptr<const WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = 0;  // child windows: the parent; others: 0
    HWND owner = 0;   // popups and overlapped windows: the owner
    std::vector<HWND> children;  // z-order, topmost first
    HINSTANCE instance = 0;
    UINT_PTR id = 0;  // child id or menu handle
    QRect rect;        // window rectangle in the parent's client coordinates (screen for top-levels)
    QRect client;      // client rectangle in window coordinates
    std::string text;  // Windows-1252
    std::vector<BYTE> extra;
    LONG_PTR userData = 0;
    HFONT font = 0;
    HCURSOR cursor = 0;
    // The window's own scroll bar values (SB_HORZ, SB_VERT): minimum, maximum, position.
    int scrollMin[2] = {0, 0};
    int scrollMax[2] = {0, 0};
    int scrollPos[2] = {0, 0};
    bool redraw = true;
    bool destroying = false;
    bool created = false;
    // Painting state: the part of the client area that needs WM_PAINT (client
    // coordinates), whether WM_ERASEBKGND and WM_NCPAINT are owed.
    QRegion update;
    bool erase = false;
    bool frame = false;
    bool internalPaint = false;
    QImage backing;  // the window's pixels, window coordinates
    std::unique_ptr<SurfaceWidget> surface;
    std::unique_ptr<WindowExtension> dialog;   // dialog manager state
    std::unique_ptr<WindowExtension> control;  // built-in control state

    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool isChild() const { return (style & WS_CHILD) != 0; }
};

}  // namespace win
