/*
 * Checks the conversion between the single-byte ANSI code page and UTF-8 in both directions. It
 * covers characters outside the code page, input that is not UTF-8, and case-insensitive
 * comparison and upper-casing of accented letters.
 */
#include "win/Codepage.h"

#include <gtest/gtest.h>

namespace {

TEST(Codepage, RoundTripsEveryByte) {
    std::string all;
    // Every byte value from 1 to 255 in one string; zero is not included.
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(win::utf8ToAnsi(win::ansiToUtf8(all)), all);
}

TEST(Codepage, MapsTheHighRangeAndUnknownCharacters) {
    EXPECT_EQ(win::ansiToUtf8("\x80"), "\xE2\x82\xAC");           // euro sign
    EXPECT_EQ(win::ansiToUtf8("\xE9"), "\xC3\xA9");               // e acute
    EXPECT_EQ(win::utf8ToAnsi("\xE2\x82\xAC 5"), "\x80 5");
    EXPECT_EQ(win::utf8ToAnsi("\xE4\xB8\xAD"), "?");              // not in the code page
    EXPECT_EQ(win::utf8ToAnsi("\xFF\xFE"), "\xFF\xFE");           // not UTF-8: kept
}

TEST(Codepage, CaseFoldingIncludesLatinLetters) {
    EXPECT_TRUE(win::ansiEqualNoCase("Program Files", "PROGRAM FILES"));
    EXPECT_TRUE(win::ansiEqualNoCase("caf\xE9", "CAF\xC9"));
    EXPECT_FALSE(win::ansiEqualNoCase("abc", "abd"));
    EXPECT_EQ(win::ansiUpper(std::string_view("\xF7")), "\xF7");  // division sign has no case
}

}  // namespace
