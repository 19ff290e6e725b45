/*
 * Forwards the Windows timing calls to the current machine's clock, and fails with
 * ERROR_INVALID_PARAMETER when an output pointer is null.
 */
#include "win/PerformanceCounter.h"

#include "win/Machine.h"
#include "win/errors.h"

#include <cmath>
#include <sim/Clock.h>
#include <thread>

namespace win {

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    if (!frequency) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    frequency->QuadPart = Machine::current().clock().frequency();
    return TRUE;
}

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
    if (!count) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    count->QuadPart = Machine::current().clock().readCounter();
    return TRUE;
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    // Milliseconds become seconds for the clock, so Sleep(1500) asks it for 1.5.
    Machine::current().clock().sleep(milliseconds / 1000.0);
}

DWORD GetTickCount() {
    double ms = std::floor(Machine::current().clock().now() * 1000.0);
    // Masking to 32 bits makes the count wrap: 4,294,967,296 ms reads as 0.
    return static_cast<DWORD>(static_cast<std::uint64_t>(ms) & 0xFFFFFFFFu);
}

}  // namespace win
