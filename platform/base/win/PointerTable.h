#pragma once
// Where a record with a fixed byte layout has a 32-bit address field, the field
// holds a handle from this table instead of a host pointer.

#include <cstdint>

namespace win {

class PointerTable {
public:
    // Returns the handle of p, giving it a new one the first time; null gives 0.
    static std::uint32_t toHandle(const void* p);
    // Returns the pointer of a handle, or null for 0 and unknown handles.
    static void* toPointer(std::uint32_t handle);
    // Forgets the handle of p (call when the memory is freed).
    static void release(const void* p);
};

}  // namespace win
