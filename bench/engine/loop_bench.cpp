// What the engine's timed loop adds to a raw read, per read: the 16 KB
// sequential test on a host-folder CD-ROM drive (real clock, unbuffered reads)
// against the same reads in a bare loop, once through the platform's ReadFile
// and once through pread with O_DIRECT. Target: under 1 %.

#include "BenchMachine.h"
#include "bench.h"
#include "win/FileApi.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

constexpr int kReadsPerRound = 32;
constexpr win::DWORD kBlocks = 8;
constexpr std::uint32_t kFileBlocks = 40'000;

using Clock = std::chrono::steady_clock;

// Four rounds of 32 reads after a positioning read and four untimed reads,
// the second-highest round speed, as seconds per read.
double secondsPerRead(const std::function<void(std::uint64_t offset)>& readAt,
                      const std::function<void()>& readNext, std::uint32_t start) {
    readAt(std::uint64_t{start} * 2048);
    for (int i = 0; i < 4; ++i) readNext();
    std::array<double, 4> rounds{};
    auto t0 = Clock::now();
    for (auto& r : rounds) {
        for (int j = 0; j < kReadsPerRound; ++j) readNext();
        const auto t1 = Clock::now();
        r = std::chrono::duration<double>(t1 - t0).count();
        t0 = t1;
    }
    // The second-highest speed is the second-shortest round.
    std::sort(rounds.begin(), rounds.end());
    return rounds[1] / kReadsPerRound;
}

}  // namespace

int main() {
    enginebench::BenchMachine machine("real");
    const auto host = machine.hostTestDrive(kFileBlocks);
    if (!machine.openTestDisc()) return 1;
    bench::ProgressHook = [](int) {};
    bench::StatusHook = [](const std::string&) {};

    alignas(4096) static std::byte buffer[kBlocks * 2048];
    const int fd = ::open((host / "BENCHMARKS/CDSPINDREL/CDDEMO.DAT").c_str(), O_RDONLY | O_DIRECT);
    if (fd < 0) {
        std::perror("open O_DIRECT");
        return 1;
    }
    std::uint64_t pos = 0;

    std::vector<double> engine, platform, posix;
    for (int trial = 0; trial < 36; ++trial) {
        const auto start = static_cast<std::uint32_t>(trial * 1000);
        // Whoever reads a place first may find the device's own cache cold, so
        // the three take turns at going first.
        const std::function<void()> runs[3] = {
            [&] { engine.push_back(512.0 / bench::TestRead16k(start) / kReadsPerRound); },
            [&] {
                platform.push_back(secondsPerRead(
                    [](std::uint64_t offset) {
                        win::LONG high = static_cast<win::LONG>(offset >> 32);
                        win::SetFilePointer(bench::TestFile, static_cast<win::LONG>(offset), &high,
                                            win::FILE_BEGIN);
                        win::DWORD got;
                        win::ReadFile(bench::TestFile, buffer, 2048, &got, nullptr);
                    },
                    [] {
                        win::DWORD got;
                        win::ReadFile(bench::TestFile, buffer, kBlocks * 2048, &got, nullptr);
                    },
                    start));
            },
            [&] {
                posix.push_back(secondsPerRead(
                    [&](std::uint64_t offset) {
                        pos = offset + (::pread(fd, buffer, 2048, static_cast<off_t>(offset)) > 0 ? 2048 : 0);
                    },
                    [&] {
                        const auto n = ::pread(fd, buffer, kBlocks * 2048, static_cast<off_t>(pos));
                        if (n > 0) pos += static_cast<std::uint64_t>(n);
                    },
                    start));
            },
        };
        for (int k = 0; k < 3; ++k) runs[(trial + k) % 3]();
    }
    ::close(fd);
    const double e = enginebench::median(engine), p = enginebench::median(platform),
                 x = enginebench::median(posix);
    std::printf("16 KB unbuffered read on a host-folder drive, median of %zu trials\n", engine.size());
    std::printf("  engine timed loop        %8.2f us per read\n", e * 1e6);
    std::printf("  bare loop, ReadFile      %8.2f us per read\n", p * 1e6);
    std::printf("  bare loop, pread O_DIRECT%8.2f us per read\n", x * 1e6);
    std::printf("  engine loop adds %+.2f %% to ReadFile, %+.2f %% to pread (target under 1 %%)\n",
                (e / p - 1) * 100, (e / x - 1) * 100);
    // The progress points give up the time slice (Sleep 0) twice a round; on
    // a busy host that is where the extra time goes.
    const auto y0 = Clock::now();
    constexpr int kYields = 20000;
    for (int i = 0; i < kYields; ++i) bench::ProcessPending();
    const double yield = std::chrono::duration<double>(Clock::now() - y0).count() / kYields;
    std::printf("  ProcessPending costs %.2f us here; two per 32 reads are %.2f %% of a bare read\n", yield * 1e6,
                2 * yield / kReadsPerRound / p * 100);
    return 0;
}
