#pragma once
// A simulated CD-ROM drive: a mechanical and interface model that turns every
// read into a modelled duration spent on the machine's clock. It states the
// figures a perfect benchmark would measure on it, so the benchmark's accuracy
// can be tested.

#include "sim/Clock.h"
#include "sim/Disc.h"
#include "sim/DriveModel.h"

#include <cstdint>
#include <memory>
#include <span>

namespace sim {

// What a flawless benchmark would report on this drive.
struct ExpectedFigures {
    double read16k[9];       // KB/s at the nine locations, 16 KB reads
    double read2k[9];        // KB/s at the nine locations, 2 KB reads
    double randomAccessMs;   // without the command overhead
    double fullStrokeMs;     // without the command overhead
    double burst2k, burst8k, burst16k;  // KB/s
    double cpu4x, cpu8x, cpu12x;        // percent of the processor
};

enum class ReadStatus { Ok, NoDisc, ReadError };

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    std::size_t bytes = 0;
};

class OpticalDrive {
public:
    OpticalDrive(DriveModel model, Clock& clock, std::shared_ptr<const Disc> disc);
    ~OpticalDrive();

    const DriveModel& model() const;
    // Null when the tray is empty.
    const Disc* disc() const;
    void setDisc(std::shared_ptr<const Disc> disc);

    // Reads file bytes at a byte offset, spending the modelled time (seek,
    // rotation, transfer from the disc or the read-ahead cache, interface and
    // command overhead) on the clock.
    ReadResult read(const DiscEntry& file, std::uint64_t offset, std::span<std::byte> out);

    ExpectedFigures expected() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
