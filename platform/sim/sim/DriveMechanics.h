#pragma once
// The mechanics of a simulated drive as pure functions of its model: where a
// block lies on the disc, how fast the disc delivers it there, how long a
// seek, half a revolution and an interface transfer take.

#include "sim/DriveModel.h"

#include <cstdint>

namespace sim {

class DriveMechanics {
public:
    explicit DriveMechanics(const DriveModel& model) : model_(model) {}

    // Radius in millimetres of a disc block. The spiral has a constant track
    // pitch, so the area swept grows linearly with the block number.
    static double radiusMm(std::uint32_t block);
    // Blocks per second that the disc delivers at the block.
    double blocksPerSecond(std::uint32_t block) const;
    // Seconds for the disc to deliver count blocks from first on.
    double mediaSeconds(std::uint32_t first, std::uint32_t count) const;
    double revolutionSeconds(std::uint32_t block) const;
    // Head movement between two blocks, 0 when they are on the same track.
    double seekSeconds(std::uint32_t from, std::uint32_t to) const;
    // Transfer of bytes from the drive's buffer to the host.
    double interfaceSeconds(std::uint64_t bytes) const;
    std::uint32_t cacheBlocks() const;

    // The disc's data area: radius of its first and last block and its size
    // in blocks (a 74-minute disc); blocks beyond it keep to the outer edge.
    static constexpr double kInnerRadiusMm = 25.0;
    static constexpr double kOuterRadiusMm = 58.0;
    static constexpr double kDiscBlocks = 333000.0;
    // Where a P-CAV drive reaches its rating and turns to constant linear speed.
    static constexpr double kPcavKneeMm = 40.0;
    // Length of one block along the track: 1X is 75 blocks per second at 1.2 m/s.
    static constexpr double kBlockLengthMm = 16.0;

private:
    const DriveModel& model_;
};

}  // namespace sim
