/*
 * Checks that RoundHalfEven sends exact halves to the even neighbour and everything else to the
 * nearest integer, including negatives and values near 1e12.
 */
#include "win/Rounding.h"

#include <gtest/gtest.h>

namespace {

struct RoundCase {
    double in;
    std::int64_t out;
};

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    const RoundCase cases[] = {
        {12.5, 12}, {13.5, 14}, {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2},
        {-2.5, -2}, {37.5, 38}, {87.5, 88}, {62.5, 62}, {12.4999, 12}, {12.5001, 13},
        {-3.2, -3}, {-3.7, -4}, {1e12 + 0.5, 1000000000000},
    };
    for (const auto& c : cases) EXPECT_EQ(win::RoundHalfEven(c.in), c.out) << "input " << c.in;
}

}  // namespace
