#pragma once
// Rounding as the run-time library of the system's programs does it: to the
// nearest whole number, halves to the even neighbour. Every figure the suite
// rounds goes through here.

#include <cstdint>

namespace win {

std::int64_t RoundHalfEven(double value);

}  // namespace win
