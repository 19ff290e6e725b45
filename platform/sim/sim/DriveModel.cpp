// The presets of simulated CD-ROM drives. What the parameters mean:
//  - speedRating, profile: the X rating and how the data rate runs over the
//    radius. CLV keeps the rating everywhere; CAV reaches it only at the outer
//    edge (the inner edge runs at 25/58 of it); P-CAV runs at constant angular
//    speed near the centre and at the rating from the knee radius outwards.
//  - spinUpSeconds: getting a stopped disc up to speed before the first read;
//    spinDownSeconds: idle time after which the drive stops the disc.
//  - seekMinMs, seekThirdMs, seekFullMs: head movement over one track, a third
//    of the data area and all of it. Short seeks grow with the square root of
//    the distance, long ones linearly. CLV drives include the change of the
//    spindle speed in these figures.
//  - rotational latency: half a revolution at the target radius (the average
//    wait for the block to come under the head), derived from the profile.
//  - commandOverheadMs: host driver and drive firmware for one command.
//  - cacheKB, readAhead: the buffer the drive fills with the blocks following
//    the last read while it is otherwise idle. Without read-ahead a sequential
//    read that arrives late waits for the disc to come round again.
//  - interfaceMBps: transfer from the buffer to the host (PIO or UDMA mode).
//  - errorFirstBlock..errorLastBlock: disc blocks that cannot be read.

#include "sim/DriveModel.h"

#include <array>

namespace sim {
namespace {

DriveModel make(std::string name, double rating, SpeedProfile profile, double spinUp,
                double seekMin, double seekThird, double seekFull, double overhead,
                std::uint32_t cacheKB, double interfaceMBps, std::string interfaceName) {
    DriveModel m;
    m.name = std::move(name);
    m.speedRating = rating;
    m.profile = profile;
    m.spinUpSeconds = spinUp;
    m.spinDownSeconds = 30.0;
    m.seekMinMs = seekMin;
    m.seekThirdMs = seekThird;
    m.seekFullMs = seekFull;
    m.commandOverheadMs = overhead;
    m.cacheKB = cacheKB;
    m.readAhead = true;
    m.interfaceMBps = interfaceMBps;
    m.interfaceName = std::move(interfaceName);
    return m;
}

// Interface rates in MB/s (10^6 bytes) of the usual modes.
constexpr double kPio0 = 3.3, kPio2 = 8.3, kPio3 = 11.1, kPio4 = 16.6;
constexpr double kUdma2 = 33.3, kUdma4 = 66.7, kSata150 = 150.0;

std::array<DriveModel, 10> presets() {
    using enum SpeedProfile;
    return {
        make("1x-clv", 1, CLV, 1.5, 20, 250, 500, 2.0, 16, kPio0, "PIO 0"),
        make("2x-clv", 2, CLV, 1.5, 15, 190, 380, 1.5, 64, kPio2, "PIO 2"),
        make("4x-clv", 4, CLV, 1.2, 10, 140, 280, 1.0, 128, kPio3, "PIO 3"),
        make("8x-clv", 8, CLV, 1.5, 8, 110, 220, 0.8, 128, kPio4, "PIO 4"),
        make("16x-cav", 16, CAV, 2.0, 4, 90, 180, 0.6, 256, kPio4, "PIO 4"),
        make("24x-cav", 24, CAV, 2.5, 3, 85, 160, 0.5, 128, kPio4, "PIO 4"),
        make("32x-cav", 32, CAV, 2.5, 3, 80, 150, 0.5, 256, kUdma2, "UDMA 2"),
        make("52x-cav", 52, CAV, 3.0, 2, 75, 140, 0.4, 512, kUdma2, "UDMA 2"),
        make("52x-pcav", 52, PCAV, 3.0, 2, 75, 140, 0.4, 512, kUdma4, "UDMA 4"),
        make("modern-48x", 48, CAV, 1.0, 1, 55, 100, 0.15, 2048, kSata150, "SATA 150"),
    };
}

}  // namespace

std::optional<DriveModel> presetByName(std::string_view name) {
    for (auto& m : presets()) {
        if (m.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            auto a = static_cast<unsigned char>(name[i]);
            auto b = static_cast<unsigned char>(m.name[i]);
            if (a >= 'A' && a <= 'Z') a = static_cast<unsigned char>(a + 32);
            same = a == b;
        }
        if (same) return std::move(m);
    }
    return std::nullopt;
}

std::vector<std::string> presetNames() {
    std::vector<std::string> names;
    for (const auto& m : presets()) names.push_back(m.name);
    return names;
}

}  // namespace sim
