// Wall time of one pass of every engine test, in the sequencer's order, on the
// simulated 24X drive in virtual time. Target: under 2 seconds.

#include "BenchMachine.h"
#include "bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

int main() {
    enginebench::BenchMachine machine("virtual");
    if (!machine.openTestDisc()) return 1;
    bench::ProgressHook = [](int) {};
    const auto t0 = std::chrono::steady_clock::now();
    double best16k = 0;
    // Nine reads start 40,250 blocks apart, from block 0 to block 322,000. The best speed is kept
    // for the automatic-speed check.
    for (int i = 0; i < 9; ++i) best16k = std::max(best16k, bench::TestRead16k(static_cast<win::DWORD>(i) * 40'250));
    for (int i = 0; i < 9; ++i) bench::TestRead2k(static_cast<win::DWORD>(i) * 40'250);
    for (int n : {1, 4, 8}) bench::TestBurst(n);
    // The overhead is stored before the random access test runs, which keeps the sequencer's
    // order.
    bench::osOverhead = bench::TestOsOverhead();
    bench::TestRandomAccess();
    bench::TestFullStroke();
    // Only this first call passes true; its result is stored as the baseline for the later calls.
    bench::cpuBaseline = bench::TestCpu(280'000, 8, 300, true);
    bench::TestCpu(283'000, 8, 300, false);
    bench::TestCpu(286'000, 8, 600, false);
    bench::TestCpu(290'000, 8, 900, false);
    // For example, a best speed of 3,600 gives 24, which is in range, so the extra test runs at
    // 1,800. Results below 13 or above 60 skip it.
    const int autoSpeed = static_cast<int>(best16k) / 150;
    if (autoSpeed >= 13 && autoSpeed <= 60) bench::TestCpu(297'000, 8, autoSpeed * 75, false);
    // The timing starts after the machine is made and the disc is opened, so only the tests count.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("one pass of every engine test on the simulated 24X drive (virtual time): %.3f s wall "
                "(target under 2 s)\n",
                wall);
    return 0;
}
