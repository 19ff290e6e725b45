#pragma once
// Value formats of chart marks and labels, written as number pictures such as
// "#,##0kps", "###0ms" or "#0%": the leading run of '#', '0', ',' and '.'
// describes the number, everything after it is a literal suffix. Whole numbers
// are rounded to nearest with halves to the even neighbour, like every figure
// the suite shows.

#include <string>

namespace chart {

std::string FormatChartValue(const std::string& picture, double value);

}  // namespace chart
