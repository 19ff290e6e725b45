// System metrics and colours of the classic look, cursors, icons and the
// rectangle helpers.
#include <map>

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include "win/DeviceContext.h"
#include "win/GdiObjects.h"
#include "win/IconTable.h"
#include "win/MessageBox.h"
#include "win/StockIcons.h"
#include "win/User.h"
#include "win/WindowManager.h"

namespace win {

// Apart from the screen size, metrics are fixed values of the classic look; unknown indexes give
// 0.
int GetSystemMetrics(int index) {
    WindowManager::instance();
    QSize screen(1024, 768);
    // Without a primary screen the size stays 1024 x 768.
    if (QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry().size();
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN: return screen.width();
    case SM_CYSCREEN: return screen.height();
    // The screen height less one caption (19) and 28 more pixels, so 768 gives 721.
    case SM_CYFULLSCREEN: return screen.height() - 19 - 28;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}

// A fixed table of the classic colours; an index not in it gives 0, which is black.
DWORD GetSysColor(int index) {
    static const std::map<int, COLORREF> colours = {
        {COLOR_SCROLLBAR, RGB(192, 192, 192)},      {COLOR_BACKGROUND, RGB(0, 128, 128)},
        {COLOR_ACTIVECAPTION, RGB(0, 0, 128)},      {COLOR_INACTIVECAPTION, RGB(128, 128, 128)},
        {COLOR_MENU, RGB(192, 192, 192)},           {COLOR_WINDOW, RGB(255, 255, 255)},
        {COLOR_WINDOWFRAME, RGB(0, 0, 0)},          {COLOR_MENUTEXT, RGB(0, 0, 0)},
        {COLOR_WINDOWTEXT, RGB(0, 0, 0)},           {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
        {COLOR_ACTIVEBORDER, RGB(192, 192, 192)},   {COLOR_INACTIVEBORDER, RGB(192, 192, 192)},
        {COLOR_APPWORKSPACE, RGB(128, 128, 128)},   {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
        {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},  {COLOR_BTNFACE, RGB(192, 192, 192)},
        {COLOR_BTNSHADOW, RGB(128, 128, 128)},      {COLOR_GRAYTEXT, RGB(128, 128, 128)},
        {COLOR_BTNTEXT, RGB(0, 0, 0)},              {COLOR_INACTIVECAPTIONTEXT, RGB(192, 192, 192)},
        {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},   {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
        {COLOR_3DLIGHT, RGB(223, 223, 223)},        {COLOR_INFOTEXT, RGB(0, 0, 0)},
        {COLOR_INFOBK, RGB(255, 255, 225)}};
    auto it = colours.find(index);
    return it == colours.end() ? 0 : it->second;
}

HBRUSH GetSysColorBrush(int index) {
    static std::map<int, HBRUSH> brushes;
    // Each index gets one brush, made on the first request and handed out again after. An index
    // missing from the colour table gets a black brush, which is cached too.
    auto& b = brushes[index];
    if (b == 0) {
        auto obj = std::make_shared<BrushObject>(LOGBRUSH{BS_SOLID, GetSysColor(index), 0});
        obj->stock = true;
        b = GdiTable::objects().add(std::move(obj));
    }
    return b;
}

namespace {
// Cursor handles are the cursor ids themselves, which never collide with
// window or GDI handles.
Qt::CursorShape shapeOf(HCURSOR c) {
    // Only these ids get their own shape; the arrow and any unknown handle show the arrow.
    switch (c) {
    case IDC_WAIT: return Qt::WaitCursor;
    case IDC_IBEAM: return Qt::IBeamCursor;
    case IDC_APPSTARTING: return Qt::BusyCursor;
    default: return Qt::ArrowCursor;
    }
}
}  // namespace

HCURSOR LoadCursorA(HINSTANCE, LPCSTR name) {
    // Only integer ids name cursors here; a cursor given by name gives 0.
    if (!IS_INTRESOURCE(name)) return 0;
    const auto id = static_cast<HCURSOR>(reinterpret_cast<std::uintptr_t>(name));
    switch (id) {
    case IDC_ARROW:
    case IDC_IBEAM:
    case IDC_WAIT:
    case IDC_APPSTARTING: return id;
    // Unknown cursor ids fall back to the arrow instead of failing.
    default: return IDC_ARROW;
    }
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& wm = WindowManager::instance();
    HCURSOR old = wm.cursor;
    // Setting the cursor that is already set changes nothing and leaves the override alone.
    if (old == cursor) return old;
    wm.cursor = cursor;
    // This function keeps at most one override of its own: the old one is removed before the new
    // one goes on. The arrow and 0 leave no override, so Qt's own cursor shows.
    if (QGuiApplication::overrideCursor() != nullptr) QGuiApplication::restoreOverrideCursor();
    if (cursor != 0 && cursor != IDC_ARROW) QGuiApplication::setOverrideCursor(QCursor(shapeOf(cursor)));
    return old;
}

HCURSOR GetCursor() { return WindowManager::instance().cursor; }

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        const auto id = reinterpret_cast<std::uintptr_t>(name);
        UINT kind = 0;
        switch (id) {
        case IDI_HAND: kind = MB_ICONHAND; break;
        case IDI_QUESTION: kind = MB_ICONQUESTION; break;
        case IDI_EXCLAMATION: kind = MB_ICONEXCLAMATION; break;
        case IDI_ASTERISK: kind = MB_ICONASTERISK; break;
        case IDI_APPLICATION: kind = 0; break;
        // Any other integer id is looked up among the program's icon resources.
        default: return IconTable::loadResource(instance, name);
        }
        // The five stock ids give the built-in images when instance is 0 or the id is at least
        // IDI_APPLICATION; otherwise they are looked up as the program's resources.
        // IDI_APPLICATION maps to kind 0, which stockIconImage draws as the application icon.
        if (instance == 0 || id >= IDI_APPLICATION) return IconTable::stock(kind);
    }
    return IconTable::loadResource(instance, name);
}

BOOL DrawIcon(HDC h, int x, int y, HICON icon) {
    auto dc = DeviceContext::get(h);
    const QImage* img = IconTable::image(icon);
    if (!dc || img == nullptr) return FALSE;
    QPainter p;
    if (!dc->begin(p)) return FALSE;
    // The image is drawn unscaled with its top left at (x, y).
    p.drawImage(QPoint(x, y), *img);
    p.end();
    dc->touched();
    return TRUE;
}

// Icons are not freed here; DestroyIcon and MessageBeep only report success.
BOOL DestroyIcon(HICON) { return TRUE; }

BOOL MessageBeep(UINT) { return TRUE; }

BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (r == nullptr) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(RECT* to, const RECT* from) {
    if (to == nullptr || from == nullptr) return FALSE;
    *to = *from;
    return TRUE;
}

BOOL InflateRect(RECT* r, int dx, int dy) {
    if (r == nullptr) return FALSE;
    // Each side grows by dx or dy: {10,10,20,20} inflated by 2 and 3 becomes {8,7,22,23}, and
    // negative values shrink it.
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(RECT* r, int dx, int dy) {
    if (r == nullptr) return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

// A null rectangle counts as empty, as does one with zero or negative width or height.
BOOL IsRectEmpty(const RECT* r) { return r == nullptr || r->right <= r->left || r->bottom <= r->top ? TRUE : FALSE; }

BOOL PtInRect(const RECT* r, POINT p) {
    // Right and bottom lie outside: {0,0,10,10} holds (9,9) but not (10,10).
    return r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom ? TRUE : FALSE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
    // {0,0,10,10} and {5,5,20,20} give {5,5,10,10}. Rectangles that do not overlap give an empty
    // result, stored as all zeros, and FALSE.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(out);
        return FALSE;
    }
    *out = r;
    return TRUE;
}

BOOL UnionRect(RECT* out, const RECT* a, const RECT* b) {
    if (out == nullptr || a == nullptr || b == nullptr) return FALSE;
    // An empty rectangle adds nothing: when a is empty the result is b, and the answer is FALSE
    // only when both are empty.
    if (IsRectEmpty(a)) { *out = *b; return !IsRectEmpty(b); }
    if (IsRectEmpty(b)) { *out = *a; return TRUE; }
    *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    // A null on either side counts as unequal.
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top && a->right == b->right &&
                   a->bottom == b->bottom
               ? TRUE
               : FALSE;
}

}  // namespace win
