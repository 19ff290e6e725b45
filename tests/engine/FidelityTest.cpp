// For every drive preset, in virtual time, the engine reports what the drive
// model states a perfect benchmark measures: within 1 percent, access times
// within 2 percent.

#include "EngineTestSupport.h"

#include "sim/OpticalDrive.h"
#include "win/Drive.h"
#include "win/Machine.h"

namespace {

class Fidelity : public enginetest::EngineFixture {};

void expectWithin(const char* what, double measured, double expected, double share) {
    // The tolerance is a share of the expected value, so 0.01 against 500 allows 495 to 505. abs
    // keeps the band non-negative if an expected figure is negative.
    EXPECT_NEAR(measured, expected, std::abs(expected) * share) << what;
}

TEST_F(Fidelity, EveryTestOfEveryPresetMatchesTheStatedFigure) {
    for (const auto& preset : sim::presetNames()) {
        SCOPED_TRACE(preset);
        setProfile("Drive D", "device", "sim:" + preset);
        // The engine state is reset after switching drive D to the next preset, so nothing from
        // the previous preset's run carries over.
        bench::ResetEngineState();
        openTestDisc();
        const sim::ExpectedFigures want = win::Machine::current().drive('D')->optical()->expected();

        // There are nine start blocks 40,250 apart (0, 40,250, ..., 322,000). Each is checked
        // against the same index in the preset's 16k and 2k tables.
        for (int i = 0; i < 9; ++i) {
            const auto block = static_cast<win::DWORD>(i) * 40'250;
            expectWithin("16k", bench::TestRead16k(block), want.read16k[i], 0.01);
            expectWithin("2k", bench::TestRead2k(block), want.read2k[i], 0.01);
        }
        expectWithin("burst 2k", bench::TestBurst(1), want.burst2k, 0.01);
        expectWithin("burst 8k", bench::TestBurst(4), want.burst8k, 0.01);
        expectWithin("burst 16k", bench::TestBurst(8), want.burst16k, 0.01);
        // The overhead and the CPU baseline go into the engine's globals at the same points in the
        // order as in a full pass. The tests after each one run with that global set.
        bench::osOverhead = bench::TestOsOverhead();
        expectWithin("random", bench::TestRandomAccess(), want.randomAccessMs, 0.02);
        expectWithin("full stroke", bench::TestFullStroke(), want.fullStrokeMs, 0.02);
        bench::cpuBaseline = bench::TestCpu(280'000, 8, 300, true);
        expectWithin("cpu 4x", bench::TestCpu(283'000, 8, 300, false), want.cpu4x, 0.01);
        expectWithin("cpu 8x", bench::TestCpu(286'000, 8, 600, false), want.cpu8x, 0.01);
        expectWithin("cpu 12x", bench::TestCpu(290'000, 8, 900, false), want.cpu12x, 0.01);
        // The disc is closed before the loop switches drive D to the next preset and opens it
        // again.
        bench::CloseTestDisc();
    }
}

}  // namespace
