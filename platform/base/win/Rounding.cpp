#include "win/Rounding.h"

#include <cmath>

namespace win {

std::int64_t RoundHalfEven(double value) {
    // nearbyint follows the current rounding mode, which is round-to-nearest-even
    // unless someone changed it; rint under FE_TONEAREST is the same rule, and we
    // do not rely on the mode: compute it explicitly.
    double floorValue = std::floor(value);
    double diff = value - floorValue;
    if (diff > 0.5) return static_cast<std::int64_t>(floorValue) + 1;
    if (diff < 0.5) return static_cast<std::int64_t>(floorValue);
    auto f = static_cast<std::int64_t>(floorValue);
    return (f % 2 == 0) ? f : f + 1;
}

}  // namespace win
