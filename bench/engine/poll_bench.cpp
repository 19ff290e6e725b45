// Polls per millisecond of the processor test's calibration loop (real clock)
// next to how fast the host reads its monotonic clock in a bare loop, with the
// host's clock source named: a slow clock source slows the poll loop.

#include "BenchMachine.h"
#include "bench.h"
#include "sim/ClockSource.h"

#include <chrono>
#include <cstdio>
#include <time.h>

int main() {
    enginebench::BenchMachine machine("real");
    if (!machine.openTestDisc()) return 1;
    bench::ProgressHook = [](int) {};

    const double polls = bench::TestCpu(280'000, 8, 300, true);

    // The bare rate: clock_gettime in a loop for one second.
    long reads = 0;
    timespec ts{};
    const auto t0 = std::chrono::steady_clock::now();
    const auto until = t0 + std::chrono::seconds(1);
    while (std::chrono::steady_clock::now() < until) {
        ::clock_gettime(CLOCK_MONOTONIC, &ts);
        reads += 2;  // the loop condition reads the clock as well
    }
    const double raw = reads / 1000.0;
    const std::string source = sim::hostClockSource();
    std::printf("clock source: %s\n", source.empty() ? "(not known)" : source.c_str());
    std::printf("calibration loop: %.0f polls per ms\n", polls);
    std::printf("bare clock reads: %.0f per ms\n", raw);
    std::printf("the poll loop runs at %.1f %% of the bare rate\n", polls / raw * 100);
    return 0;
}
