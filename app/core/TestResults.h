#pragma once
// One run's measurements. Every row holds 100 values: index 0 is the pass in
// progress and, after a complete run, the average over all passes; index k
// is pass k.

#include <array>

namespace spindrel {

inline constexpr int kSlots = 100;
inline constexpr int kLocations = 9;
using Row = std::array<double, kSlots>;

// A local date and time as the reports write it.
struct LocalDateTime {
    int year = 1998;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct TestResults {
    std::array<Row, kLocations> read16k{};
    std::array<Row, kLocations> read2k{};
    Row randomAccess{};
    Row fullStroke{};
    std::array<Row, 4> cpu{};    // 4X, 8X, 12X, the user-defined or automatic speed
    std::array<Row, 3> burst{};  // 2k, 8k, 16k reads
    double max16k = 0, min16k = 0, avg16k = 0;
    double max2k = 0, min2k = 0, avg2k = 0;
    double weighted16k = 0;
    int driveSpeed = 0;    // KB per second, the 16k maximum rounded
    int autoCpuSpeed = 0;  // X; 0 when the automatic test cannot run
    LocalDateTime testStarted;
    LocalDateTime testFinished;

    // Calls f on every row of every array, in a fixed order.
    template <typename F>
    void forEachRow(F&& f)
    {
        for (auto& r : read16k) f(r);
        for (auto& r : read2k) f(r);
        f(randomAccess);
        f(fullStroke);
        for (auto& r : cpu) f(r);
        for (auto& r : burst) f(r);
    }
};

// Row of cpu that the user-defined and the automatic test share.
inline constexpr int kUserOrAutoCpuRow = 3;

}  // namespace spindrel
