/*
 * Turns a drive model into times. radiusMm maps a block to its place on the spiral,
 * blocksPerSecond derives the data rate there from the speed profile, and the media, revolution
 * and seek times are built on those two. The class keeps a reference to the model, which must
 * outlive it.
 */
#include "sim/DriveMechanics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

double DriveMechanics::radiusMm(std::uint32_t block) {
    // Blocks past kDiscBlocks are clamped to f = 1. For example, block 166,500 gives f = 0.5 and r
    // = sqrt(625 + 0.5 × 2739) ≈ 44.7 mm.
    const double f = std::min(1.0, block / kDiscBlocks);
    return std::sqrt(kInnerRadiusMm * kInnerRadiusMm +
                     f * (kOuterRadiusMm * kOuterRadiusMm - kInnerRadiusMm * kInnerRadiusMm));
}

double DriveMechanics::blocksPerSecond(std::uint32_t block) const {
    // 1X is 75 blocks per second, so a 24X rating gives 1,800 blocks per second.
    const double rated = model_.speedRating * 75.0;
    const double r = radiusMm(block);
    switch (model_.profile) {
    case SpeedProfile::CLV:
        return rated;
    case SpeedProfile::CAV:
        // For example, a 24X drive at 44.7 mm gives 1,800 × 44.7 / 58 ≈ 1,387 blocks per second.
        return rated * r / kOuterRadiusMm;
    case SpeedProfile::PCAV:
        return rated * std::min(1.0, r / kPcavKneeMm);
    }
    return rated;
}

double DriveMechanics::mediaSeconds(std::uint32_t first, std::uint32_t count) const {
    if (count == 0) return 0.0;
    // The rate hardly changes over a few blocks; take it at the middle one.
    return count / blocksPerSecond(first + count / 2);
}

double DriveMechanics::revolutionSeconds(std::uint32_t block) const {
    // The circumference at the block divided by the track speed in mm/s.
    return 2.0 * std::numbers::pi * radiusMm(block) / (blocksPerSecond(block) * kBlockLengthMm);
}

double DriveMechanics::seekSeconds(std::uint32_t from, std::uint32_t to) const {
    const double dr = std::abs(radiusMm(to) - radiusMm(from));
    // One track is 1.6 micrometres; closer than that needs no head movement.
    constexpr double kTrackPitchMm = 0.0016;
    if (dr < kTrackPitchMm) return 0.0;
    // d is the fraction of the data area crossed. Both branches give seekThirdMs at d = 1/3, and
    // the curve reaches seekFullMs at d = 1.
    const double d = dr / (kOuterRadiusMm - kInnerRadiusMm);
    double ms;
    if (d <= 1.0 / 3.0)
        ms = model_.seekMinMs + (model_.seekThirdMs - model_.seekMinMs) * std::sqrt(3.0 * d);
    else
        ms = model_.seekThirdMs +
             (model_.seekFullMs - model_.seekThirdMs) * (d - 1.0 / 3.0) / (2.0 / 3.0);
    return ms / 1000.0;
}

double DriveMechanics::interfaceSeconds(std::uint64_t bytes) const {
    return model_.interfaceMBps > 0 ? bytes / (model_.interfaceMBps * 1e6) : 0.0;
}

std::uint32_t DriveMechanics::cacheBlocks() const {
    // Blocks are 2 KB, so the buffer holds cacheKB / 2 blocks; without read-ahead it counts as 0.
    return model_.readAhead ? model_.cacheKB / 2 : 0;
}

}  // namespace sim
