/*
 * Formats numbers, columns and times for the windows and reports. Numbers pass through
 * win::RoundHalfEven before printing. FormatDateTimePicture walks a Windows-style picture, groups
 * each run of one letter, emits the field chosen by the letter and run length, and copies quoted
 * text through. TimeText joins the long-time and short-date pictures with a blank.
 */
#include "core/ReportFormat.h"

#include "win/Rounding.h"

#include <chrono>
#include <cstdio>

namespace spindrel {

std::string WholeNumber(double value)
{
    return std::to_string(win::RoundHalfEven(value));
}

std::string RatingText(double weighted16k)
{
    // The rating is counted in tenths; for example, 1800 / 150 × 10 = 120 tenths, printed as
    // "12.0". The sign is split off so that -5 tenths prints "-0.5".
    const std::int64_t tenths = win::RoundHalfEven(weighted16k / 150.0 * 10.0);
    const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
    return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) + "." + std::to_string(magnitude % 10);
}

std::string LocationNumber(int i)
{
    // Examples: i = 1 gives 80.5, which rounds to the even 80; i = 3 gives 241.5, which rounds to
    // 242; i = 8 gives 644.
    return WholeNumber(i * 80.5);
}

std::string LocationText(int i)
{
    return LocationNumber(i) + "mb";
}

std::string PadField(const std::string& text, std::size_t width)
{
    // The text is cut first, then padded with blanks, so the result always has exactly width
    // characters.
    std::string out = text.substr(0, width);
    out.resize(width, ' ');
    return out;
}

std::string YesNoLine(const std::string& label, bool flag)
{
    return "     " + label + (flag ? "Yes" : "No");
}

namespace {

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kDayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

std::string twoDigits(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

int dayOfWeek(const LocalDateTime& t)
{
    using namespace std::chrono;
    const year_month_day ymd{year{t.year}, month{static_cast<unsigned>(t.month)}, day{static_cast<unsigned>(t.day)}};
    // c_encoding counts Sunday as 0, which matches the order of kDayNames.
    return static_cast<int>(weekday{sys_days{ymd}}.c_encoding());
}

}  // namespace

std::string FormatDateTimePicture(const std::string& picture, const LocalDateTime& t)
{
    std::string out;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        if (c == '\'') {
            // Text between quotes is copied without the quotes. An unclosed quote copies the rest
            // of the picture.
            const auto close = picture.find('\'', i + 1);
            out += picture.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
            i = close == std::string::npos ? picture.size() : close + 1;
            continue;
        }
        // Counts repeats of the same character; for example, "yy" gives run 2 and "MMMM" gives run
        // 4.
        std::size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        // Hour 0 shows as 12 and 13 shows as 1.
        const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
        switch (c) {
        case 'h': out += run >= 2 ? twoDigits(hour12) : std::to_string(hour12); break;
        case 'H': out += run >= 2 ? twoDigits(t.hour) : std::to_string(t.hour); break;
        case 'm': out += run >= 2 ? twoDigits(t.minute) : std::to_string(t.minute); break;
        case 's': out += run >= 2 ? twoDigits(t.second) : std::to_string(t.second); break;
        case 't': out += run >= 2 ? (t.hour < 12 ? "AM" : "PM") : (t.hour < 12 ? "A" : "P"); break;
        case 'd':
            if (run >= 4)
                out += kDayNames[dayOfWeek(t)];
            else if (run == 3)
                out += std::string(kDayNames[dayOfWeek(t)]).substr(0, 3);
            else
                out += run == 2 ? twoDigits(t.day) : std::to_string(t.day);
            break;
        case 'M':
            if (run >= 4)
                out += kMonthNames[t.month - 1];
            else if (run == 3)
                out += std::string(kMonthNames[t.month - 1]).substr(0, 3);
            else
                out += run == 2 ? twoDigits(t.month) : std::to_string(t.month);
            break;
        case 'y':
            if (run >= 3)
                out += std::to_string(t.year);
            else if (run == 2)
                out += twoDigits(t.year % 100);
            else
                out += std::to_string(t.year % 100);
            break;
        // Separators and unknown letters are copied run times, so "//" stays "//". For example,
        // "M/d/yy" on 5 January 1998 gives "1/5/98".
        default: out.append(run, c); break;
        }
        i += run;
    }
    return out;
}

std::string TimeText(const LocalDateTime& t, const TimeFormats& formats)
{
    return FormatDateTimePicture(formats.longTime, t) + " " + FormatDateTimePicture(formats.shortDate, t);
}

}  // namespace spindrel
