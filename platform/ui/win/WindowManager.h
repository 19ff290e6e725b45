#pragma once
// The process-wide state of the window layer: the window and class tables, the
// posted-message queue, focus, capture and timers. Everything runs on the one
// user-interface thread, as the system's programs expect.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "win/HandleTable.h"
#include "win/WindowObject.h"

class QTimer;

namespace win {

class WindowManager {
public:
    static WindowManager& instance();

    std::shared_ptr<Window> find(HWND h) const;
    HWND add(std::shared_ptr<Window> w);
    void remove(HWND h);
    // Visits a snapshot of the windows, so that f may use the table itself.
    template <class F>
    void forEachWindow(F&& f) const {
        std::vector<std::pair<HWND, std::shared_ptr<Window>>> all;
        windows_.forEach([&](HWND h, const std::shared_ptr<Window>& w) { all.emplace_back(h, w); });
        for (const auto& [h, w] : all) f(h, w);
    }

    // Classes are found by name without regard to case.
    std::shared_ptr<const WindowClass> findClass(const std::string& name) const;
    ATOM addClass(std::shared_ptr<WindowClass> cls);
    bool removeClass(const std::string& name);
    std::shared_ptr<const WindowClass> classByAtom(ATOM atom) const;

    // Posted messages.
    void post(const MSG& msg);
    void postFront(const MSG& msg) { queue_.push_front(msg); }
    bool queueEmpty() const { return queue_.empty(); }
    // Takes the first message for window (0: any) in the range, honouring
    // remove; synthesises WM_PAINT and WM_TIMER like the platform when no
    // posted message waits.
    bool take(MSG* msg, HWND window, UINT min, UINT max, bool remove);
    bool quitPosted() const { return quit_; }
    void postQuit(int code);
    bool takeQuit(MSG* msg, bool remove);

    // Lets Qt deliver its events (input, timers, paint) without waiting.
    void pumpQt();
    // Waits for Qt events, at most maxMs milliseconds.
    void waitQt(int maxMs);

    HWND focus = 0;
    HWND capture = 0;
    HWND active = 0;
    HCURSOR cursor = 0;
    DWORD messageTime = 0;
    POINT messagePos{0, 0};
    std::map<int, bool> keyDown;

    // Timers.
    UINT_PTR setTimer(HWND window, UINT_PTR id, UINT ms, TIMERPROC proc);
    bool killTimer(HWND window, UINT_PTR id);
    void killTimers(HWND window);
    // Whether a timer runs for the window or one of its descendants.
    bool hasTimerWithin(HWND window) const;

    // A hook run by message loops when nothing is waiting, for scripted users
    // in tests. It returns true when it did something.
    std::function<bool()> idleHook;

    UINT registerMessage(const std::string& name);

private:
    WindowManager();
    struct Timer;
    HandleTable<Window> windows_{0x00010010, 4};
    std::map<std::string, std::shared_ptr<WindowClass>> classes_;  // upper-case names
    ATOM nextAtom_ = 0xC000;
    std::deque<MSG> queue_;
    bool quit_ = false;
    int quitCode_ = 0;
    std::map<std::pair<HWND, UINT_PTR>, std::unique_ptr<Timer>> timers_;
    std::map<std::string, UINT> registered_;
    UINT nextRegistered_ = 0xC000;
};

}  // namespace win
