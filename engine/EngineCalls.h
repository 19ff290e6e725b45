#pragma once
// The engine's private helpers: the platform calls it makes, the counter
// reading, and the fixed pattern in which every timed test reports.

#include "bench.h"

#include "win/PerformanceCounter.h"

#include <cstdint>
#include <string>

namespace bench::detail {

// One reading of the performance counter.
inline std::int64_t Counter() {
    win::LARGE_INTEGER now;
    win::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

// Start of every timed test: the status text, progress 0, pending messages.
void BeginTest(const std::string& status);
// A progress point: the percentage, pending messages. True when the user has
// asked to cancel and the test's loop is to stop.
bool ProgressPoint(double fraction);

}  // namespace bench::detail
