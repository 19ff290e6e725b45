// Resolving Windows paths in a folder of 10,000 files: the exact name, the
// name in another case (answered from the folder's cached listing), an 8.3
// short name, opening a file, and a search through the whole folder.
//
// The machine is made in a temporary folder; the user's machine is not
// touched.

#include "win/FileApi.h"
#include "win/FindFile.h"
#include "win/Machine.h"
#include "win/PathApi.h"
#include "win/PathResolver.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <thread>

namespace {

using win::DWORD;
using win::MAX_PATH;

// Used for the file names, for the range of the random picks and for the count the whole-folder
// search must reach.
constexpr int kFiles = 10000;

class BenchMachine {
public:
    // Each file holds its own index as text. The 200 ms wait comes after the last write, so the
    // folder can settle before any benchmark runs.
    BenchMachine() {
        std::random_device rd;
        folder_ = std::filesystem::temp_directory_path() / ("win-machine-bench-" + std::to_string(rd()));
        std::string error;
        if (!win::Machine::create(folder_, "win98", &error) || !win::Machine::open(folder_, &error)) {
            std::fprintf(stderr, "cannot make the machine: %s\n", error.c_str());
            std::exit(1);
        }
        // The files go under drives/c, the host side of the C:\Big Folder paths the benchmarks
        // resolve.
        auto big = folder_ / "drives" / "c" / "Big Folder";
        std::filesystem::create_directories(big);
        for (int i = 0; i < kFiles; ++i) std::ofstream(big / name(i)) << i;
        // A listing is kept only once the folder has settled (see DirCache).
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ~BenchMachine() {
        win::Machine::closeCurrent();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // The index is padded to five digits; for example, 42 gives "Measurement Record 00042.data".
    static std::string name(int i) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "Measurement Record %05d.data", i);
        return buf;
    }

private:
    std::filesystem::path folder_;
};

// Built on the first call and shared by all benchmarks. It is destroyed at exit, which closes the
// machine and removes its folder.
BenchMachine& machine() {
    static BenchMachine m;
    return m;
}

// The other-case form uppercases the whole path, drive letter and extension included.
std::string winPath(int i, bool otherCase) {
    std::string p = "C:\\Big Folder\\" + BenchMachine::name(i);
    if (otherCase)
        for (char& c : p) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return p;
}

// The fixed seed gives the same 1024 paths on every run. The paths are built before the timed
// loop, so only resolution is measured, and the loop cycles through them with i modulo 1024. A
// path that does not resolve, or resolves to something that does not exist, marks the run as an
// error.
void resolve(benchmark::State& state, bool otherCase) {
    machine();
    std::mt19937 rng(42);
    std::vector<std::string> paths;
    for (int i = 0; i < 1024; ++i) paths.push_back(winPath(static_cast<int>(rng() % kFiles), otherCase));
    std::size_t i = 0;
    for (auto _ : state) {
        DWORD error = 0;
        auto r = win::resolvePath(win::Machine::current(), paths[i++ % paths.size()], &error);
        if (!r || !r->exists) state.SkipWithError("a path did not resolve");
        benchmark::DoNotOptimize(r);
    }
}

void BM_ResolveExactCase(benchmark::State& state) { resolve(state, false); }
void BM_ResolveOtherCase(benchmark::State& state) { resolve(state, true); }

// The short name is looked up once, outside the loop; the loop times only resolving it back.
void BM_ResolveShortName(benchmark::State& state) {
    machine();
    char shortPath[MAX_PATH];
    if (!win::GetShortPathNameA(winPath(7777, false).c_str(), shortPath, sizeof shortPath))
        state.SkipWithError("no short name");
    for (auto _ : state) {
        DWORD error = 0;
        auto r = win::resolvePath(win::Machine::current(), shortPath, &error);
        if (!r || !r->exists) state.SkipWithError("the short name did not resolve");
        benchmark::DoNotOptimize(r);
    }
}

void BM_OpenAndClose(benchmark::State& state) {
    machine();
    // The uppercased path means every open also goes through the other-case lookup.
    std::string p = winPath(4242, true);
    for (auto _ : state) {
        win::HANDLE h = win::CreateFileA(p.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING, 0, 0);
        if (h == win::INVALID_HANDLE_VALUE) state.SkipWithError("open failed");
        win::CloseHandle(h);
    }
}

// Each iteration must find exactly kFiles matches. Items processed is iterations times 10,000, so
// the reported rate is files per second.
void BM_FindWholeFolder(benchmark::State& state) {
    machine();
    for (auto _ : state) {
        win::WIN32_FIND_DATAA data;
        int found = 0;
        win::HANDLE h = win::FindFirstFileA("C:\\Big Folder\\*.data", &data);
        if (h == win::INVALID_HANDLE_VALUE) state.SkipWithError("nothing found");
        do ++found;
        while (win::FindNextFileA(h, &data));
        win::FindClose(h);
        if (found != kFiles) state.SkipWithError("not every file was found");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

BENCHMARK(BM_ResolveExactCase);
BENCHMARK(BM_ResolveOtherCase);
BENCHMARK(BM_ResolveShortName);
BENCHMARK(BM_OpenAndClose);
BENCHMARK(BM_FindWholeFolder)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
