#pragma once
// Binary resources store their texts as UTF-16; the system's code speaks
// Windows-1252. These convert between the two without Qt, so that the
// resource compiler and the template fuzzer can use them too.

#include <string>
#include <string_view>

namespace win {

std::u16string ansiToUtf16(std::string_view ansi);
// Characters that Windows-1252 lacks become '?'.
std::string utf16ToAnsi(std::u16string_view text);

}  // namespace win
