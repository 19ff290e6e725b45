#pragma once
// The system's texts are single-byte Windows-1252. Host file names, Qt strings
// and terminals speak UTF-8; these two functions are the only crossing.

#include <string>
#include <string_view>

namespace win {

// Windows-1252 bytes to UTF-8. The five unassigned bytes map to the C1 controls
// of the same value, as Windows' own conversion does.
std::string ansiToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252; characters the code page lacks become '?'. Invalid
// UTF-8 bytes are taken as Windows-1252 bytes, so that round trips of text
// that was never UTF-8 do not lose it.
std::string utf8ToAnsi(std::string_view utf8);

// Upper and lower case of one Windows-1252 character, as the system's
// case-insensitive comparisons see it.
char ansiUpper(char c);
char ansiLower(char c);
std::string ansiUpper(std::string_view s);
bool ansiEqualNoCase(std::string_view a, std::string_view b);

}  // namespace win
