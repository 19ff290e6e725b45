/*
 * Formats a chart value from a number picture. The picture is split at its first character that is
 * not '#', '0', ',' or '.': the head sets the decimals, the minimum integer digits and whether to
 * group thousands, and the tail is appended as it stands. The value is rounded once at the last
 * shown decimal, then split back into an integer part and a fraction part.
 */
#include "win/ChartValueFormat.h"

#include "win/Rounding.h"

#include <cmath>
#include <cstdlib>

namespace chart {

namespace {

bool isPictureChar(char c) { return c == '#' || c == '0' || c == ',' || c == '.'; }

std::string groupThousands(const std::string& digits)
{
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes before every digit that has a multiple of three digits from it to the end,
        // so "1234567" becomes "1,234,567". Only bare digits come in; the sign is added later.
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string FormatChartValue(const std::string& picture, double value)
{
    std::size_t end = 0;
    while (end < picture.size() && isPictureChar(picture[end]))
        ++end;
    const std::string number = picture.substr(0, end);
    const std::string suffix = picture.substr(end);

    const bool grouped = number.find(',') != std::string::npos;
    int decimals = 0;
    int minIntegerDigits = 0;
    const auto dot = number.find('.');
    // Digit characters after the '.' count as decimals, whether '0' or '#'. Before it, only '0'
    // counts, as a required integer digit, so "#,##0.0#" gives 2 decimals and 1 required digit.
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (dot != std::string::npos && i > dot) {
            if (number[i] == '0' || number[i] == '#')
                ++decimals;
        } else if (number[i] == '0') {
            ++minIntegerDigits;
        }
    }

    // Scale to a whole number of the last shown decimal and round there, so
    // that one rounding rule serves every picture.
    const double scale = std::pow(10.0, decimals);
    const std::int64_t scaled = win::RoundHalfEven(value * scale);
    const bool negative = scaled < 0;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(negative ? -scaled : scaled);
    const std::uint64_t divisor = static_cast<std::uint64_t>(scale);
    std::string integerDigits = std::to_string(magnitude / divisor);
    // With no required integer digit, a zero integer part is dropped: picture "#.##" and value 0.5
    // give ".50".
    if (integerDigits == "0" && minIntegerDigits == 0 && decimals > 0)
        integerDigits.clear();
    while (static_cast<int>(integerDigits.size()) < minIntegerDigits)
        integerDigits.insert(integerDigits.begin(), '0');

    std::string out = negative ? "-" : "";
    out += grouped ? groupThousands(integerDigits) : integerDigits;
    if (decimals > 0) {
        // The remainder is left-padded to the decimal count, so 3 with two decimals shows as
        // ".03".
        std::string fraction = std::to_string(magnitude % divisor);
        while (static_cast<int>(fraction.size()) < decimals)
            fraction.insert(fraction.begin(), '0');
        out += '.' + fraction;
    }
    return out + suffix;
}

}  // namespace chart
