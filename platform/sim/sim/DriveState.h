#pragma once
// What a simulated drive is doing between two commands: whether the disc
// turns, where the head is, and which blocks its read-ahead buffer holds or is
// filling. One call, access(), turns a read command into its completion time;
// the drive spends that time on the clock.

#include "sim/DriveMechanics.h"
#include "sim/DriveModel.h"

#include <cstdint>

namespace sim {

class DriveState {
public:
    explicit DriveState(const DriveModel& model) : model_(model), mech_(model) {}

    // A command for count disc blocks from first, arriving at time now (in the
    // clock's seconds). Returns the time at which the data has reached the host.
    double access(std::uint32_t first, std::uint32_t count, double now);
    // The disc was changed or taken out: the drive starts from rest.
    void reset();

    const DriveMechanics& mechanics() const { return mech_; }

private:
    // Moves the read-ahead on to time t: the head goes on reading after the
    // last command until the buffer holds cacheBlocks blocks beyond what the
    // host has taken.
    void advanceStream(double t);

    const DriveModel& model_;
    DriveMechanics mech_;
    bool spinning_ = false;
    double lastActivity_ = 0.0;
    bool streamValid_ = false;
    std::uint32_t streamOrigin_ = 0;  // first block read since the last seek
    std::uint32_t streamNext_ = 0;    // next block under the head
    double streamTime_ = 0.0;         // when the head starts reading streamNext_
    std::uint32_t hostNext_ = 0;      // block after the last one delivered
};

}  // namespace sim
