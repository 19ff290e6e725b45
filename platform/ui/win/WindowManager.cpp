/*
 * Holds the process-wide window layer in a single instance, created only after the Qt application.
 * Windows live in a handle table. Classes and registered message names are keyed by upper-case
 * name. take serves message loops in a fixed order: posted messages first, then WM_PAINT for
 * windows owing paint, then timers that Qt has flagged as due. Qt itself runs only when pumpQt or
 * waitQt is called.
 */
#include "win/WindowManager.h"

#include <algorithm>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "win/Codepage.h"
#include "win/UiApplication.h"

namespace win {

// The Qt timer only flags the timer as due; take turns that flag into a WM_TIMER whose lParam
// carries proc.
struct WindowManager::Timer {
    std::unique_ptr<QTimer> qt;
    TIMERPROC proc = nullptr;
    bool due = false;
};

WindowManager& WindowManager::instance() {
    // The application object must outlive every widget the manager owns, so it
    // is made first and destroyed last.
    ensureUiApplication();
    static WindowManager manager;
    return manager;
}

WindowManager::WindowManager() = default;

std::shared_ptr<Window> WindowManager::find(HWND h) const { return h == 0 ? nullptr : windows_.get(h); }

HWND WindowManager::add(std::shared_ptr<Window> w) {
    Window* raw = w.get();
    raw->handle = windows_.add(std::move(w));
    return raw->handle;
}

void WindowManager::remove(HWND h) {
    windows_.remove(h);
    // Messages posted to a window that is gone are dropped, as on the platform.
    std::erase_if(queue_, [h](const MSG& m) { return m.hwnd == h; });
    if (focus == h) focus = 0;
    if (capture == h) capture = 0;
    if (active == h) active = 0;
}

std::shared_ptr<const WindowClass> WindowManager::findClass(const std::string& name) const {
    auto it = classes_.find(ansiUpper(name));
    return it == classes_.end() ? nullptr : it->second;
}

ATOM WindowManager::addClass(std::shared_ptr<WindowClass> cls) {
    const std::string key = ansiUpper(cls->name);
    // A name already registered in any letter case is refused with 0; atoms are handed out from
    // 0xC000 upward.
    if (classes_.count(key) != 0) return 0;
    cls->atom = nextAtom_++;
    ATOM atom = cls->atom;
    classes_.emplace(key, std::move(cls));
    return atom;
}

bool WindowManager::removeClass(const std::string& name) { return classes_.erase(ansiUpper(name)) != 0; }

std::shared_ptr<const WindowClass> WindowManager::classByAtom(ATOM atom) const {
    for (const auto& [k, c] : classes_)
        if (c->atom == atom) return c;
    return nullptr;
}

void WindowManager::post(const MSG& msg) { queue_.push_back(msg); }

void WindowManager::postQuit(int code) {
    quit_ = true;
    quitCode_ = code;
}

bool WindowManager::takeQuit(MSG* msg, bool remove) {
    if (!quit_) return false;
    *msg = MSG{0, 0x0012, static_cast<WPARAM>(quitCode_), 0, messageTime, messagePos};
    // When remove is false the quit stays pending, so a later call returns it again.
    if (remove) quit_ = false;
    return true;
}

// A range of 0 to 0 means no filter at all.
static bool inRange(UINT m, UINT min, UINT max) { return (min == 0 && max == 0) || (m >= min && m <= max); }

static bool belongsTo(const WindowManager& wm, HWND candidate, HWND filter) {
    if (filter == 0) return true;
    // A filter window also takes the messages of its children.
    for (HWND h = candidate; h != 0;) {
        if (h == filter) return true;
        auto w = wm.find(h);
        if (!w || !w->isChild()) return false;
        h = w->parent;
    }
    return false;
}

static bool reallyVisible(const WindowManager& wm, const Window& w) {
    if (!w.visible()) return false;
    for (HWND p = w.isChild() ? w.parent : 0; p != 0;) {
        auto pw = wm.find(p);
        if (!pw || !pw->visible()) return false;
        p = pw->isChild() ? pw->parent : 0;
    }
    return true;
}

// WM_PAINT is synthesised and never stored, so it is offered again on each call until the window's
// update region and its frame and internal-paint flags are cleared.
bool WindowManager::take(MSG* msg, HWND window, UINT min, UINT max, bool remove) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (!inRange(it->message, min, max) || !belongsTo(*this, it->hwnd, window)) continue;
        *msg = *it;
        if (remove) queue_.erase(it);
        return true;
    }
    if (inRange(WM_PAINT, min, max)) {
        std::vector<std::shared_ptr<Window>> all;
        windows_.forEach([&](HWND, const std::shared_ptr<Window>& w) { all.push_back(w); });
        // Sorting by handle makes the choice of window to paint independent of the table's order.
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->handle < b->handle; });
        for (const auto& w : all) {
            if (w->destroying || !w->redraw) continue;
            if (w->update.isEmpty() && !w->frame && !w->internalPaint) continue;
            if (!reallyVisible(*this, *w) || !belongsTo(*this, w->handle, window)) continue;
            *msg = MSG{w->handle, WM_PAINT, 0, 0, messageTime, messagePos};
            return true;
        }
    }
    if (inRange(WM_TIMER, min, max)) {
        for (auto& [key, t] : timers_) {
            if (!t->due || !belongsTo(*this, key.first, window)) continue;
            *msg = MSG{key.first, WM_TIMER, key.second, reinterpret_cast<LPARAM>(t->proc), messageTime,
                       messagePos};
            if (remove) t->due = false;
            return true;
        }
    }
    return false;
}

void WindowManager::pumpQt() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void WindowManager::waitQt(int maxMs) {
    QTimer wake;
    wake.setSingleShot(true);
    // The single-shot timer posts an event after maxMs, so the wait cannot last much longer than
    // that even when nothing else arrives.
    wake.start(maxMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

UINT_PTR WindowManager::setTimer(HWND window, UINT_PTR id, UINT ms, TIMERPROC proc) {
    if (window == 0) {
        // Timers without a window get an id of their own.
        static UINT_PTR nextId = 0x7F00;
        id = nextId++;
    }
    // Setting an existing window and id pair again replaces its Qt timer and clears a pending
    // tick. Windowless timers ignore the id passed in and get their own from 0x7F00 upward.
    auto& slot = timers_[{window, id}];
    if (!slot) slot = std::make_unique<Timer>();
    slot->proc = proc;
    slot->due = false;
    slot->qt = std::make_unique<QTimer>();
    Timer* t = slot.get();
    QObject::connect(slot->qt.get(), &QTimer::timeout, [t] { t->due = true; });
    // Intervals below 10 ms are raised to 10.
    slot->qt->start(static_cast<int>(std::max<UINT>(ms, 10)));
    return id;
}

bool WindowManager::killTimer(HWND window, UINT_PTR id) { return timers_.erase({window, id}) != 0; }

void WindowManager::killTimers(HWND window) {
    std::erase_if(timers_, [window](const auto& kv) { return kv.first.first == window; });
}

bool WindowManager::hasTimerWithin(HWND window) const {
    for (const auto& [key, t] : timers_) {
        for (auto w = find(key.first); w; w = w->isChild() ? find(w->parent) : nullptr)
            if (w->handle == window) return true;
    }
    return false;
}

// The same name in any letter case always returns the same id; new names get ids from 0xC000
// upward.
UINT WindowManager::registerMessage(const std::string& name) {
    const std::string key = ansiUpper(name);
    auto it = registered_.find(key);
    if (it != registered_.end()) return it->second;
    UINT id = nextRegistered_++;
    registered_.emplace(key, id);
    return id;
}

}  // namespace win
