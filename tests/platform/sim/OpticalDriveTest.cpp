/*
 * Tests the simulated optical drive and its mechanics on a virtual clock, whose now() the drive
 * moves on by its modelled durations, so each read's cost can be measured exactly. Rig puts
 * together a clock, the shared test disc, a drive from a named preset or a given model, and one
 * file of that disc. Its timedRead turns block numbers within that file into byte offsets and
 * reports how far the clock moved. The tests cover the preset table, the rate and seek curves,
 * read-ahead, spin-down, injected errors, an empty tray, parameter overrides, the figures a drive
 * states, and the real clock waiting out the same time.
 */
#include "sim/DriveMechanics.h"
#include "sim/OpticalDrive.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

constexpr std::int64_t kFrequency = 1'193'180;
constexpr double kPollCost = 1e-6;

// One simulated drive on its own virtual clock, holding the test disc.
struct Rig {
    // When override is given, the preset name is not looked up, so tests pass an empty name with
    // it. Members are built in declaration order, so clock and disc must stay declared above
    // drive, which takes both, and disc must stay above file.
    explicit Rig(const std::string& preset, sim::DriveModel* override = nullptr)
        : clock(sim::makeVirtualClock(kFrequency, kPollCost)),
          disc(std::make_shared<const sim::Disc>(sim::Disc::testDisc())),
          drive(override ? *override : *sim::presetByName(preset), *clock, disc),
          file(*disc->lookup("\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT")) {}

    // Seconds the read of blocks of the test file took.
    double timedRead(std::uint32_t block, std::uint32_t blocks, sim::ReadStatus* status = nullptr) {
        const double t0 = clock->now();
        // The offset is computed in 64 bits because block * 2048 would pass the 32-bit range from
        // block 2'097'152 on. first(blocks * 2048) needs blocks to be 16 or fewer, since buffer
        // holds 32768 bytes.
        const auto r = drive.read(file, std::uint64_t{block} * 2048,
                                  std::span(buffer).first(blocks * 2048));
        if (status) *status = r.status;
        return clock->now() - t0;
    }

    std::unique_ptr<sim::Clock> clock;
    std::shared_ptr<const sim::Disc> disc;
    sim::OpticalDrive drive;
    sim::DiscEntry file;
    std::array<std::byte, 32768> buffer{};
};

TEST(DrivePresets, EveryNamedPresetExistsWithItsProfile) {
    struct Row {
        const char* name;
        double rating;
        sim::SpeedProfile profile;
    };
    // presetNames must list exactly these ten presets, as the last check of this test requires, so
    // a new preset needs a row here.
    const Row rows[] = {
        {"1x-clv", 1, sim::SpeedProfile::CLV},    {"2x-clv", 2, sim::SpeedProfile::CLV},
        {"4x-clv", 4, sim::SpeedProfile::CLV},    {"8x-clv", 8, sim::SpeedProfile::CLV},
        {"16x-cav", 16, sim::SpeedProfile::CAV},  {"24x-cav", 24, sim::SpeedProfile::CAV},
        {"32x-cav", 32, sim::SpeedProfile::CAV},  {"52x-cav", 52, sim::SpeedProfile::CAV},
        {"52x-pcav", 52, sim::SpeedProfile::PCAV}, {"modern-48x", 48, sim::SpeedProfile::CAV},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto m = sim::presetByName(row.name);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->speedRating, row.rating);
        EXPECT_EQ(m->profile, row.profile);
        EXPECT_LT(m->seekMinMs, m->seekThirdMs);
        EXPECT_LT(m->seekThirdMs, m->seekFullMs);
    }
    // Lookup ignores case but takes no partial names.
    EXPECT_TRUE(sim::presetByName("24X-CAV"));
    EXPECT_FALSE(sim::presetByName("24x"));
    EXPECT_EQ(sim::presetNames().size(), std::size(rows));
}

TEST(DriveMechanics, DataRateFollowsTheProfileOverTheRadius) {
    const auto clv = *sim::presetByName("8x-clv");
    const auto cav = *sim::presetByName("24x-cav");
    const auto pcav = *sim::presetByName("52x-pcav");
    const sim::DriveMechanics mClv(clv), mCav(cav), mPcav(pcav);
    const std::uint32_t inner = 0, outer = 332'999;
    // An 8x CLV drive reads 8 × 75 = 600 blocks a second at both ends of the disc. The CAV and
    // P-CAV drives reach 24 × 75 = 1800 and 52 × 75 = 3900 at the outside.
    EXPECT_DOUBLE_EQ(mClv.blocksPerSecond(inner), 600);
    EXPECT_DOUBLE_EQ(mClv.blocksPerSecond(outer), 600);
    EXPECT_NEAR(mCav.blocksPerSecond(outer), 1800, 1);
    // Inside, the CAV drive gives its outer rate times 25/58, about 776 blocks a second, while the
    // P-CAV drive gives 25/40 of 3900, which is 2437.5.
    EXPECT_NEAR(mCav.blocksPerSecond(inner), 1800 * 25.0 / 58.0, 1);
    EXPECT_NEAR(mPcav.blocksPerSecond(outer), 3900, 1e-9);
    EXPECT_NEAR(mPcav.blocksPerSecond(inner), 3900 * 25.0 / 40.0, 1);
    // A CLV disc turns slower outside, a CAV disc at one speed.
    EXPECT_GT(mClv.revolutionSeconds(outer), 2 * mClv.revolutionSeconds(inner));
    EXPECT_NEAR(mCav.revolutionSeconds(outer), mCav.revolutionSeconds(inner), 1e-12);
    // The seek curve passes through its three points.
    EXPECT_NEAR(mCav.seekSeconds(0, 333'000), cav.seekFullMs / 1000, 1e-9);
    EXPECT_EQ(mCav.seekSeconds(1000, 1001), 0.0);
}

TEST(OpticalDrive, SequentialReadsStreamAndSeeksCost) {
    Rig rig("24x-cav");
    // The first read pays for spin-up and the first positioning, so it is kept out of the
    // comparison.
    rig.timedRead(100'000, 1);  // spin-up and first positioning
    // Reading on from 100'001 costs no seek, but jumping 200'000 blocks ahead does.
    const double next = rig.timedRead(100'001, 8);
    const double far = rig.timedRead(300'000, 8);
    EXPECT_LT(next, 0.01);
    EXPECT_GT(far, 0.08);  // more than half a full stroke
    // Reading straight on delivers the disc's rate at that place.
    const double t0 = rig.clock->now();
    for (int i = 0; i < 100; ++i) rig.timedRead(300'008 + 8 * i, 8);
    // 100 reads of 8 blocks give 800 blocks spanning 300'008 to 300'807, so the rate is compared
    // with the model's rate near their middle, 300'400 blocks into the file, within 10 blocks a
    // second.
    const double rate = 800 / (rig.clock->now() - t0);
    const sim::DriveMechanics mech(rig.drive.model());
    EXPECT_NEAR(rate, mech.blocksPerSecond(rig.file.firstBlock + 300'400), 10);
}

TEST(OpticalDrive, ReadAheadFillsTheBufferWhileTheHostWaits) {
    auto model = *sim::presetByName("8x-clv");
    Rig withCache("8x-clv");
    // The model is changed after withCache was built from the preset's name, so only `without`
    // loses read-ahead.
    model.readAhead = false;
    Rig without("", &model);
    for (Rig* rig : {&withCache, &without}) {
        rig->timedRead(50'000, 1);
        // The quarter second of idle time after the first read lets the read-ahead drive fill its
        // buffer with the blocks that follow.
        rig->clock->spend(0.25);
    }
    const double cached = withCache.timedRead(50'001, 8);
    // At the 8x rate the 8 blocks alone take 8 / 600 s, about 13.3 ms, and the uncached read must
    // take longer than that.
    const double uncached = without.timedRead(50'001, 8);
    const auto& m = withCache.drive.model();
    // With the blocks already buffered, the read costs only the command overhead plus 8 × 2048 =
    // 16384 bytes sent at interfaceMBps.
    EXPECT_NEAR(cached, m.commandOverheadMs / 1000 + 16384 / (m.interfaceMBps * 1e6), 1e-9);
    // Without read-ahead the disc has to come round and the blocks be read.
    EXPECT_GT(uncached, 8.0 / 600);
}

TEST(OpticalDrive, TheDiscStopsWhenIdleAndSpinsUpAgain) {
    Rig rig("4x-clv");
    const auto& m = rig.drive.model();
    // The first read includes spin-up; the second one needs a seek but no spin-up.
    const double first = rig.timedRead(10, 1);
    EXPECT_GT(first, m.spinUpSeconds);
    const double warm = rig.timedRead(20'000, 1);
    EXPECT_LT(warm, m.spinUpSeconds);
    // Sleeping past spinDownSeconds stops the disc, so even the next block pays for spin-up again.
    rig.clock->sleep(m.spinDownSeconds + 1);
    EXPECT_GT(rig.timedRead(20'001, 1), m.spinUpSeconds);
}

TEST(OpticalDrive, InjectedErrorsFailReadsThatTouchTheRange) {
    auto model = *sim::presetByName("24x-cav");
    // probe only supplies the file's first disc block, because the error range is given in disc
    // blocks while timedRead takes blocks within the file.
    Rig probe("24x-cav");
    const std::uint32_t base = probe.file.firstBlock;
    model.errorFirstBlock = base + 1000;
    model.errorLastBlock = base + 1009;
    Rig rig("", &model);
    struct Row {
        std::uint32_t block, blocks;
        sim::ReadStatus status;
    };
    // A read fails when any of its blocks falls in 1000..1009. 990 + 8 ends at 997 and succeeds,
    // 993 + 8 reaches 1000 and fails, and 1010 starts just past the range.
    const Row rows[] = {{990, 8, sim::ReadStatus::Ok},         {993, 8, sim::ReadStatus::ReadError},
                        {1000, 1, sim::ReadStatus::ReadError}, {1009, 1, sim::ReadStatus::ReadError},
                        {1010, 8, sim::ReadStatus::Ok}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.block);
        sim::ReadStatus status;
        // A failing read still spends time on the clock.
        EXPECT_GT(rig.timedRead(row.block, row.blocks, &status), 0);
        EXPECT_EQ(status, row.status);
    }
}

TEST(OpticalDrive, AnEmptyTrayAndReadsPastTheEnd) {
    Rig rig("24x-cav");
    std::array<std::byte, 2048> buf{};
    // A read at exactly the file's size is not an error; it yields zero bytes.
    const auto past = rig.drive.read(rig.file, rig.file.size, buf);
    EXPECT_EQ(past.status, sim::ReadStatus::Ok);
    EXPECT_EQ(past.bytes, 0u);
    // With the tray emptied, the same kind of read reports NoDisc instead.
    rig.drive.setDisc(nullptr);
    EXPECT_EQ(rig.drive.disc(), nullptr);
    EXPECT_EQ(rig.drive.read(rig.file, 0, buf).status, sim::ReadStatus::NoDisc);
}

TEST(OpticalDrive, ReadsDeliverTheFileBytes) {
    Rig rig("52x-pcav");
    std::array<std::byte, 2048> direct{};
    // The bytes read through the drive must match what the disc itself holds at block 7 of the
    // file.
    rig.disc->read(rig.file.id, 7 * 2048, direct);
    std::array<std::byte, 2048> viaDrive{};
    const auto r = rig.drive.read(rig.file, 7 * 2048, viaDrive);
    EXPECT_EQ(r.bytes, 2048u);
    EXPECT_EQ(direct, viaDrive);
}

// The stated figures hang together: a CLV drive reads at its rating
// everywhere, a CAV drive faster outside, the buffer faster than the disc.
TEST(ExpectedFigures, FollowTheModelOfEveryPreset) {
    for (const auto& name : sim::presetNames()) {
        SCOPED_TRACE(name);
        Rig rig(name);
        const auto f = rig.drive.expected();
        const auto& m = rig.drive.model();
        if (m.profile == sim::SpeedProfile::CLV) {
            // A CLV drive's 16K figures each stay within 1% of rating × 150, which is the 75
            // blocks a second per rating unit counted in 1024-byte units: 75 × 2048 / 1024 = 150.
            for (double v : f.read16k) EXPECT_NEAR(v, m.speedRating * 150, m.speedRating * 150 * 0.01);
        } else {
            // For other profiles, the last of the nine figures must be more than half again as
            // large as the first.
            EXPECT_GT(f.read16k[8], 1.5 * f.read16k[0]);
        }
        // The 2K figures may exceed the 16K ones by no more than 0.1%.
        for (int i = 0; i < 9; ++i) EXPECT_LE(f.read2k[i], f.read16k[i] * 1.001);
        EXPECT_GT(f.randomAccessMs, m.seekThirdMs * 0.5);
        EXPECT_GT(f.fullStrokeMs, m.seekFullMs * 0.9);
        EXPECT_GT(f.burst16k, f.burst2k);
        EXPECT_GT(f.burst16k, f.read16k[8]);
        EXPECT_GE(f.cpu4x, 1);
        EXPECT_LE(f.cpu12x, 100);
        EXPECT_GE(f.cpu12x + 0.01, f.cpu4x);  // equal when saturated
        // Stating the figures leaves the drive alone.
        EXPECT_EQ(rig.clock->now(), 0.0);
    }
}

}  // namespace

namespace {

TEST(DriveModelParameters, OverridesAsAProfileGivesThem) {
    struct Row {
        const char* key;
        const char* value;
        bool ok;
    };
    // Keys match regardless of case. Refused entries include negative or non-numeric times, a
    // fractional cacheKB, readAhead given as "yes", unknown profiles or interfaces, a reversed
    // error range, a zero speedRating and an unknown key.
    const Row rows[] = {
        {"seekFullMs", "200", true},   {"SEEKFULLMS", "200.5", true}, {"seekFullMs", "-1", false},
        {"seekFullMs", "fast", false}, {"cacheKB", "0", true},        {"cacheKB", "1.5", false},
        {"readAhead", "0", true},      {"readAhead", "yes", false},   {"profile", "p-cav", true},
        {"profile", "ZCLV", false},    {"interface", "UDMA 4", true}, {"interface", "UDMA 9", false},
        {"errorBlocks", "100-200", true}, {"errorBlocks", "7", true}, {"errorBlocks", "200-100", false},
        {"speedRating", "0", false},   {"colour", "red", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + "=" + row.value);
        auto m = *sim::presetByName("24x-cav");
        std::string error;
        EXPECT_EQ(sim::setModelParameter(m, row.key, row.value, &error), row.ok);
        // error is filled exactly when the call fails.
        EXPECT_EQ(error.empty(), row.ok);
    }
    auto m = *sim::presetByName("24x-cav");
    ASSERT_TRUE(sim::setModelParameter(m, "interface", "udma 4", nullptr));
    // Interface names also ignore case; "udma 4" sets 66.7.
    EXPECT_DOUBLE_EQ(m.interfaceMBps, 66.7);
    // A single number for errorBlocks makes a one-block range.
    ASSERT_TRUE(sim::setModelParameter(m, "errorBlocks", "7", nullptr));
    EXPECT_EQ(m.errorFirstBlock, 7u);
    EXPECT_EQ(m.errorLastBlock, 7u);
}

}  // namespace

namespace {

// On the real clock a read takes as long as the model says it does on the
// virtual one: the drive waits out its modelled durations.
TEST(OpticalDrive, OnTheRealClockReadsTakeTheirModelledTime) {
    auto model = *sim::presetByName("8x-clv");
    // A short spin-up keeps the real-time wait of this test small.
    model.spinUpSeconds = 0.005;
    auto disc = std::make_shared<const sim::Disc>(sim::Disc::testDisc(1000));
    const auto file = *disc->lookup("\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT");
    auto virtualClock = sim::makeVirtualClock(kFrequency, 0);
    auto realClock = sim::makeRealClock(kFrequency);
    sim::OpticalDrive modelled(model, *virtualClock, disc);
    sim::OpticalDrive real(model, *realClock, disc);
    std::array<std::byte, 16384> buf{};
    // The same 8-block read at block 500 runs first on the virtual clock, to learn the modelled
    // time, and then on the real clock, which must take at least that long.
    modelled.read(file, 500 * 2048, buf);
    const double want = virtualClock->now();
    const double t0 = realClock->now();
    real.read(file, 500 * 2048, buf);
    const double took = realClock->now() - t0;
    EXPECT_GE(took, want);
}

}  // namespace
