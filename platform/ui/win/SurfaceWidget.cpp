/*
 * Mirrors one window in a Qt widget. paintEvent copies the window's backing image from the
 * WindowManager. Mouse, key and close events become posted messages rather than direct calls, so
 * the window procedure sees them in queue order. Mouse messages go to the capture window when one
 * is set, and key messages go to the focus window; both are read from the WindowManager on each
 * event. Keys go through virtualKeyOf and then virtualKeyOfText, and an event that maps to neither
 * is dropped.
 */
#include "win/SurfaceWidget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "win/Codepage.h"
#include "win/User.h"
#include "win/WindowManager.h"

namespace win {

namespace {
// The character a key press types travels in the scan-code byte of the key
// message's lParam, so that TranslateMessage can produce WM_CHAR from it.
constexpr int kCharShift = 16;
constexpr UINT SC_CLOSE = 0xF060;
}  // namespace

SurfaceWidget::SurfaceWidget(HWND window, QWidget* parent) : QWidget(parent), window_(window) {
    setAttribute(Qt::WA_NoSystemBackground, true);
    // Only a top-level surface takes keyboard focus; child surfaces need not, since postKey sends
    // every key to the focus window anyway.
    setFocusPolicy(parent == nullptr ? Qt::StrongFocus : Qt::NoFocus);
    // Without tracking, Qt sends mouse moves only while a button is held, so WM_MOUSEMOVE is
    // posted only during drags.
    setMouseTracking(false);
    setObjectName(QString("hwnd_%1").arg(window, 0, 16));
}

void SurfaceWidget::paintEvent(QPaintEvent*) {
    auto w = WindowManager::instance().find(window_);
    // A window with no backing image yet leaves the surface unpainted; WA_NoSystemBackground keeps
    // Qt from clearing it first.
    if (!w || w->backing.isNull()) return;
    QPainter p(this);
    p.drawImage(0, 0, w->backing);
}

UINT virtualKeyOf(int key) {
    // Letters and digits map onto their upper-case ASCII codes, and F1 to F12 onto the run that
    // starts at VK_F1.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    default: return 0;
    }
}

void SurfaceWidget::postMouse(UINT message, QMouseEvent* event) {
    auto& wm = WindowManager::instance();
    HWND target = wm.capture != 0 ? wm.capture : window_;
    auto w = wm.find(target);
    if (!w) return;
    // Disabled windows take no mouse input.
    if ((w->style & WS_DISABLED) != 0 && wm.capture == 0) return;
    POINT pt{event->position().toPoint().x(), event->position().toPoint().y()};
    // Surface coordinates are window coordinates; messages carry client ones.
    if (target == window_) {
        // Surface to client: with the client area at (4, 23), a click at (10, 30) becomes (6, 7).
        pt.x -= w->client.left();
        pt.y -= w->client.top();
    } else {
        POINT screen{event->globalPosition().toPoint().x(), event->globalPosition().toPoint().y()};
        // The captured window may belong to another surface, so the point goes through screen
        // coordinates into that window's client ones.
        pt = screen;
        ScreenToClient(target, &pt);
    }
    // Only the left button's state is reported in wParam.
    WPARAM keys = (event->buttons() & Qt::LeftButton) ? MK_LBUTTON : 0;
    // Casting through SHORT keeps negative points: x = -5 travels as 0xFFFB and reads back as -5
    // when taken as signed.
    PostMessageA(target, message, keys,
                 MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(pt.x)), static_cast<WORD>(static_cast<SHORT>(pt.y))));
}

void SurfaceWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) postMouse(WM_LBUTTONDOWN, event);
    else if (event->button() == Qt::RightButton) postMouse(WM_RBUTTONDOWN, event);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) postMouse(WM_LBUTTONUP, event);
    else if (event->button() == Qt::RightButton) postMouse(WM_RBUTTONUP, event);
}

void SurfaceWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) postMouse(WM_LBUTTONDBLCLK, event);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent* event) { postMouse(WM_MOUSEMOVE, event); }

// The key of a typed character that has no key of its own in virtualKeyOf:
// punctuation on the keys of a US keyboard, anything else on one spare key.
static UINT virtualKeyOfText(const QString& text) {
    if (text.size() != 1) return 0;
    const QChar c = text.at(0);
    // Control characters and DEL get no key here.
    if (c.unicode() < 0x20 || c.unicode() == 0x7F) return 0;
    static const struct {
        const char* chars;
        UINT vk;
    } keys[] = {{";:", 0xBA}, {"=+", 0xBB}, {",<", 0xBC}, {"-_", 0xBD}, {".>", 0xBE}, {"/?", 0xBF},
                {"`~", 0xC0}, {"[{", 0xDB}, {"\\|", 0xDC}, {"]}", 0xDD}, {"'\"", 0xDE},
                {")", '0'},  {"!", '1'},   {"@", '2'},   {"#", '3'},   {"$", '4'},   {"%", '5'},
                {"^", '6'},  {"&", '7'},   {"*", '8'},   {"(", '9'}};
    for (const auto& k : keys)
        for (const char* p = k.chars; *p != 0; ++p)
            if (c.unicode() == static_cast<unsigned char>(*p)) return k.vk;
    // Any other printable character, accented letters included, lands on this one spare key.
    return 0xDF;
}

void SurfaceWidget::postKey(UINT message, QKeyEvent* event) {
    auto& wm = WindowManager::instance();
    UINT vk = virtualKeyOf(event->key());
    if (vk == 0) vk = virtualKeyOfText(event->text());
    if (vk == 0) return;
    HWND target = wm.focus != 0 ? wm.focus : window_;
    // The low word is the repeat count, here 1.
    LPARAM lParam = 1;
    if (message == WM_KEYDOWN) {
        std::string ansi = utf8ToAnsi(event->text().toStdString());
        // Typing "a" gives lParam 0x00610001: the ANSI byte 0x61 shifted by 16, plus the repeat
        // count. Return, Escape, Backspace and Tab carry their key code instead, since they type
        // no printable byte.
        if (ansi.size() == 1 && static_cast<unsigned char>(ansi[0]) >= 0x20 && ansi[0] != 0x7F)
            lParam |= static_cast<LPARAM>(static_cast<unsigned char>(ansi[0])) << kCharShift;
        else if (vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_BACK || vk == VK_TAB)
            lParam |= static_cast<LPARAM>(vk) << kCharShift;
    } else {
        // Key-up messages set the top two bits, the previous-state and transition flags of a
        // release.
        lParam |= static_cast<LPARAM>(0xC0000000u);
    }
    const bool shift = (event->modifiers() & Qt::ShiftModifier) != 0 && vk != VK_SHIFT;
    // With Shift held, each key press is wrapped in its own Shift down and Shift up, so the window
    // sees Shift only around that key; key releases are posted bare.
    if (shift && message == WM_KEYDOWN) PostMessageA(target, WM_KEYDOWN, VK_SHIFT, 1);
    PostMessageA(target, message, vk, lParam);
    if (shift && message == WM_KEYDOWN) PostMessageA(target, WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(0xC0000001u));
}

void SurfaceWidget::keyPressEvent(QKeyEvent* event) { postKey(WM_KEYDOWN, event); }

void SurfaceWidget::keyReleaseEvent(QKeyEvent* event) { postKey(WM_KEYUP, event); }

void SurfaceWidget::closeEvent(QCloseEvent* event) {
    // The window procedure decides whether the window closes.
    event->ignore();
    PostMessageA(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace win
