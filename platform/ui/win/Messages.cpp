// Sending, posting and retrieving messages; the message loop's pieces.
#include <QDateTime>

#include "win/Codepage.h"
#include "win/WindowInternals.h"

namespace win {

namespace {

// Key messages carry the character a key press types in their scan-code byte
// (see SurfaceWidget); TranslateMessage turns it into WM_CHAR.
constexpr int kCharShift = 16;

// Milliseconds since the epoch cut to 32 bits, so the value wraps around.
DWORD tickNow() { return static_cast<DWORD>(QDateTime::currentMSecsSinceEpoch()); }

// Runs only for messages that leave the queue, so GetMessageTime and GetKeyState follow what the
// program has taken rather than what is still queued.
void noteTaken(const MSG& m) {
    auto& wm = WindowManager::instance();
    wm.messageTime = m.time;
    if (m.message == WM_KEYDOWN) wm.keyDown[static_cast<int>(m.wParam)] = true;
    if (m.message == WM_KEYUP) wm.keyDown[static_cast<int>(m.wParam)] = false;
}

}  // namespace

LRESULT SendMessageA(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto w = windowOf(h);
    // Calls the procedure directly and synchronously; an unknown window or one without a procedure
    // gives 0.
    if (!w || w->proc == nullptr) return 0;
    WNDPROC proc = w->proc;
    return proc(h, message, wParam, lParam);
}

BOOL PostMessageA(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& wm = WindowManager::instance();
    // A zero handle is accepted and queued as a message for no window.
    if (h != 0 && !windowOf(h)) return FALSE;
    wm.post(MSG{h, message, wParam, lParam, tickNow(), wm.messagePos});
    return TRUE;
}

BOOL PeekMessageA(MSG* msg, HWND h, UINT min, UINT max, UINT remove) {
    auto& wm = WindowManager::instance();
    if (msg == nullptr) return FALSE;
    // Qt events are pumped first so that waiting input becomes queued messages before the queue is
    // searched; the quit message is looked at only when nothing else matches.
    wm.pumpQt();
    const bool rem = (remove & PM_REMOVE) != 0;
    if (wm.take(msg, h, min, max, rem)) {
        if (rem) noteTaken(*msg);
        return TRUE;
    }
    return wm.takeQuit(msg, rem) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND h, UINT min, UINT max) {
    auto& wm = WindowManager::instance();
    if (msg == nullptr) return -1;
    for (;;) {
        wm.pumpQt();
        if (wm.take(msg, h, min, max, true)) {
            noteTaken(*msg);
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        if (wm.takeQuit(msg, true)) return FALSE;
        // An idle hook that returns true gets another pump and take at once, without waiting;
        // otherwise waitQt(20) runs before the next pass.
        if (wm.idleHook && wm.idleHook()) continue;
        wm.waitQt(20);
    }
}

BOOL WaitMessage() {
    WindowManager::instance().waitQt(20);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    // The typed character sits in bits 16 to 23: an lParam of 0x00410000 gives 0x41, and a zero
    // byte means the key types nothing.
    const auto ch = static_cast<WPARAM>((msg->lParam >> kCharShift) & 0xFF);
    if (ch == 0) return FALSE;
    auto& wm = WindowManager::instance();
    // The character comes next, before anything posted after the key.
    MSG c{msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, ch, msg->lParam, msg->time, msg->pt};
    wm.postFront(c);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) return 0;
    // A timer message carrying a callback in lParam goes to that callback with the current tick,
    // not to the window procedure.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, tickNow());
        return 0;
    }
    if (msg->hwnd == 0) return 0;
    const LRESULT r = SendMessageA(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A frame still owed after the window painted its client is drawn
        // now, so that the window does not keep asking to be painted.
        auto w = WindowManager::instance().find(msg->hwnd);
        if (w && w->frame) {
            w->frame = false;
            SendMessageA(msg->hwnd, WM_NCPAINT, 1, 0);
        }
        // The internal-paint flag is cleared only when the update region is empty.
        if (w && w->update.isEmpty()) w->internalPaint = false;
    }
    return r;
}

void PostQuitMessage(int code) { WindowManager::instance().postQuit(code); }

UINT RegisterWindowMessageA(LPCSTR name) {
    if (name == nullptr || *name == 0) return 0;
    return WindowManager::instance().registerMessage(name);
}

DWORD GetMessageTime() { return WindowManager::instance().messageTime; }

SHORT GetKeyState(int vk) {
    auto& keys = WindowManager::instance().keyDown;
    auto it = keys.find(vk);
    // Only the down bit 0x8000 is reported, from the table noteTaken keeps; keys never seen read
    // as up. GetAsyncKeyState reads the same table.
    return it != keys.end() && it->second ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetAsyncKeyState(int vk) { return GetKeyState(vk); }

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT ms, TIMERPROC proc) {
    if (h != 0 && !windowOf(h)) return 0;
    UINT_PTR got = WindowManager::instance().setTimer(h, id, ms, proc);
    // For a window timer a result of 0 is turned into 1, so only timers without a window can
    // return 0 here.
    return h != 0 ? (got == 0 ? 1 : got) : got;
}

BOOL KillTimer(HWND h, UINT_PTR id) { return WindowManager::instance().killTimer(h, id) ? TRUE : FALSE; }

}  // namespace win
