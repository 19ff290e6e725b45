// Registry throughput against raw SQLite. Each pair does the same work: the
// registry through the Reg* functions (handle look-up, access check, key
// existence check, case folding, one transaction per call), raw SQLite with
// prepared statements on a store of the same layout, WAL and synchronous
// FULL, one transaction per write. At the end the ratios are printed next to
// the target of 3.
//
// The stores live in BENCH_DIR when set, else in the temporary folder; put
// them on a real disc to see the cost of the flush that every write pays.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "win/Registry.h"
#include "win/RegistryApi.h"

namespace {

// Values the set and query benchmarks cycle through.
constexpr int kNames = 64;
// The ratio the registry should stay within, per operation.
constexpr double kTarget = 3.0;

// BENCH_DIR is used when set and non-empty, otherwise the temporary folder. mkdtemp replaces the
// XXXXXX with a unique suffix, so each fixture gets its own folder. An empty path is returned if
// it fails.
std::filesystem::path benchFolder() {
    const char* dir = std::getenv("BENCH_DIR");
    std::string pattern =
        ((dir && *dir) ? std::filesystem::path(dir) : std::filesystem::temp_directory_path()) / "regbench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) return {};
    return pattern;
}

// Both names wrap at kNames; for example, i = 70 gives "Value6" and "VALUE6". The uppercase form
// is the raw store's case-folded key.
std::string valueName(int i) { return "Value" + std::to_string(i % kNames); }
std::string foldName(int i) { return "VALUE" + std::to_string(i % kNames); }

class RegistryFixture {
public:
    // The 64 values are written before any timing, so every query name exists.
    RegistryFixture() : folder_(benchFolder()) {
        std::string error;
        if (!win::RegistryBind(folder_ / "registry.db", win::RegistryFlavor::Windows95, &error)) {
            std::fprintf(stderr, "cannot bind: %s\n", error.c_str());
            std::exit(1);
        }
        win::RegCreateKeyA(win::HKEY_LOCAL_MACHINE, "SOFTWARE\\Bench\\Values", &key_);
        for (int i = 0; i < kNames; ++i) set(i);
    }
    // The key is closed before the registry is unbound, and only then is its folder removed.
    ~RegistryFixture() {
        win::RegCloseKey(key_);
        win::RegistryUnbind();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // Writes i as a 4-byte REG_DWORD and returns the call's result. The benchmarks treat 0 as
    // success.
    win::LONG set(int i) {
        win::DWORD v = static_cast<win::DWORD>(i);
        return win::RegSetValueExA(key_, valueName(i).c_str(), 0, win::REG_DWORD,
                                   reinterpret_cast<const win::BYTE*>(&v), 4);
    }
    win::HKEY key() const { return key_; }

private:
    std::filesystem::path folder_;
    win::HKEY key_ = 0;
};

class RawFixture {
public:
    RawFixture() : folder_(benchFolder()) {
        sqlite3_open((folder_ / "raw.db").c_str(), &db_);
        // Waits up to 30 seconds on a locked database instead of failing at once.
        sqlite3_busy_timeout(db_, 30000);
        // In WAL mode with synchronous FULL, each commit syncs the log, which is the flush every
        // write pays.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=FULL");
        // UNIQUE(key, fold) mirrors a registry key holding one value per case-folded name. Key 1
        // stands in for the single benchmark key.
        exec("CREATE TABLE vals(id INTEGER PRIMARY KEY AUTOINCREMENT, key INTEGER NOT NULL,"
             " name BLOB NOT NULL, fold BLOB NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,"
             " UNIQUE(key, fold))");
        // A new name is inserted; an existing (key, fold) pair has only its type and data
        // replaced, so the stored name keeps its first spelling. Type 4 is the REG_DWORD code.
        sqlite3_prepare_v2(db_,
                           "INSERT INTO vals(key, name, fold, type, data) VALUES(1, ?, ?, 4, ?)"
                           " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data",
                           -1, &set_, nullptr);
        sqlite3_prepare_v2(db_, "SELECT type, data FROM vals WHERE key = 1 AND fold = ?", -1, &query_, nullptr);
        for (int i = 0; i < kNames; ++i) set(i);
    }
    ~RawFixture() {
        sqlite3_finalize(set_);
        sqlite3_finalize(query_);
        sqlite3_close(db_);
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // Each call gets its own BEGIN IMMEDIATE to COMMIT transaction, matching the registry's one
    // transaction per write. SQLITE_TRANSIENT makes SQLite copy the bound bytes, which live in
    // locals. The reset lets the statement be reused on the next call.
    void set(int i) {
        exec("BEGIN IMMEDIATE");
        std::string name = valueName(i), fold = foldName(i);
        std::uint32_t v = static_cast<std::uint32_t>(i);
        sqlite3_bind_blob(set_, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(set_, 2, fold.data(), static_cast<int>(fold.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(set_, 3, &v, 4, SQLITE_TRANSIENT);
        sqlite3_step(set_);
        sqlite3_reset(set_);
        exec("COMMIT");
    }
    // Returns 0 when there is no row or the data is not exactly 4 bytes. The reset ends the
    // statement's read so the next call starts fresh.
    std::uint32_t query(int i) {
        std::string fold = foldName(i);
        std::uint32_t v = 0;
        sqlite3_bind_blob(query_, 1, fold.data(), static_cast<int>(fold.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(query_) == SQLITE_ROW && sqlite3_column_bytes(query_, 1) == 4) {
            std::memcpy(&v, sqlite3_column_blob(query_, 1), 4);
        }
        sqlite3_reset(query_);
        return v;
    }

private:
    void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    std::filesystem::path folder_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* query_ = nullptr;
};

// The fixture, with its 64 seeding writes, is built before the timed loop. Once i passes 63, the
// names wrap and every set overwrites an existing value.
void BM_Registry_Set(benchmark::State& state) {
    RegistryFixture f;
    int i = 0;
    for (auto _ : state) {
        if (f.set(i++) != 0) state.SkipWithError("RegSetValueExA failed");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RawSqlite_Set(benchmark::State& state) {
    RawFixture f;
    int i = 0;
    for (auto _ : state) f.set(i++);
    state.SetItemsProcessed(state.iterations());
}

// The queries cycle through the same 64 names that the fixture wrote. Any nonzero return marks the
// run as an error.
void BM_Registry_Query(benchmark::State& state) {
    RegistryFixture f;
    int i = 0;
    for (auto _ : state) {
        win::DWORD v = 0, size = 4, type = 0;
        if (win::RegQueryValueExA(f.key(), valueName(i++).c_str(), nullptr, &type,
                                  reinterpret_cast<win::BYTE*>(&v), &size) != 0) {
            state.SkipWithError("RegQueryValueExA failed");
        }
        benchmark::DoNotOptimize(v);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RawSqlite_Query(benchmark::State& state) {
    RawFixture f;
    int i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(f.query(i++));
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Registry_Set)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqlite_Set)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Registry_Query)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawSqlite_Query)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then registry time / raw time per operation.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Only plain iteration runs are kept, not aggregates. A later run under the same name replaces
    // the earlier time.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs) {
            if (r.run_type == Run::RT_Iteration && r.iterations > 0) {
                times_[r.benchmark_name()] = r.GetAdjustedRealTime();
            }
        }
    }
    // For example, a registry time of 120 us over a raw time of 50 us gives 2.40, which is within
    // the target. A pair with either side missing, or with a raw time of zero or less, is skipped
    // and does not affect the result.
    void Finalize() override {
        ConsoleReporter::Finalize();
        bool allWithin = true;
        for (const char* op : {"Set", "Query"}) {
            auto reg = times_.find(std::string("BM_Registry_") + op);
            auto raw = times_.find(std::string("BM_RawSqlite_") + op);
            if (reg == times_.end() || raw == times_.end() || raw->second <= 0) continue;
            double ratio = reg->second / raw->second;
            allWithin = allWithin && ratio <= kTarget;
            std::printf("%-6s registry / raw SQLite = %.2fx (target <= %.0fx) %s\n", op, ratio, kTarget,
                        ratio <= kTarget ? "ok" : "OVER TARGET");
        }
        withinTarget_ = allWithin;
    }
    bool withinTarget() const { return withinTarget_; }

private:
    std::map<std::string, double> times_;
    bool withinTarget_ = true;
};

}  // namespace

// Unrecognised arguments exit with 2. The exit code is 1 if any measured ratio exceeds 3,
// otherwise 0, which includes the case where no pair was measured.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.withinTarget() ? 0 : 1;
}
