/*
 * Converts text between Windows-1252 bytes and UTF-8, and folds the case of single Windows-1252
 * bytes. The table for 0x80 to 0x9F is the one thing both directions share: ansiToUtf8 indexes it
 * by byte, and codePointToAnsi searches it by code point. Bytes 0xA0 to 0xFF equal their code
 * points either way. The case functions work on byte values alone, and ansiEqualNoCase compares
 * through ansiUpper.
 */
#include "win/Codepage.h"

#include <array>
#include <cstdint>

namespace win {

namespace {

// Unicode code points of the bytes 0x80 to 0x9F in Windows-1252; zero marks the
// five bytes the code page leaves unassigned.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Encodes one code point as one to four UTF-8 bytes, with the lead byte carrying the top bits. For
// 0x20AC: 0xE0 | (0x20AC >> 12) = 0xE2, 0x80 | ((0x20AC >> 6) & 0x3F) = 0x82, and 0x80 | (0x20AC &
// 0x3F) = 0xAC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// ASCII and 0xA0 to 0xFF pass through unchanged. Anything else is looked up in the table: an
// assigned entry gives its byte (0x20AC gives 0x80), and an unassigned slot takes back the C1
// control of the same value (0x81 gives 0x81). The C1 controls of assigned slots, such as 0x80,
// and all other code points become '?'.
char codePointToAnsi(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<char>(0x80 + i);
        if (kHigh[i] == 0 && cp == 0x80 + i) return static_cast<char>(cp);
    }
    return '?';
}

}  // namespace

std::string ansiToUtf8(std::string_view ansi) {
    std::string out;
    // The reservation is only a starting size, since each byte from 0x80 up grows to two or three
    // UTF-8 bytes.
    out.reserve(ansi.size());
    for (char ch : ansi) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else if (b < 0xA0) {
            char16_t cp = kHigh[b - 0x80];
            appendUtf8(out, cp ? cp : b);
        } else {
            appendUtf8(out, b);
        }
    }
    return out;
}

std::string utf8ToAnsi(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        // The sequence length comes from the lead byte: 0xxxxxxx gives 1, 110xxxxx gives 2,
        // 1110xxxx gives 3 and 11110xxx gives 4. Continuation bytes and 0xF8 up give 0, which
        // marks the byte invalid.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        bool valid = len > 0 && i + len <= utf8.size();
        char32_t cp = 0;
        if (valid) {
            // 0x7F >> len keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
            // three, 0x07 for four. For C3 A9 this gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
            cp = len == 1 ? b : b & (0x7F >> len);
            for (int k = 1; k < len; ++k) {
                auto c = static_cast<unsigned char>(utf8[i + k]);
                if ((c & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                cp = (cp << 6) | (c & 0x3F);
            }
        }
        // A bad lead byte, a sequence cut off by the end, or a missing continuation byte copies
        // only the first byte. Scanning resumes at the very next byte, which may start a sequence
        // of its own.
        if (!valid) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        out += codePointToAnsi(cp);
        i += len;
    }
    return out;
}

char ansiUpper(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
    // Latin-1 letters: the lower-case range mirrors the upper-case one 32 below,
    // except the division sign and y with diaeresis.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 32);
    // The three letter pairs inside 0x80 to 0x9F lie 16 apart. The byte 0xFF is the only letter
    // whose upper case falls in the other half.
    if (b == 0x9A || b == 0x9C || b == 0x9E) return static_cast<char>(b - 16);
    if (b == 0xFF) return static_cast<char>(0x9F);
    return c;
}

char ansiLower(char c) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 32);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 32);
    if (b == 0x8A || b == 0x8C || b == 0x8E) return static_cast<char>(b + 16);
    if (b == 0x9F) return static_cast<char>(0xFF);
    return c;
}

std::string ansiUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = ansiUpper(c);
    return out;
}

bool ansiEqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ansiUpper(a[i]) != ansiUpper(b[i])) return false;
    return true;
}

}  // namespace win
