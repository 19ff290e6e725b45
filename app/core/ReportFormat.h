#pragma once
// Number, text and time formats shared by the windows and the reports.

#include "core/TestResults.h"

#include <string>

namespace spindrel {

// The system's time and date pictures (long time format, short date format).
struct TimeFormats {
    std::string longTime = "h:mm:ss tt";
    std::string shortDate = "M/d/yy";
};

// The value rounded to nearest, halves to the even neighbour, in decimal.
std::string WholeNumber(double value);
// The drive rating: weighted16k / 150 with exactly one decimal ("12.3").
std::string RatingText(double weighted16k);
// R = i x 80.5 rounded (halves to even): 0, 80, 161, ..., 644.
std::string LocationNumber(int i);
// The same followed by "mb".
std::string LocationText(int i);
// The text followed by blanks to exactly width characters, or cut to it.
std::string PadField(const std::string& text, std::size_t width);
// Five blanks, the label, "Yes" or "No".
std::string YesNoLine(const std::string& label, bool flag);
// A Windows date or time picture applied to a date and time. Understands
// h hh H HH m mm s ss t tt d dd ddd dddd M MM MMM MMMM y yy yyyy and quoted
// literals; every other character stands for itself.
std::string FormatDateTimePicture(const std::string& picture, const LocalDateTime& t);
// Long time format, a blank, short date format.
std::string TimeText(const LocalDateTime& t, const TimeFormats& formats);

}  // namespace spindrel
