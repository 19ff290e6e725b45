// Creating, destroying and relating windows; classes.
#include <algorithm>
#include <cstring>

#include <QApplication>
#include <QScreen>

#include "win/Codepage.h"
#include "win/DialogState.h"
#include "win/PointerTable.h"
#include "win/SurfaceWidget.h"
#include "win/WindowInternals.h"
#include "win/errors.h"

namespace win {

// Looks the handle up in the window manager and sets ERROR_INVALID_WINDOW_HANDLE when it is
// unknown, so API entry points report a bad handle. Internal helpers call find directly and leave
// the last error alone.
std::shared_ptr<Window> windowOf(HWND h) {
    auto w = WindowManager::instance().find(h);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// A child's rect is relative to its parent's client area, so the origin is found by climbing the
// parent chain. Example: parent client origin (13,45) on screen and child rect at (5,5) gives
// (18,50). A child whose parent has gone falls back to its own rect corner.
QPoint windowScreenOrigin(const Window& w) {
    if (!w.isChild()) return w.rect.topLeft();
    auto parent = WindowManager::instance().find(w.parent);
    return parent ? clientScreenOrigin(*parent) + w.rect.topLeft() : w.rect.topLeft();
}

// Adds the client offset inside the window, such as the caption height, to the window's screen
// origin.
QPoint clientScreenOrigin(const Window& w) { return windowScreenOrigin(w) + w.client.topLeft(); }

// Places the Qt widget at the window rect, shifted by the parent's client offset for children,
// because the widget's Qt parent is the parent's whole surface rather than its client area.
void syncSurface(Window& w) {
    if (!w.surface) return;
    QPoint at = w.rect.topLeft();
    if (w.isChild()) {
        if (auto parent = WindowManager::instance().find(w.parent)) at += parent->client.topLeft();
    }
    w.surface->setGeometry(QRect(at, w.rect.size()));
    // A 0x0 window still gets a 1x1 backing image, so painting code always has a valid image.
    const QSize size(std::max(w.rect.width(), 1), std::max(w.rect.height(), 1));
    // The image is only replaced when the size changes, so a move keeps its drawn contents; a new
    // image starts fully transparent.
    if (w.backing.size() != size) {
        QImage img(size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        w.backing = std::move(img);
    }
}

void syncZOrder(const Window& parent) {
    // Qt draws later siblings on top, so raise from the bottom of the z-order up.
    auto& wm = WindowManager::instance();
    // The front of a children list is the top of the z-order. Walking from the back raises the
    // bottom window first and the front window last, which leaves the front one on top.
    for (auto it = parent.children.rbegin(); it != parent.children.rend(); ++it)
        if (auto c = wm.find(*it); c && c->surface) c->surface->raise();
}

void invalidateAll(Window& w) {
    // The update region is in client coordinates and covers the whole client area; the erase and
    // frame flags ask for background and non-client painting as well.
    w.update = QRegion(QRect(QPoint(0, 0), w.client.size()));
    w.erase = true;
    w.frame = true;
    if (w.surface) w.surface->update();
}

// Classes are stored by name, so an atom given as the class name is refused. Negative extra byte
// counts become 0. When the name is already taken, addClass returns 0, which is reported as
// ERROR_CLASS_ALREADY_EXISTS.
ATOM RegisterClassA(const WNDCLASSA* wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || IS_INTRESOURCE(wc->lpszClassName)) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->classExtra = std::max(0, wc->cbClsExtra);
    cls->windowExtra = std::max(0, wc->cbWndExtra);
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    ATOM atom = WindowManager::instance().addClass(std::move(cls));
    if (atom == 0) SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE) {
    // The instance argument is ignored; a class is found by its name alone.
    if (className == nullptr || IS_INTRESOURCE(className)) return FALSE;
    return WindowManager::instance().removeClass(className) ? TRUE : FALSE;
}

static std::shared_ptr<const WindowClass> classNamed(LPCSTR name) {
    auto& wm = WindowManager::instance();
    // System classes are registered before every lookup, so built-in class names resolve even when
    // nothing was registered before.
    registerSystemClasses();
    if (name == nullptr) return nullptr;
    // An integer atom passed in the pointer is looked up by atom instead of by name.
    if (IS_INTRESOURCE(name)) return wm.classByAtom(static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name)));
    return wm.findClass(name);
}

BOOL GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc) {
    auto cls = classNamed(className);
    if (!cls || wc == nullptr) return FALSE;
    *wc = WNDCLASSA{cls->style, cls->proc, cls->classExtra, cls->windowExtra, cls->instance, cls->icon,
                    cls->cursor, cls->background, nullptr, cls->name.c_str()};
    return TRUE;
}

int GetClassNameA(HWND window, LPSTR buffer, int size) {
    auto w = windowOf(window);
    if (!w || buffer == nullptr || size <= 0) return 0;
    const std::string& n = w->cls->name;
    // The copy is cut to size-1 characters so the terminator fits. Example: "BUTTON" with size 5
    // copies "BUTT", writes 0 at index 4 and returns 4.
    const int count = std::min<int>(static_cast<int>(n.size()), size - 1);
    std::memcpy(buffer, n.data(), static_cast<std::size_t>(count));
    buffer[count] = 0;
    return count;
}

// Frees a window after WM_NCDESTROY: its children are already gone.
static void release(Window& w) {
    auto& wm = WindowManager::instance();
    // Timers are killed first, so none fires for a handle that is about to go.
    wm.killTimers(w.handle);
    if (w.isChild()) {
        if (auto parent = wm.find(w.parent)) std::erase(parent->children, w.handle);
    }
    w.surface.reset();
    w.dialog.reset();
    w.control.reset();
    // The manager entry is removed last; the parent lookup above still needs this window's own
    // fields.
    wm.remove(w.handle);
}

// Sends WM_DESTROY top-down, parent before children. The destroying flag is set first, so a
// DestroyWindow call made from inside a handler returns FALSE. The children list is copied because
// handlers may change it.
static void sendDestroy(HWND h) {
    auto w = WindowManager::instance().find(h);
    if (!w) return;
    w->destroying = true;
    SendMessageA(h, WM_DESTROY, 0, 0);
    const auto children = w->children;
    for (HWND c : children) sendDestroy(c);
}

// Works bottom-up: every child is released before its parent gets WM_NCDESTROY, which is what
// release expects.
static void sendNcDestroy(HWND h) {
    auto w = WindowManager::instance().find(h);
    if (!w) return;
    const auto children = w->children;
    for (HWND c : children) sendNcDestroy(c);
    SendMessageA(h, WM_NCDESTROY, 0, 0);
    release(*w);
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parentHandle, HMENU menuOrId, HINSTANCE instance, LPVOID param) {
    auto& wm = WindowManager::instance();
    auto cls = classNamed(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return 0;
    }
    auto parent = parentHandle != 0 ? wm.find(parentHandle) : nullptr;
    if (parentHandle != 0 && !parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if ((style & WS_CHILD) && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return 0;
    }
    auto w = std::make_shared<Window>();
    w->cls = cls;
    w->proc = cls->proc;
    // WS_VISIBLE is stripped so the window stays hidden while its creation messages run. It is
    // shown at the end only when creation succeeded.
    w->style = style & ~WS_VISIBLE;
    w->exStyle = exStyle;
    // Overlapped windows always have a caption and clip their siblings.
    if ((style & (WS_CHILD | WS_POPUP)) == 0) w->style |= WS_CAPTION | WS_CLIPSIBLINGS;
    w->instance = instance;
    // Window extra bytes start zeroed, at the size the class asked for.
    w->extra.assign(static_cast<std::size_t>(cls->windowExtra), 0);
    if (style & WS_CHILD) {
        w->parent = parentHandle;
        w->id = menuOrId;
    } else if (parent) {
        // The owner of a popup is the top-level window above the given one.
        auto top = parent;
        while (top->isChild()) top = wm.find(top->parent);
        w->owner = top->handle;
    }
    // CW_USEDEFAULT in x also replaces y, and in width also replaces height.
    if (x == CW_USEDEFAULT) { x = 100; y = 100; }
    if (width == CW_USEDEFAULT) { width = 400; height = 300; }
    w->rect = QRect(x, y, std::max(width, 0), std::max(height, 0));
    w->client = QRect(0, 0, w->rect.width(), w->rect.height());
    Window* raw = w.get();
    HWND h = wm.add(w);
    if (parent) {
        // A new child goes to the back of the list, so it starts at the bottom of the z-order.
        parent->children.push_back(h);  // new children go to the bottom of the z-order
    }
    // The surface is a Qt child of the parent's surface. Top-level windows and popups get
    // Qt::Window, so even with a Qt parent they become separate frameless native windows.
    raw->surface = std::make_unique<SurfaceWidget>(h, parent ? parent->surface.get() : nullptr);
    if (!parent || !(style & WS_CHILD)) {
        raw->surface->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    }
    raw->surface->hide();
    syncSurface(*raw);
    if (parent) syncZOrder(*parent);

    // The fields follow the CREATESTRUCTA layout: cy, cx, y, x in that order.
    CREATESTRUCTA cs{param, instance, menuOrId, parentHandle, w->rect.height(), w->rect.width(), y, x,
                     static_cast<LONG>(style), windowName, className, exStyle};
    if (!(style & WS_CHILD)) {
        MINMAXINFO mmi{};
        // Top-level windows are offered the screen size as their maximum before WM_NCCREATE.
        mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        SendMessageA(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    // When WM_NCCREATE returns 0, creation is abandoned: only WM_NCDESTROY is sent and the window
    // is released, with no WM_DESTROY.
    if (SendMessageA(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
        sendNcDestroy(h);
        return 0;
    }
    NCCALCSIZE_PARAMS ncp{};
    const QPoint o = w->rect.topLeft();
    // The window procedure shrinks this rect to the client area. The result is stored relative to
    // the window corner. Example: rect (100,100) 400x300 shrunk to (103,125)-(497,397) gives
    // client (3,25) 394x272.
    ncp.rgrc[0] = RECT{o.x(), o.y(), o.x() + w->rect.width(), o.y() + w->rect.height()};
    SendMessageA(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&ncp.rgrc[0]));
    w->client = QRect(ncp.rgrc[0].left - o.x(), ncp.rgrc[0].top - o.y(), ncp.rgrc[0].right - ncp.rgrc[0].left,
                      ncp.rgrc[0].bottom - ncp.rgrc[0].top);
    // A -1 from WM_CREATE runs a full DestroyWindow, so WM_DESTROY and WM_NCDESTROY both reach the
    // procedure.
    if (SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return 0;
    }
    if (!wm.find(h)) return 0;  // destroyed while being created
    w->created = true;
    // Coordinates are cut to 16 bits by MAKELPARAM, so a negative position arrives in two's
    // complement form.
    SendMessageA(h, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(w->client.width()), static_cast<WORD>(w->client.height())));
    const QPoint clientAt = w->rect.topLeft() + w->client.topLeft();
    SendMessageA(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(clientAt.x()), static_cast<WORD>(clientAt.y())));
    if ((style & WS_CHILD) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessageA(parentHandle, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(w->id)),
                     static_cast<LPARAM>(h));
    // A WM_PARENTNOTIFY handler may have destroyed the new window, so existence is checked again
    // before showing it.
    if (!wm.find(h)) return 0;
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return h;
}

BOOL DestroyWindow(HWND h) {
    auto& wm = WindowManager::instance();
    auto w = windowOf(h);
    // The destroying flag makes a nested call on a window already on its way out return FALSE.
    if (!w || w->destroying) return FALSE;
    // Owned windows go first.
    std::vector<HWND> owned;
    wm.forEachWindow([&](HWND oh, const std::shared_ptr<Window>& o) {
        if (o->owner == h) owned.push_back(oh);
    });
    // Owned windows are collected first and destroyed afterwards, so the window list is not
    // changed while forEachWindow walks it.
    for (HWND o : owned) DestroyWindow(o);
    if (w->isChild() && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessageA(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, static_cast<WORD>(w->id)),
                     static_cast<LPARAM>(h));
    if (w->visible()) {
        SetWindowPos(h, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Focus inside the window moves out of it before it goes.
    if (wm.focus != 0 && (wm.focus == h || IsChild(h, wm.focus))) {
        wm.focus = 0;
        // Focus moves to the parent only for a child window; when a top-level window goes, focus
        // is left at 0.
        if (w->isChild()) SetFocus(w->parent);
    }
    // Activation falls back to the owner, which is 0 for an unowned window.
    if (wm.active == h) wm.active = w->owner;
    sendDestroy(h);
    sendNcDestroy(h);
    return TRUE;
}

BOOL IsWindow(HWND h) { return WindowManager::instance().find(h) ? TRUE : FALSE; }

LRESULT CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
}

// A null class matches every class, while an unknown class name returns 0 at once. Children and
// windows being destroyed are skipped.
HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
    auto& wm = WindowManager::instance();
    auto cls = className != nullptr ? classNamed(className) : nullptr;
    if (className != nullptr && !cls) return 0;
    HWND found = 0;
    wm.forEachWindow([&](HWND h, const std::shared_ptr<Window>& w) {
        if (w->isChild() || w->destroying) return;
        if (cls && w->cls != cls) return;
        if (windowName != nullptr && w->text != windowName) return;
        // The smallest matching handle wins, so the result does not depend on the order in which
        // the manager visits windows.
        if (found == 0 || h < found) found = h;
    });
    return found;
}

LONG_PTR GetWindowLongPtrA(HWND h, int index) {
    auto w = windowOf(h);
    if (!w) return 0;
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return w->instance;
    case GWL_HWNDPARENT: return w->isChild() ? w->parent : w->owner;
    case GWL_ID: return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWL_USERDATA: return w->userData;
    default: break;
    }
    // Any other index must be a non-negative byte offset with 4 bytes in range. Example: with 8
    // extra bytes, index 4 works (4+4=8) and index 5 fails with ERROR_INVALID_INDEX.
    if (index < 0 || static_cast<std::size_t>(index) + 4 > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG v = 0;
    std::memcpy(&v, w->extra.data() + index, 4);
    return v;
}

LONG_PTR SetWindowLongPtrA(HWND h, int index, LONG_PTR value) {
    auto w = windowOf(h);
    if (!w) return 0;
    // The old value is read before any change; an invalid index has already set the error here.
    LONG_PTR old = GetWindowLongPtrA(h, index);
    switch (index) {
    case GWL_WNDPROC: w->proc = reinterpret_cast<WNDPROC>(value); return old;
    case GWL_HINSTANCE: w->instance = static_cast<HINSTANCE>(value); return old;
    case GWL_HWNDPARENT:
        // For a child window GWL_HWNDPARENT changes nothing, yet the current parent is returned as
        // the old value.
        if (!w->isChild()) w->owner = static_cast<HWND>(value);
        return old;
    case GWL_ID: w->id = static_cast<UINT_PTR>(value); return old;
    case GWL_STYLE: w->style = static_cast<DWORD>(value); return old;
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); return old;
    case GWL_USERDATA: w->userData = value; return old;
    default: break;
    }
    if (index < 0 || static_cast<std::size_t>(index) + 4 > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // Only the low 32 bits of the value are stored in the extra bytes.
    const LONG v = static_cast<LONG>(value);
    std::memcpy(w->extra.data() + index, &v, 4);
    return old;
}

LONG GetWindowLongA(HWND h, int index) {
    if (index == GWL_WNDPROC) {
        // A procedure address does not fit 32 bits; its handle does.
        return static_cast<LONG>(PointerTable::toHandle(reinterpret_cast<const void*>(GetWindowLongPtrA(h, index))));
    }
    return static_cast<LONG>(GetWindowLongPtrA(h, index));
}

LONG SetWindowLongA(HWND h, int index, LONG value) {
    if (index == GWL_WNDPROC) {
        // A 32-bit handle is turned back into a procedure pointer. An unknown handle returns 0 and
        // leaves the window unchanged. The old procedure is returned as a handle.
        void* proc = PointerTable::toPointer(static_cast<std::uint32_t>(value));
        if (proc == nullptr) return 0;
        return static_cast<LONG>(PointerTable::toHandle(
            reinterpret_cast<const void*>(SetWindowLongPtrA(h, index, reinterpret_cast<LONG_PTR>(proc)))));
    }
    if (index == GWL_USERDATA) return static_cast<LONG>(SetWindowLongPtrA(h, index, value));
    return static_cast<LONG>(SetWindowLongPtrA(h, index, static_cast<LONG_PTR>(value)));
}

WORD GetWindowWord(HWND h, int index) {
    auto w = windowOf(h);
    // Reads 2 bytes at a byte offset. Unlike GetWindowLongPtrA, a bad index returns 0 without
    // setting an error.
    if (!w || index < 0 || static_cast<std::size_t>(index) + 2 > w->extra.size()) return 0;
    WORD v = 0;
    std::memcpy(&v, w->extra.data() + index, 2);
    return v;
}

HWND GetParent(HWND h) {
    auto w = windowOf(h);
    if (!w) return 0;
    // A top-level window reports its owner as its parent.
    return w->isChild() ? w->parent : w->owner;
}

// Only child windows can be moved. The window goes to the front of the new parent's list, which is
// the top of its z-order, and the old parent is returned.
HWND SetParent(HWND child, HWND newParent) {
    auto& wm = WindowManager::instance();
    auto w = windowOf(child);
    auto np = wm.find(newParent);
    if (!w || !w->isChild() || !np) return 0;
    HWND old = w->parent;
    if (auto op = wm.find(old)) std::erase(op->children, child);
    np->children.insert(np->children.begin(), child);
    w->parent = newParent;
    if (w->surface) {
        w->surface->setParent(np->surface.get());
        // Qt hides a widget when its parent changes, so a visible window is shown again.
        if (w->visible()) w->surface->show();
    }
    syncSurface(*w);
    syncZOrder(*np);
    return old;
}

HWND GetWindow(HWND h, UINT relation) {
    auto& wm = WindowManager::instance();
    auto w = windowOf(h);
    if (!w) return 0;
    // GW_CHILD gives the front of the list, which is the top-most child.
    if (relation == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (relation == GW_OWNER) return w->owner;
    // Sibling relations are kept only for children; a top-level window gets 0 for them.
    if (!w->isChild()) return 0;
    auto parent = wm.find(w->parent);
    if (!parent) return 0;
    const auto& list = parent->children;
    auto it = std::find(list.begin(), list.end(), h);
    switch (relation) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    // When h is missing from its parent's list, both NEXT and PREV give 0.
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? 0 : *(it + 1);
    case GW_HWNDPREV: return (it == list.begin() || it == list.end()) ? 0 : *(it - 1);
    default: return 0;
    }
}

HWND GetTopWindow(HWND h) { return h == 0 ? 0 : GetWindow(h, GW_CHILD); }

HWND GetDesktopWindow() { return 0; }

// Walks up the parent chain, so any descendant counts, not only direct children. The walk stops at
// the first top-level window, so owners never count.
BOOL IsChild(HWND parent, HWND h) {
    auto& wm = WindowManager::instance();
    auto w = wm.find(h);
    while (w && w->isChild()) {
        if (w->parent == parent) return TRUE;
        w = wm.find(w->parent);
    }
    return FALSE;
}

int GetDlgCtrlID(HWND h) {
    auto w = windowOf(h);
    // The id field of a top-level window holds its menu, so top-level windows report 0.
    return w && w->isChild() ? static_cast<int>(w->id) : 0;
}

HWND GetActiveWindow() { return WindowManager::instance().active; }

HWND SetActiveWindow(HWND h) {
    auto& wm = WindowManager::instance();
    auto w = windowOf(h);
    if (!w) return 0;
    while (w->isChild()) w = wm.find(w->parent);
    HWND old = wm.active;
    // Activating the window that is already active sends no messages.
    if (old == w->handle) return old;
    if (old != 0 && wm.find(old)) SendMessageA(old, WM_ACTIVATE, WA_INACTIVE, static_cast<LPARAM>(w->handle));
    // The new window is recorded as active before it gets WM_ACTIVATE, so its handler already sees
    // itself as the active window.
    wm.active = w->handle;
    if (w->surface) w->surface->activateWindow();
    SendMessageA(w->handle, WM_ACTIVATE, WA_ACTIVE, static_cast<LPARAM>(old));
    return old;
}

// TRUE when some window was active before, or when h is now the active window.
BOOL SetForegroundWindow(HWND h) { return SetActiveWindow(h) != 0 || GetActiveWindow() == h ? TRUE : FALSE; }

HWND GetForegroundWindow() { return WindowManager::instance().active; }

// Visits the children depth-first; false when the procedure stopped the walk.
static bool enumChildren(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    auto w = WindowManager::instance().find(parent);
    if (!w) return true;
    const auto children = w->children;
    for (HWND c : children) {
        // A callback may destroy later siblings, so each handle is checked before it is visited.
        if (!IsWindow(c)) continue;
        if (!proc(c, lParam)) return false;
        if (!enumChildren(c, proc, lParam)) return false;
    }
    return true;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    // FALSE for an unknown parent or a null procedure. Otherwise FALSE only when the procedure
    // stopped the walk.
    if (!windowOf(parent) || proc == nullptr) return FALSE;
    return enumChildren(parent, proc, lParam) ? TRUE : FALSE;
}

}  // namespace win
