// On a host-folder CD-ROM drive holding a full test file, the engine's 16 KB
// sequential speed and random access time next to fio's for the same reads
// (--direct=1, queue depth 1, the same 2 MB window read eight times over so
// that fio's start-up does not count), in one run, as
// ratios. Target for the sequential ratio: 0.95 to 1.05.
//
// engine_fio_bench [FOLDER]: FOLDER holds BENCHMARKS/CDSPINDREL/CDDEMO.DAT
// (from make-test-disc, on the drive to measure); without it a test file is
// written to a temporary folder on the current file system.

#include "BenchMachine.h"
#include "bench.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <cstdlib>
#include <vector>
#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Runs a command and returns its standard output.
std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe) return out;
    std::array<char, 4096> buf;
    while (std::fgets(buf.data(), buf.size(), pipe.get())) out += buf.data();
    return out;
}

// From fio's JSON report: the first job's read bandwidth in KB/s and mean
// latency (submission and completion) in milliseconds.
struct FioRead {
    double kbPerSecond = 0;
    double meanLatencyMs = 0;
};

FioRead parseFio(const std::string& json) {
    // fio may print notes before the report.
    const auto brace = json.find('{');
    if (brace == std::string::npos) return {};
    const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.substr(brace)));
    const auto read = doc.object()["jobs"].toArray().at(0).toObject()["read"].toObject();
    FioRead r;
    r.kbPerSecond = read["bw_bytes"].toDouble() / 1024.0;
    r.meanLatencyMs = read["lat_ns"].toObject()["mean"].toDouble() / 1e6;
    return r;
}

// A second reference: dd reading the same 2 MB unbuffered in 16 KB blocks.
double ddKBps(const std::string& file, std::uint64_t offset) {
    // dd cannot loop over a window; it reads eight times the window once.
    const std::string out = run("dd if='" + file + "' of=/dev/null iflag=direct,skip_bytes bs=16k count=1024 skip=" +
                                std::to_string(offset) + " 2>&1");
    // "... copied, 0.0123 s, ..."
    const auto at = out.find("copied, ");
    if (at == std::string::npos) return 0;
    const double seconds = std::strtod(out.c_str() + at + 8, nullptr);
    return seconds > 0 ? 16384.0 / seconds : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (run("command -v fio").empty()) {
        std::fprintf(stderr, "fio is not installed\n");
        return 1;
    }
    enginebench::BenchMachine machine("real");
    std::filesystem::path host;
    if (argc > 1) {
        host = argv[1];
        machine.set("Drive D", {{"type", "none"}});
        machine.set("Drive E", {{"type", "cdrom"}, {"host", host.string()}});
    } else {
        host = machine.hostTestDrive(330'000);
    }
    // A freshly written file is still being written back; reads would queue behind it.
    ::sync();
    if (!machine.openTestDisc()) return 1;
    bench::ProgressHook = [](int) {};
    const std::string file = (host / "BENCHMARKS" / "CDSPINDREL" / "CDDEMO.DAT").string();

    std::printf("test file: %s\n", file.c_str());
    std::printf("%-10s %12s %12s %8s %12s %8s\n", "location", "engine KB/s", "fio KB/s", "ratio", "dd KB/s",
                "ratio");
    for (int i : {0, 4, 8}) {
        const std::uint64_t block = static_cast<std::uint64_t>(i) * 40'250;
        // Five turns each, alternating who reads the place first; medians.
        std::vector<double> engineRuns, fioRuns, ddRuns;
        for (int turn = 0; turn < 5; ++turn) {
            engineRuns.push_back(bench::TestRead16k(static_cast<win::DWORD>(block)));
            // The engine's timed reads: 128 reads of 16 KB after 1 + 4 x 8 blocks.
            const std::uint64_t offset = (block + 33) * 2048;
            fioRuns.push_back(
                parseFio(run("fio --name=seq --filename='" + file +
                             "' --readonly --direct=1 --rw=read --bs=16k --iodepth=1 --ioengine=psync --offset=" +
                             std::to_string(offset) + " --size=2m --loops=8 --output-format=json 2>/dev/null"))
                    .kbPerSecond);
            ddRuns.push_back(ddKBps(file, offset));
        }
        const double ours = enginebench::median(engineRuns);
        const double theirs = enginebench::median(fioRuns);
        const double dd = enginebench::median(ddRuns);
        std::printf("%-10s %12.0f %12.0f %8.3f %12.0f %8.3f\n",
                    (std::to_string(i * 80.5).substr(0, 5) + "mb").c_str(), ours, theirs,
                    theirs > 0 ? ours / theirs : 0.0, dd, dd > 0 ? ours / dd : 0.0);
    }

    bench::osOverhead = bench::TestOsOverhead();
    const double random = bench::TestRandomAccess();
    // fio: 200 random 2 KB reads over the first 270,000 blocks.
    const double fioMs =
        parseFio(run("fio --name=rnd --filename='" + file +
                     "' --readonly --direct=1 --rw=randread --bs=2k --iodepth=1 --ioengine=psync --size=" +
                     std::to_string(270'000ull * 2048) +
                     " --number_ios=200 --randrepeat=1 --output-format=json 2>/dev/null"))
            .meanLatencyMs;
    std::printf("random access: engine %.3f ms (+ overhead %.3f ms = %.3f ms per read), fio %.3f ms per read, "
                "ratio %.3f\n",
                random, bench::osOverhead, random + bench::osOverhead, fioMs,
                fioMs > 0 ? (random + bench::osOverhead) / fioMs : 0.0);
    return 0;
}
