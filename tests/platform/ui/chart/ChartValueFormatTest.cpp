/*
 * Checks that FormatChartValue rounds halves to even and keeps the text after the picture. For
 * example, 1234.5 gives 1,234, 1235.5 gives 1,236, 12.25 with "0.0" gives 12.2, and -3.5 gives -4.
 */
#include "win/ChartValueFormat.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* picture;
    double value;
    const char* expected;
};

TEST(ChartValueFormat, PicturesRoundHalvesToEvenAndKeepTheirSuffix)
{
    const Case cases[] = {
        {"#,##0kps", 1234.5, "1,234kps"},
        {"#,##0kps", 1235.5, "1,236kps"},
        {"#,##0kps", 999, "999kps"},
        {"#,##0kps", 1234567, "1,234,567kps"},
        {"###0ms", 0, "0ms"},
        {"###0ms", 12.5, "12ms"},
        {"###0ms", 13.5, "14ms"},
        {"#0%", 7.49, "7%"},
        {"#0%", 100, "100%"},
        {"#,##0", 4800, "4,800"},
        {"0.0", 12.25, "12.2"},
        {"0.0", 0.04, "0.0"},
        {"#0%", -3.5, "-4%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chart::FormatChartValue(c.picture, c.value), c.expected) << c.picture << " " << c.value;
}

}  // namespace
