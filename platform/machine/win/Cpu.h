#pragma once
// Processor identification: the identification instruction where the host
// has it, and the MMX feature as a program of the era tests it. The profile
// can override what the host reports ([System] mmx=yes|no|host, cpuid=no),
// so that a test can run on a "processor without MMX".

#include "win/types.h"

namespace win {

struct CpuidRegisters {
    DWORD eax;
    DWORD ebx;
    DWORD ecx;
    DWORD edx;
};

// Whether the identification instruction exists (on a 32-bit x86 processor:
// whether bit 21 of the flags register can be toggled).
bool CpuidSupported();
// Runs the identification for a leaf; false when it is not supported. Leaf
// 1 reports MMX in bit 23 of EDX, after the profile's override.
bool Cpuid(DWORD leaf, CpuidRegisters* out);

inline constexpr DWORD PF_FLOATING_POINT_PRECISION_ERRATA = 0;
inline constexpr DWORD PF_FLOATING_POINT_EMULATED = 1;
inline constexpr DWORD PF_COMPARE_EXCHANGE_DOUBLE = 2;
inline constexpr DWORD PF_MMX_INSTRUCTIONS_AVAILABLE = 3;
inline constexpr DWORD PF_RDTSC_INSTRUCTION_AVAILABLE = 8;
inline constexpr DWORD MMX_FEATURE_BIT = 1u << 23;  // leaf 1, EDX

// The MMX answer follows Cpuid, so both ways of asking agree.
BOOL IsProcessorFeaturePresent(DWORD feature);

}  // namespace win
