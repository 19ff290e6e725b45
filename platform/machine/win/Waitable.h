#pragma once
// Kernel objects a thread can wait for: events and processes. A process's
// wait goes through WaitForSingleObject whatever the object's kind.

#include "win/KernelObjects.h"

namespace win {

inline constexpr DWORD INFINITE = 0xFFFFFFFFu;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_ABANDONED = 0x80;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
inline constexpr DWORD SYNCHRONIZE = 0x00100000u;

class WaitableObject : public KernelObject {
public:
    // Waits until the object is signalled or timeoutMs passes (INFINITE: no
    // limit); WAIT_OBJECT_0 or WAIT_TIMEOUT. The wait is in host time: the
    // other side is a real thread or process, which virtual time cannot move.
    virtual DWORD wait(DWORD timeoutMs) = 0;
};

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);

}  // namespace win
