#pragma once
// Time as the machine's clock keeps it: the high-resolution counter, Sleep
// and the millisecond tick count. On the virtual clock, reading the counter
// costs the profile's poll cost and Sleep moves time on by its duration, so
// a program that waits by polling or sleeping finishes at once and measures
// the same figures every run.

#include "win/types.h"

namespace win {

// The counter frequency of the profile (1,193,180 Hz by default); never fails.
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// Sleep(0) gives up the rest of the time slice and spends no virtual time.
void Sleep(DWORD milliseconds);
// Milliseconds since the machine's clock started, wrapping at 2^32.
DWORD GetTickCount();

}  // namespace win
