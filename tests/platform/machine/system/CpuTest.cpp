// Processor identification and the MMX feature, with the profile's override.

#include "MachineFixture.h"

#include "win/Cpu.h"

namespace {

// Checks how the machine reports the processor: CPUID support, the MMX bit of leaf 1 and
// IsProcessorFeaturePresent must agree with each other, and the profile's System keys mmx and
// cpuid can override what the host says. mmxByIdentification walks the leaves in order and gives
// up when leaf 0 reports no leaf 1.
class CpuTest : public testsupport::MachineFixture {
protected:
    // The test the multimedia plug-in makes: identification supported, a
    // highest leaf of at least 1, and bit 23 of leaf 1's EDX.
    bool mmxByIdentification() {
        win::CpuidRegisters r{};
        if (!win::CpuidSupported() || !win::Cpuid(0, &r) || r.eax < 1) return false;
        return win::Cpuid(1, &r) && (r.edx & win::MMX_FEATURE_BIT);
    }
};

TEST_F(CpuTest, ProfileOverridesWhatTheHostSays) {
    struct Row {
        const char* mmx;
        const char* cpuid;
        bool supported;
        bool mmxPresent;
    };
    const Row rows[] = {
        {"no", "host", true, false},
        {"yes", "host", true, true},
        {"yes", "no", false, false},
    };
    // cpuid "no" hides identification altogether, so MMX reads as absent even with mmx "yes".
    for (const auto& row : rows) {
        setProfile("System", "mmx", row.mmx);
        setProfile("System", "cpuid", row.cpuid);
        EXPECT_EQ(win::CpuidSupported(), row.supported) << row.mmx << "/" << row.cpuid;
        EXPECT_EQ(mmxByIdentification(), row.mmxPresent) << row.mmx << "/" << row.cpuid;
        EXPECT_EQ(win::IsProcessorFeaturePresent(win::PF_MMX_INSTRUCTIONS_AVAILABLE) != 0, row.mmxPresent)
            << row.mmx << "/" << row.cpuid;
    }
}

TEST_F(CpuTest, HostAnswerIsConsistentBothWays) {
    EXPECT_EQ(mmxByIdentification(), win::IsProcessorFeaturePresent(win::PF_MMX_INSTRUCTIONS_AVAILABLE) != 0);
#if defined(__x86_64__)
    EXPECT_TRUE(mmxByIdentification()) << "every 64-bit x86 processor has MMX";
#endif
    win::CpuidRegisters r{};
    // A null register block is refused.
    EXPECT_FALSE(win::Cpuid(0, nullptr));
    if (win::Cpuid(0, &r)) {
        EXPECT_NE(r.ebx | r.ecx | r.edx, 0u) << "leaf 0 names the vendor";
    }
}

}  // namespace
