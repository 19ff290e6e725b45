/*
 * Named and unnamed events live in a SharedRegion whose header holds a 0/1 state word and the
 * reset mode, so each handle opened on the same name reaches the same word. CreateEventA and
 * OpenEventA wrap a region in an EventObject and register it as a kernel object. SetEvent and
 * ResetEvent look the handle up, check its access, and store into the word; set also wakes every
 * futex waiter. wait() loops: it takes the signal when the word is 1, and otherwise sleeps on the
 * futex until the word changes or the time runs out.
 */
#include "win/Events.h"

#include "win/SharedRegion.h"
#include "win/errors.h"

#include <chrono>
#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace win {
namespace {

// The futex word of the region is 0 (not signalled) or 1 (signalled). The
// futex calls are the shared (not process-private) kind, since the word may
// live in a file mapped by several processes.
constexpr std::uint32_t kSignalled = 1;

void futexWakeAll(std::uint32_t* word) {
    syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0);
}

// The relative timeout is split into seconds and nanoseconds, e.g. 1.5 s gives tv_sec 1 and
// tv_nsec 500000000. The kernel returns at once when the word no longer equals expected; the
// result is ignored because the caller loops and reads the word again.
void futexWait(std::uint32_t* word, std::uint32_t expected, std::chrono::nanoseconds timeout) {
    timespec ts{};
    ts.tv_sec = static_cast<time_t>(timeout.count() / 1'000'000'000);
    ts.tv_nsec = static_cast<long>(timeout.count() % 1'000'000'000);
    syscall(SYS_futex, word, FUTEX_WAIT, expected, &ts, nullptr, 0);
}

class EventObject : public WaitableObject {
public:
    EventObject(std::shared_ptr<SharedRegion> region, DWORD access) : region_(std::move(region)), access_(access) {}
    const char* kind() const override { return "event"; }
    DWORD access() const { return access_; }

    // The store comes before the wake, so a woken waiter already sees 1.
    void set() {
        region_->state().store(kSignalled);
        futexWakeAll(&region_->header().state);
    }
    void reset() { region_->state().store(0); }

    DWORD wait(DWORD timeoutMs) override {
        using clock = std::chrono::steady_clock;
        const bool forever = timeoutMs == INFINITE;
        const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
        const bool manual = region_->header().manualReset != 0;
        // The value from state() serves for the load, the compare-exchange and the store on the
        // same word the futex calls use.
        auto state = region_->state();
        for (;;) {
            std::uint32_t value = state.load();
            if (value == kSignalled) {
                // An auto-reset event lets exactly one waiter through.
                if (manual || state.compare_exchange_strong(value, 0)) return WAIT_OBJECT_0;
                continue;
            }
            // An INFINITE wait sleeps in one-hour slices and never reaches the timeout branch;
            // deadline is only read for finite waits.
            auto left = forever ? std::chrono::nanoseconds(std::chrono::hours(1)) : deadline - clock::now();
            if (left <= std::chrono::nanoseconds::zero()) return WAIT_TIMEOUT;
            futexWait(&region_->header().state, value, left);
        }
    }

private:
    std::shared_ptr<SharedRegion> region_;
    DWORD access_;
};

// Shared by SetEvent and ResetEvent: a handle of another kind gives ERROR_INVALID_HANDLE, and one
// opened without EVENT_MODIFY_STATE gives ERROR_ACCESS_DENIED.
std::shared_ptr<EventObject> eventFor(HANDLE handle) {
    auto event = kernelObjectAs<EventObject>(handle);
    if (!event) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return nullptr;
    }
    if (!(event->access() & EVENT_MODIFY_STATE)) {
        SetLastError(static_cast<DWORD>(ERROR_ACCESS_DENIED));
        return nullptr;
    }
    return event;
}

}  // namespace

HANDLE CreateEventA(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCSTR name) {
    bool existed = false;
    // A null name becomes the empty name. The initialiser writes the reset mode and the initial
    // state into the header.
    auto region = SharedRegion::create(SharedRegion::Kind::Event, name ? name : "", 0, &existed,
                                       [&](SharedRegion::Header& h) {
                                           h.manualReset = manualReset ? 1 : 0;
                                           h.state = initialState ? kSignalled : 0;
                                       });
    if (!region) return 0;
    // The last error left by create is saved and restored around addKernelObject, so the caller
    // still sees what create reported.
    DWORD error = GetLastError();
    HANDLE handle = addKernelObject(std::make_shared<EventObject>(std::move(region), EVENT_ALL_ACCESS));
    SetLastError(error);
    return handle;
}

HANDLE OpenEventA(DWORD desiredAccess, BOOL, LPCSTR name) {
    auto region = SharedRegion::open(SharedRegion::Kind::Event, name ? name : "");
    if (!region) return 0;
    // The requested access becomes the handle's access, so an event opened without
    // EVENT_MODIFY_STATE can be waited on but not set or reset.
    return addKernelObject(std::make_shared<EventObject>(std::move(region), desiredAccess));
}

BOOL SetEvent(HANDLE handle) {
    auto event = eventFor(handle);
    if (!event) return FALSE;
    event->set();
    return TRUE;
}

BOOL ResetEvent(HANDLE handle) {
    auto event = eventFor(handle);
    if (!event) return FALSE;
    event->reset();
    return TRUE;
}

}  // namespace win
