#include "win/Cpu.h"

#include "win/Codepage.h"
#include "win/Machine.h"

#include <cstring>
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace win {
namespace {

// Leaf 1, EDX: the time-stamp counter, CMPXCHG8B and the on-chip FPU.
constexpr DWORD kTscBit = 1u << 4;
constexpr DWORD kCx8Bit = 1u << 8;
constexpr DWORD kFpuBit = 1u << 0;

enum class Override { Host, Yes, No };

Override mmxOverride() {
    std::string v = Machine::current().profile().get("System", "mmx", "host");
    if (ansiEqualNoCase(v, "yes") || v == "1") return Override::Yes;
    if (ansiEqualNoCase(v, "no") || v == "0") return Override::No;
    return Override::Host;
}

bool cpuidDisabled() {
    std::string v = Machine::current().profile().get("System", "cpuid", "host");
    return ansiEqualNoCase(v, "no") || v == "0";
}

bool hostCpuid() {
#if defined(__x86_64__)
    return true;  // every 64-bit x86 processor has it
#elif defined(__i386__)
    // The classic test: the identification flag can be changed only where
    // the instruction exists.
    unsigned long before = 0;
    unsigned long after = 0;
    __asm__ volatile(
        "pushfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "movl %0, %1\n\t"
        "xorl $0x200000, %0\n\t"
        "pushl %0\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "popfl\n\t"
        : "=&r"(after), "=&r"(before));
    return ((after ^ before) & 0x200000) != 0;
#else
    return false;
#endif
}

// Leaves of a processor the host cannot identify (another architecture):
// a plain Pentium-class answer, so that the profile can still say "MMX".
void synthesize(DWORD leaf, CpuidRegisters* out) {
    std::memset(out, 0, sizeof *out);
    if (leaf == 0) {
        out->eax = 1;
        // "SimulatedCPU" in EBX, EDX, ECX order.
        std::memcpy(&out->ebx, "Simu", 4);
        std::memcpy(&out->edx, "late", 4);
        std::memcpy(&out->ecx, "dCPU", 4);
    } else if (leaf == 1) {
        out->eax = 0x0543;  // family 5, model 4, stepping 3
        out->edx = kFpuBit | kTscBit | kCx8Bit;
    }
}

}  // namespace

bool CpuidSupported() {
    if (cpuidDisabled()) return false;
    return hostCpuid() || mmxOverride() == Override::Yes;
}

bool Cpuid(DWORD leaf, CpuidRegisters* out) {
    if (!out || !CpuidSupported()) return false;
#if defined(__i386__) || defined(__x86_64__)
    if (hostCpuid()) {
        unsigned a = 0, b = 0, c = 0, d = 0;
        __cpuid(leaf, a, b, c, d);
        *out = {a, b, c, d};
    } else {
        synthesize(leaf, out);
    }
#else
    synthesize(leaf, out);
#endif
    if (leaf == 1) {
        switch (mmxOverride()) {
        case Override::Yes: out->edx |= MMX_FEATURE_BIT; break;
        case Override::No: out->edx &= ~MMX_FEATURE_BIT; break;
        case Override::Host: break;
        }
    }
    return true;
}

BOOL IsProcessorFeaturePresent(DWORD feature) {
    CpuidRegisters leaf0{};
    CpuidRegisters leaf1{};
    bool known = Cpuid(0, &leaf0) && leaf0.eax >= 1 && Cpuid(1, &leaf1);
    switch (feature) {
    case PF_MMX_INSTRUCTIONS_AVAILABLE: return known && (leaf1.edx & MMX_FEATURE_BIT) ? TRUE : FALSE;
    case PF_RDTSC_INSTRUCTION_AVAILABLE: return known && (leaf1.edx & kTscBit) ? TRUE : FALSE;
    case PF_COMPARE_EXCHANGE_DOUBLE: return known && (leaf1.edx & kCx8Bit) ? TRUE : FALSE;
    case PF_FLOATING_POINT_EMULATED: return known && (leaf1.edx & kFpuBit) ? FALSE : TRUE;
    default: return FALSE;
    }
}

}  // namespace win
