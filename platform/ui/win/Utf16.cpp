/*
 * Converts between Windows-1252 and UTF-16 by way of UTF-8. ansiToUtf16 decodes the UTF-8 that
 * ansiToUtf8 produces. utf16ToAnsi encodes each code point as UTF-8 and hands the result to
 * utf8ToAnsi.
 */
#include "win/Utf16.h"

#include "win/Codepage.h"

namespace win {

std::u16string ansiToUtf16(std::string_view ansi) {
    // Every Windows-1252 character lies in the basic plane: one UTF-16 unit each.
    const std::string utf8 = ansiToUtf8(ansi);
    std::u16string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        char32_t cp = c;
        std::size_t len = 1;
        // A lead byte from 0xE0 takes three bytes and one from 0xC0 takes two; any other byte,
        // ASCII included, is copied as one unit. Example: 'é' arrives as C3 A9 and becomes (0x03
        // << 6) | 0x29 = 0xE9.
        if (c >= 0xE0 && i + 2 < utf8.size()) {
            cp = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
            len = 3;
        } else if (c >= 0xC0 && i + 1 < utf8.size()) {
            cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
            len = 2;
        }
        out.push_back(static_cast<char16_t>(cp));
        i += len;
    }
    return out;
}

std::string utf16ToAnsi(std::u16string_view text) {
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A high surrogate followed by a low one joins into a single code point, e.g. D83D DE00
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a surrogate without its partner becomes
        // '?' before encoding.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = '?';
        }
        if (cp < 0x80) {
            utf8.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            utf8.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            utf8.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            utf8.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            utf8.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return utf8ToAnsi(utf8);
}

}  // namespace win
