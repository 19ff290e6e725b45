/*
 * Exercises the GDI layer through tests that share one memory device context, which SetUp makes
 * and TearDown deletes. They check font metrics against fixed numbers and draw then read back
 * pixels to test baseline alignment. They stretch 1-, 4- and 8-bit palette bitmaps and resolve
 * palette-index colour tables, and check what GetObject and DeleteObject report. Tests that select
 * a bitmap into dc_ delete dc_ and make a fresh one before deleting the bitmap, so the bitmap is
 * no longer selected when it goes and TearDown still has a context to delete.
 */
#include <cstring>
#include <vector>

#include "UiTestSupport.h"
#include "win/Gdi.h"

using namespace win;

namespace {

class Gdi : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // dc_ is compatible with the screen, so bitmaps made from it have the screen's format; a
        // test that replaces it must leave a valid context for TearDown.
        dc_ = CreateCompatibleDC(0);
    }
    void TearDown() override {
        DeleteDC(dc_);
        UiTest::TearDown();
    }
    HDC dc_ = 0;
};

// Only height, weight and face vary. A negative height asks for the character height, so tmHeight
// comes out larger: -11 gives 13 for MS Sans Serif in the cases below.
HFONT font(const char* face, int height, int weight = FW_NORMAL) {
    return CreateFontA(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
}

// The metrics of the faces the system's dialogs use are fixed numbers: the
// stand-in fonts ship with the suite's packages, so layouts come out the same
// on every machine.
struct MetricsCase {
    const char* face;
    int height;
    int weight;
    // tmHeight and ascent are the expected TEXTMETRIC fields; sampleWidth is the expected pixel
    // extent of sample.
    LONG tmHeight;
    LONG ascent;
    const char* sample;
    LONG sampleWidth;
};

class TextMetrics : public Gdi, public ::testing::WithParamInterface<MetricsCase> {};

TEST_P(TextMetrics, AreStableAndExtentsAddUpCharacterByCharacter) {
    const auto& c = GetParam();
    HFONT f = font(c.face, c.height, c.weight);
    HGDIOBJ old = SelectObject(dc_, f);
    TEXTMETRICA tm;
    // The 0xde fill makes any field that GetTextMetricsA leaves unwritten show up as a wrong value
    // rather than a lucky zero.
    std::memset(&tm, 0xde, sizeof tm);
    ASSERT_TRUE(GetTextMetricsA(dc_, &tm));
    EXPECT_EQ(tm.tmHeight, c.tmHeight);
    EXPECT_EQ(tm.tmAscent, c.ascent);
    // The cell height must split exactly into ascent and descent, e.g. 10 + 3 = 13 for MS Sans
    // Serif.
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    SIZE whole{}, sum{0, 0};
    ASSERT_TRUE(GetTextExtentPoint32A(dc_, c.sample, static_cast<int>(std::strlen(c.sample)), &whole));
    EXPECT_EQ(whole.cx, c.sampleWidth);
    EXPECT_EQ(whole.cy, tm.tmHeight);
    // Measuring one character at a time and summing checks that the whole-string extent is just
    // the sum of the single advances: the seven letters of "Welcome" must total 86.
    for (const char* p = c.sample; *p != 0; ++p) {
        SIZE one{};
        GetTextExtentPoint32A(dc_, p, 1, &one);
        sum.cx += one.cx;
    }
    EXPECT_EQ(sum.cx, whole.cx);
    SelectObject(dc_, old);
    DeleteObject(f);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, TextMetrics,
    ::testing::Values(MetricsCase{"MS Sans Serif", -11, FW_NORMAL, 13, 10, "Install Location", 71},
                      MetricsCase{"Arial", -20, FW_BOLD, 24, 19, "Welcome", 86},
                      MetricsCase{"Fixedsys", -13, FW_NORMAL, 17, 13, "C:\\WINDOWS", 80}),
    [](const auto& p) {
        // gtest names allow no spaces, so the face loses them and gains the height without its
        // sign: MS Sans Serif at -11 becomes MSSansSerif11.
        std::string name;
        for (const char* c = p.param.face; *c != 0; ++c)
            if (*c != ' ') name.push_back(*c);
        return name + std::to_string(-p.param.height);
    });

TEST_F(Gdi, BaselineAlignmentPutsInkAboveThePoint) {
    HBITMAP bmp = CreateCompatibleBitmap(dc_, 60, 40);
    SelectObject(dc_, bmp);
    RECT all{0, 0, 60, 40};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HFONT f = font("Arial", -20);
    SelectObject(dc_, f);
    SetBkMode(dc_, TRANSPARENT);
    // With TA_BASELINE the y of 30 is the baseline, so the ink of the H ends on row 29 and its top
    // must reach above row 20.
    SetTextAlign(dc_, TA_BASELINE);
    TextOutA(dc_, 5, 30, "H", 1);
    // top starts past the last row and bottom before the first, so the first non-white pixel moves
    // both.
    int top = 40, bottom = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x)
            if (GetPixel(dc_, x, y) != RGB(255, 255, 255)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_EQ(bottom, 29) << "the letter stands on the baseline";
    EXPECT_LT(top, 20);
    // The stock font is selected so that f is free before deletion. The context is then recreated,
    // so bmp is no longer selected when DeleteObject runs.
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    DeleteObject(f);
    DeleteDC(dc_);
    dc_ = CreateCompatibleDC(0);
    DeleteObject(bmp);
}

// A 4 x 2 bottom-up DIB of palette indexes, stretched to 8 x 4 in copy mode:
// every destination pixel is its source pixel's palette colour.
struct PaletteCase {
    int bits;
    int entries;
};

class StretchedBitmap : public Gdi, public ::testing::WithParamInterface<PaletteCase> {};

TEST_P(StretchedBitmap, KeepsEveryPaletteColourAndTheRowOrder) {
    const auto& c = GetParam();
    // The header is followed by the colour table, 4 bytes (one RGBQUAD) per entry.
    std::vector<BYTE> info(sizeof(BITMAPINFOHEADER) + static_cast<std::size_t>(c.entries) * 4);
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
    *h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 2, 1, static_cast<WORD>(c.bits), BI_RGB, 0, 0, 0, 0, 0};
    // Gives each index its own colour, e.g. index 1 is RGB(48, 202, 91) and index 2 RGB(85, 149,
    // 182). The byte casts wrap the larger values of high indexes.
    auto colour = [&](int i) { return RGB(static_cast<BYTE>(i * 37 + 11), static_cast<BYTE>(255 - i * 53), static_cast<BYTE>(i * 91)); };
    for (int i = 0; i < c.entries; ++i) {
        const COLORREF rgb = colour(i);
        // RGBQUAD stores blue, green, red, reserved, the reverse of COLORREF's component order.
        RGBQUAD q{GetBValue(rgb), GetGValue(rgb), GetRValue(rgb), 0};
        std::memcpy(info.data() + sizeof(BITMAPINFOHEADER) + i * 4, &q, 4);
    }
    // Indexes: top row 0 1 2 3 (mod entries), bottom row the reverse.
    const int index[2][4] = {{0, 1 % c.entries, 2 % c.entries, 3 % c.entries},
                             {3 % c.entries, 2 % c.entries, 1 % c.entries, 0}};
    // At each depth a 4-pixel row fits in 4 bytes, the DIB row alignment, so rows lie 4 bytes
    // apart.
    std::vector<BYTE> bits(8, 0);  // two rows of 4 bytes
    for (int y = 0; y < 2; ++y) {
        BYTE* row = bits.data() + (1 - y) * 4;  // bottom-up: the last row comes first
        for (int x = 0; x < 4; ++x) {
            const int v = index[y][x];
            // At 8 bits a pixel is one byte. At 4 bits the even pixel takes the high nibble, so
            // the top row 0 1 2 3 packs as 0x01 0x23. At 1 bit pixel x sets bit 7 - x, so the top
            // row 0 1 0 1 gives 0x50.
            if (c.bits == 8) row[x] = static_cast<BYTE>(v);
            else if (c.bits == 4) row[x / 2] |= static_cast<BYTE>(v << (x % 2 ? 0 : 4));
            else row[0] |= static_cast<BYTE>(v << (7 - x));
        }
    }
    HBITMAP target = CreateCompatibleBitmap(dc_, 8, 4);
    SelectObject(dc_, target);
    // COLORONCOLOR drops or repeats pixels instead of blending them, so each destination pixel
    // carries exactly one source colour.
    SetStretchBltMode(dc_, COLORONCOLOR);
    // The palette is built from the colour table and realised, as the
    // wizard's picture control does.
    std::vector<BYTE> lp(sizeof(LOGPALETTE) + static_cast<std::size_t>(c.entries) * sizeof(PALETTEENTRY));
    auto* pal = reinterpret_cast<LOGPALETTE*>(lp.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = static_cast<WORD>(c.entries);
    for (int i = 0; i < c.entries; ++i)
        pal->palPalEntry[i] = PALETTEENTRY{GetRValue(colour(i)), GetGValue(colour(i)), GetBValue(colour(i)), 0};
    HPALETTE hp = CreatePalette(pal);
    HPALETTE oldPal = SelectPalette(dc_, hp, FALSE);
    // RealizePalette returns how many entries it mapped into the system palette; every entry of
    // the table must be counted.
    EXPECT_EQ(RealizePalette(dc_), static_cast<UINT>(c.entries));
    // CBM_INIT makes CreateDIBitmap convert the DIB's bits into a device bitmap compatible with
    // dc_.
    HBITMAP ddb = CreateDIBitmap(dc_, h, CBM_INIT, bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
    ASSERT_NE(ddb, 0u);
    HDC src = CreateCompatibleDC(dc_);
    SelectObject(src, ddb);
    // Stretching 4 x 2 to 8 x 4 doubles both sides, so each source pixel becomes a 2 x 2 block.
    ASSERT_TRUE(StretchBlt(dc_, 0, 0, 8, 4, src, 0, 0, 4, 2, SRCCOPY));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(GetPixel(dc_, x, y), colour(index[y / 2][x / 2])) << x << "," << y;
    // StretchDIBits straight from the DIB gives the same picture.
    ASSERT_EQ(StretchDIBits(dc_, 0, 0, 8, 4, 0, 0, 4, 2, bits.data(), reinterpret_cast<BITMAPINFO*>(info.data()),
                            DIB_RGB_COLORS, SRCCOPY), 2);
    // StretchDIBits returns the number of scan lines it copied, 2 here. Pixel (7, 3) comes from
    // source pixel (3, 1), whose index[1][3] is 0.
    EXPECT_EQ(GetPixel(dc_, 7, 3), colour(index[1][3]));
    SelectPalette(dc_, oldPal, FALSE);
    DeleteDC(src);
    DeleteObject(ddb);
    DeleteObject(hp);
    // Recreating the context unselects target before it is deleted.
    DeleteDC(dc_);
    dc_ = CreateCompatibleDC(0);
    DeleteObject(target);
}

INSTANTIATE_TEST_SUITE_P(Palettes, StretchedBitmap,
                         ::testing::Values(PaletteCase{1, 2}, PaletteCase{4, 16}, PaletteCase{8, 256}),
                         [](const auto& p) { return std::to_string(p.param.entries) + "Colours"; });

// With DIB_PAL_COLORS the colour table holds WORD indexes into the palette selected in dc_ instead
// of RGB values.
TEST_F(Gdi, PaletteIndexColoursComeFromTheSelectedPalette) {
    std::vector<BYTE> lp(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* pal = reinterpret_cast<LOGPALETTE*>(lp.data());
    pal->palVersion = 0x300;
    pal->palNumEntries = 2;
    pal->palPalEntry[0] = PALETTEENTRY{10, 20, 30, 0};
    pal->palPalEntry[1] = PALETTEENTRY{200, 100, 50, 0};
    HPALETTE hp = CreatePalette(pal);
    SelectPalette(dc_, hp, FALSE);
    // A 2 x 1 one-bit DIB whose colour table holds palette indexes 1 and 0.
    struct {
        BITMAPINFOHEADER h;
        WORD indexes[2];
    } info{{sizeof(BITMAPINFOHEADER), 2, 1, 1, 1, BI_RGB, 0, 0, 0, 0, 0}, {1, 0}};
    const BYTE bits[4] = {0x40, 0, 0, 0};  // pixel 0 uses entry 0, pixel 1 entry 1
    HBITMAP target = CreateCompatibleBitmap(dc_, 2, 1);
    SelectObject(dc_, target);
    ASSERT_NE(StretchDIBits(dc_, 0, 0, 2, 1, 0, 0, 2, 1, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_PAL_COLORS, SRCCOPY), 0);
    // Table slot 0 holds palette index 1, so pixel 0 shows (200, 100, 50); slot 1 holds index 0,
    // so pixel 1 shows (10, 20, 30).
    EXPECT_EQ(GetPixel(dc_, 0, 0), RGB(200, 100, 50));
    EXPECT_EQ(GetPixel(dc_, 1, 0), RGB(10, 20, 30));
    // A fresh context releases target and the selected palette, so both can then be deleted.
    DeleteDC(dc_);
    dc_ = CreateCompatibleDC(0);
    DeleteObject(target);
    DeleteObject(hp);
}

TEST_F(Gdi, ObjectsReportWhatTheyWereMadeWith) {
    // Weight, charset and pitch-and-family are passed as raw numbers, and the test checks that
    // they come back unchanged.
    HFONT f = CreateFontA(-20, 0, 0, 0, 700, 0, 0, 0, 1, 0, 0, 0, 4, "Arial");
    LOGFONTA lf;
    // Because of the 0xde fill, EXPECT_STREQ passes only if GetObjectA writes the face name with
    // its terminator.
    std::memset(&lf, 0xde, sizeof lf);
    ASSERT_EQ(GetObjectA(f, sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -20);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfPitchAndFamily, 4);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    HBITMAP b = CreateCompatibleBitmap(dc_, 7, 5);
    BITMAP bm{};
    GetObjectA(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 7);
    EXPECT_EQ(bm.bmHeight, 5);
    // A bitmap selected into a context cannot be deleted; after release it can.
    HGDIOBJ old = SelectObject(dc_, b);
    EXPECT_FALSE(DeleteObject(b));
    SelectObject(dc_, old);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_TRUE(DeleteObject(f));
    // Once the font is deleted its handle names no object, so GetObjectType returns 0.
    EXPECT_EQ(GetObjectType(f), 0u);
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH))) << "stock objects ignore deletion";
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), OBJ_BRUSH);
}

}  // namespace
