/*
 * Drives the window layer the way a person would, for scripted runs. It installs itself as the
 * window manager's idle hook. On each idle turn it paints pending windows and then runs the next
 * queued step; once no steps remain, it cancels the newest running modal dialog and records its
 * caption. Clicks and keys become Qt mouse and key events sent straight to a window's top-level
 * surface, so they take the same path as real input. pump drains the message queue through the
 * dialog manager, and grab and savePng capture a window's picture after pending painting.
 */
#include "win/UserDriver.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "win/Codepage.h"
#include "win/DialogState.h"
#include "win/SurfaceWidget.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

// Walks parents while the window is a child and returns that top-level window's surface, or null
// when h or a parent is unknown.
SurfaceWidget* topSurface(HWND h) {
    auto& wm = WindowManager::instance();
    auto w = wm.find(h);
    while (w && w->isChild()) w = wm.find(w->parent);
    return w ? w->surface.get() : nullptr;
}

// The modal dialog the person is looking at: the newest one still running.
HWND activeModalDialog() {
    HWND found = 0;
    WindowManager::instance().forEachWindow([&](HWND h, const std::shared_ptr<Window>&) {
        auto* st = DialogState::of(h);
        // Takes the largest handle, treating it as the newest.
        if (st && st->modal && !st->ended && h > found) found = h;
    });
    return found;
}

// Letter and digit virtual keys equal their uppercase ASCII codes, so they map by offset: 'C'
// (0x43) gives Key_A + 2. Unlisted keys such as VK_SHIFT give Key_unknown.
Qt::Key qtKeyOf(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') return static_cast<Qt::Key>(Qt::Key_A + static_cast<int>(vk - 'A'));
    if (vk >= '0' && vk <= '9') return static_cast<Qt::Key>(Qt::Key_0 + static_cast<int>(vk - '0'));
    switch (vk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_SPACE: return Qt::Key_Space;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_END: return Qt::Key_End;
    case VK_HOME: return Qt::Key_Home;
    case VK_LEFT: return Qt::Key_Left;
    case VK_UP: return Qt::Key_Up;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_DOWN: return Qt::Key_Down;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_F4: return Qt::Key_F4;
    default: return Qt::Key_unknown;
    }
}

}  // namespace

UserDriver::UserDriver() {
    auto& wm = WindowManager::instance();
    // Keeps the previous hook so the destructor can put it back. Drivers must therefore be
    // destroyed in reverse order of creation, and because the lambda holds this, a driver must
    // stay alive while its hook is installed.
    previousHook_ = wm.idleHook;
    wm.idleHook = [this] { return idle(); };
}

UserDriver::~UserDriver() { WindowManager::instance().idleHook = previousHook_; }

UserDriver& UserDriver::then(std::function<void()> step) {
    steps_.push_back(std::move(step));
    return *this;
}

// Returns true when it did something. Painting comes first so each step sees current pictures, and
// only one step runs per turn. Dialogs are cancelled only once the queue is empty, so steps can
// work a dialog before it closes.
bool UserDriver::idle() {
    paintAllPending();
    if (!steps_.empty()) {
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
        return true;
    }
    if (HWND dialog = activeModalDialog()) {
        // A dialog whose timers still run is busy, not waiting for a person.
        if (WindowManager::instance().hasTimerWithin(dialog)) return false;
        // The caption is cut to 255 characters plus the terminator.
        char caption[256];
        GetWindowTextA(dialog, caption, sizeof caption);
        cancelled_.emplace_back(caption);
        EndDialog(dialog, 2);  // IDCANCEL
        return true;
    }
    return false;
}

void UserDriver::clickAt(HWND h, int x, int y) {
    auto w = WindowManager::instance().find(h);
    if (!w || !w->surface) return;
    // x and y are client coordinates, and adding the client offset makes them surface-local: (10,
    // 5) in a client area at (3, 22) becomes (13, 27).
    const QPointF local(x + w->client.left(), y + w->client.top());
    const QPointF global = QPointF(windowScreenOrigin(*w)) + local;
    QMouseEvent down(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->surface.get(), &down);
    QMouseEvent up(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w->surface.get(), &up);
}

void UserDriver::click(HWND h) {
    RECT rc;
    if (!GetClientRect(h, &rc)) return;
    // The centre of the client area: a 100 by 40 client gives (50, 20).
    clickAt(h, rc.right / 2, rc.bottom / 2);
}

void UserDriver::press(UINT vk, bool shift) {
    // Keys go to the top-level surface of the focused window, or of the active window when nothing
    // has focus.
    SurfaceWidget* s = topSurface(GetFocus() != 0 ? GetFocus() : GetActiveWindow());
    if (s == nullptr) return;
    const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    const Qt::Key key = vk == VK_TAB && shift ? Qt::Key_Backtab : qtKeyOf(vk);
    QString text;
    // Only these keys carry text, for handlers that read it; Shift+Tab already became Key_Backtab
    // above.
    if (vk == VK_SPACE) text = " ";
    else if (vk == VK_RETURN) text = "\r";
    else if (vk == VK_ESCAPE) text = QString(QChar(0x1B));
    QKeyEvent down(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(s, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(s, &up);
}

void UserDriver::type(const std::string& text) {
    SurfaceWidget* s = topSurface(GetFocus() != 0 ? GetFocus() : GetActiveWindow());
    if (s == nullptr) return;
    for (char c : text) {
        // Each byte is one character in the ANSI code page. Letters keep their case in the text
        // but send the uppercase key code, and other characters send their Unicode value as the
        // key.
        const QString t = QString::fromStdString(ansiToUtf8(std::string_view(&c, 1)));
        const char up = ansiUpper(c);
        Qt::Key key = Qt::Key_unknown;
        if (up >= 'A' && up <= 'Z') key = static_cast<Qt::Key>(Qt::Key_A + (up - 'A'));
        else if (c >= '0' && c <= '9') key = static_cast<Qt::Key>(Qt::Key_0 + (c - '0'));
        else if (c == ' ') key = Qt::Key_Space;
        else key = static_cast<Qt::Key>(t.isEmpty() ? 0 : t.at(0).unicode());
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, t);
        QCoreApplication::sendEvent(s, &down);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QCoreApplication::sendEvent(s, &release);
    }
}

void UserDriver::pump() {
    auto& wm = WindowManager::instance();
    // Caps one call at 10000 messages, so windows that keep posting cannot hold the pump forever.
    for (int guard = 0; guard < 10000; ++guard) {
        MSG m;
        if (!PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) break;
        if (m.message == WM_QUIT) {
            // Posted again so the caller's own loop still sees the quit.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        HWND top = m.hwnd;
        for (auto w = wm.find(top); w && w->isChild(); w = wm.find(w->parent)) top = w->parent;
        // Messages for a dialog or any of its controls go first to the top-level dialog's
        // IsDialogMessageA, and the ones it handles skip translation and dispatch.
        if (top != 0 && DialogState::of(top) != nullptr && IsDialogMessageA(top, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    paintAllPending();
    wm.pumpQt();
}

QImage UserDriver::grab(HWND h) {
    // Painting pending windows first keeps the picture current. A window without a surface gives
    // an empty image, which makes savePng return false.
    paintAllPending();
    auto w = WindowManager::instance().find(h);
    if (!w || !w->surface) return {};
    return w->surface->grab().toImage();
}

bool UserDriver::savePng(HWND h, const std::string& path) {
    const QImage img = grab(h);
    return !img.isNull() && img.save(QString::fromStdString(path), "PNG");
}

}  // namespace win
