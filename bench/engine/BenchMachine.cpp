/*
 * Builds a throw-away machine in a per-process folder under the current directory, opens it as the
 * current machine, and deletes the folder when the object is destroyed. Every profile change goes
 * through set, which saves the profile, closes the machine and opens it again from the same
 * folder. hostTestDrive writes the test tree on the host and points drive E at it. openTestDisc
 * then finds the disc and fills the engine's timer globals, so it must come after any drive setup
 * and before any engine test. median reduces repeated timings to one number.
 */
#include "BenchMachine.h"

#include "TestDiscWriter.h"
#include "bench.h"
#include "win/FileApi.h"
#include "win/Machine.h"
#include "win/PerformanceCounter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace enginebench {

// The process id in the folder name keeps two runs at once from sharing a folder. Any failure here
// ends the process. The clock key is written last, through set, so the machine is reopened with
// it.
BenchMachine::BenchMachine(std::string_view clock) {
    // Under the build folder rather than /tmp: the unbuffered reads need a
    // file system that honours O_DIRECT.
    temp_ = std::filesystem::current_path() / ("engine-bench-" + std::to_string(::getpid()));
    folder_ = temp_ / "machine";
    std::filesystem::create_directories(temp_);
    std::string error;
    if (!win::Machine::create(folder_, "win98", &error) || !win::Machine::open(folder_, &error)) {
        std::fprintf(stderr, "cannot make a machine: %s\n", error.c_str());
        std::exit(1);
    }
    set("System", {{"clock", clock}});
}

// The test disc is closed before the machine that serves it. The error_code overload keeps a
// failed removal from throwing out of the destructor.
BenchMachine::~BenchMachine() {
    bench::CloseTestDisc();
    win::Machine::closeCurrent();
    std::error_code ec;
    std::filesystem::remove_all(temp_, ec);
}

// Each pair is written to the current machine's profile and then saved. The machine is closed and
// reopened from folder_ so that it runs with the saved keys. Every call costs one save and one
// reopen.
void BenchMachine::set(std::string_view section,
                       std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    auto& m = win::Machine::current();
    for (const auto& [k, v] : values) m.profile().set(section, k, v);
    std::string error;
    if (!m.saveProfile(&error)) {
        std::fprintf(stderr, "cannot save the profile: %s\n", error.c_str());
        std::exit(1);
    }
    win::Machine::closeCurrent();
    if (!win::Machine::open(folder_, &error)) {
        std::fprintf(stderr, "cannot reopen the machine: %s\n", error.c_str());
        std::exit(1);
    }
}

std::filesystem::path BenchMachine::hostTestDrive(std::uint32_t blocks) {
    const auto host = temp_ / "cdrom";
    std::string error;
    if (!testdisc::writeTestTree(host, blocks, &error)) {
        std::fprintf(stderr, "cannot write the test file: %s\n", error.c_str());
        std::exit(1);
    }
    set("Drive D", {{"type", "none"}});
    set("Drive E", {{"type", "cdrom"}, {"host", host.string()}});
    return host;
}

bool BenchMachine::openTestDisc() {
    bench::ScanCdDrives(std::span<const std::string>{});
    // Only a return of 2 counts as success here. Anything else prints the last open diagnostic and
    // returns false.
    if (bench::FindTestDisc() != 2) {
        std::fprintf(stderr, "the test disc cannot be opened unbuffered: %s\n", win::LastOpenDiagnostic().c_str());
        return false;
    }
    win::LARGE_INTEGER f;
    win::QueryPerformanceFrequency(&f);
    bench::TimerFrequency = f.QuadPart;
    // For example, a frequency of 10,000,000 gives 10,000 ticks per millisecond.
    bench::TicksPerMs = static_cast<double>(f.QuadPart) / 1000.0;
    return true;
}

// The vector is sorted as a copy. An odd count gives the middle value; an even count gives the
// upper of the two middle values, e.g. {1, 2, 3, 4} gives index 2, which is 3. An empty vector
// gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace enginebench
