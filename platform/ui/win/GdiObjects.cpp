/*
 * Builds the objects that GDI handles name, and decodes device-independent bitmaps. A FontObject
 * turns a LOGFONTA into a Qt font from a fixed set of installed families, then measures a
 * whole-pixel advance for every byte code, so that extent() sums exactly what is drawn. GdiTable
 * owns one process-wide handle table and builds each stock object on its first request, caching
 * the handle for later calls. decodeDib checks the header, builds a colour table from RGBQUAD
 * entries or from indexes into a palette, and writes every row top-down into a 32-bit image.
 */
#include "win/GdiObjects.h"

#include <cmath>
#include <cstring>

#include <QFontMetricsF>

#include "win/Codepage.h"
#include "win/UiApplication.h"

namespace win {

namespace {

// The classic faces and the installed fonts that stand in for them. The
// stand-ins ship with the system's font packages, so metrics are the same on
// every machine that runs the suite.
QString familyFor(std::string_view face, BYTE pitchAndFamily) {
    // Faces are compared after ansiUpper against upper-case names; known classic names map to a
    // family, an empty face falls back on the pitch and family bits, and any other name gets
    // DejaVu Sans.
    const std::string f = ansiUpper(face);
    if (f == "ARIAL" || f == "MS SANS SERIF" || f == "MS SHELL DLG" || f == "HELV" || f == "SYSTEM" ||
        f == "TAHOMA" || f == "MICROSOFT SANS SERIF" || f == "SMALL FONTS")
        return "Liberation Sans";
    if (f == "TIMES NEW ROMAN" || f == "TIMES" || f == "TMS RMN" || f == "MS SERIF") return "Liberation Serif";
    if (f == "COURIER NEW" || f == "COURIER") return "Liberation Mono";
    if (f == "FIXEDSYS" || f == "TERMINAL") return "DejaVu Sans Mono";
    if (f.empty()) {
        // The low two bits hold the pitch and the high nibble the family: FIXED_PITCH or FF_MODERN
        // gives monospace, FF_ROMAN serif, anything else sans.
        if ((pitchAndFamily & 0x3) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN)
            return "Liberation Mono";
        if ((pitchAndFamily & 0xF0) == FF_ROMAN) return "Liberation Serif";
        return "Liberation Sans";
    }
    return "DejaVu Sans";
}

}  // namespace

FontObject::FontObject(const LOGFONTA& lf) : logFont(lf) {
    ensureUiApplication();
    // Forcing a terminator into the last slot keeps the std::string below inside the face array
    // even when the caller filled it.
    logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    const std::string face(logFont.lfFaceName);
    qfont = QFont(familyFor(face, lf.lfPitchAndFamily));
    // With no antialiasing, font merging or kerning, and full hinting, each character is drawn at
    // the whole-pixel advance measured below.
    qfont.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoFontMerging));
    qfont.setHintingPreference(QFont::PreferFullHinting);
    qfont.setKerning(false);
    // A zero height keeps the default of 12 pixels; a negative height is the character height in
    // pixels.
    int pixel = 12;
    if (lf.lfHeight < 0) {
        pixel = -lf.lfHeight;
    } else if (lf.lfHeight > 0) {
        // A positive height is the cell height (ascent plus descent).
        QFont probe = qfont;
        probe.setPixelSize(1000);
        QFontMetricsF fm(probe);
        // Measured at 1000 pixels for precision: if the cell there were 1150 pixels, a height of
        // 16 gives round(16000 / 1150) = 14 pixels.
        pixel = static_cast<int>(std::lround(lf.lfHeight * 1000.0 / (fm.ascent() + fm.descent())));
    }
    pixel = std::max(pixel, 1);
    qfont.setPixelSize(pixel);
    // Weight 0 keeps Qt's default; other values are clamped to 100..900.
    if (lf.lfWeight != 0) qfont.setWeight(static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 100, 900)));
    qfont.setItalic(lf.lfItalic != 0);
    qfont.setUnderline(lf.lfUnderline != 0);
    qfont.setStrikeOut(lf.lfStrikeOut != 0);

    QFontMetricsF fm(qfont);
    // The cell holds every glyph: ascent and descent are rounded up, as the
    // hinted metrics of the classic rasteriser are.
    metrics.ascent = static_cast<int>(std::ceil(fm.ascent() - 0.01));
    // Subtracting 0.01 before ceil keeps values barely above a whole number: 11.005 gives 11, 11.2
    // gives 12.
    metrics.descent = static_cast<int>(std::ceil(fm.descent() - 0.01));
    // Internal leading is what the cell adds to the pixel size: ascent 11 plus descent 3 at 13
    // pixels gives 1, never below 0.
    metrics.internalLeading = std::max(0, metrics.ascent + metrics.descent - pixel);
    metrics.externalLeading = 0;
    int maxWidth = 0;
    for (int c = 0; c < 256; ++c) {
        // Codes below 0x20 are skipped and keep an advance of 0, so extent() counts them as zero
        // width.
        if (c < 0x20) continue;
        const char byte = static_cast<char>(c);
        // Each byte is converted from the ANSI code page before measuring, so the table is indexed
        // by the raw byte found in text.
        const QString s = QString::fromUtf8(ansiToUtf8(std::string_view(&byte, 1)));
        const int w = static_cast<int>(std::lround(fm.horizontalAdvance(s)));
        metrics.advance[static_cast<std::size_t>(c)] = w;
        maxWidth = std::max(maxWidth, w);
    }
    // The average width is taken as the advance of 'x'.
    metrics.aveCharWidth = metrics.advance['x'];
    metrics.maxCharWidth = maxWidth;
}

int FontObject::extent(std::string_view text) const {
    int sum = 0;
    // The cast to unsigned char makes codes 0x80 and above index the table rather than go
    // negative.
    for (char c : text) sum += metrics.advance[static_cast<unsigned char>(c)];
    return sum;
}

HandleTable<GdiObject>& GdiTable::objects() {
    // The function-local static gives one table for the whole process, made on the first call.
    static HandleTable<GdiObject> table(0x00200010, 4);
    return table;
}

HGDIOBJ GdiTable::stock(int index) {
    static std::array<HGDIOBJ, 18> handles{};
    // Indexes outside the array, and index 9, give a null handle.
    if (index < 0 || index >= static_cast<int>(handles.size()) || index == 9) return 0;
    auto& h = handles[static_cast<std::size_t>(index)];
    // Each stock object is built once; later calls return the cached handle.
    if (h != 0) return h;
    std::shared_ptr<GdiObject> obj;
    auto brush = [](UINT style, COLORREF c) { return std::make_shared<BrushObject>(LOGBRUSH{style, c, 0}); };
    auto pen = [](UINT style, COLORREF c) { return std::make_shared<PenObject>(LOGPEN{style, {1, 0}, c}); };
    auto font = [](LONG height, LONG weight, BYTE pitch, const char* face) {
        LOGFONTA lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfPitchAndFamily = pitch;
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        return std::make_shared<FontObject>(lf);
    };
    switch (index) {
    case WHITE_BRUSH: obj = brush(BS_SOLID, RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: obj = brush(BS_SOLID, RGB(192, 192, 192)); break;
    case GRAY_BRUSH: obj = brush(BS_SOLID, RGB(128, 128, 128)); break;
    case DKGRAY_BRUSH: obj = brush(BS_SOLID, RGB(64, 64, 64)); break;
    case BLACK_BRUSH: obj = brush(BS_SOLID, RGB(0, 0, 0)); break;
    case NULL_BRUSH: obj = brush(BS_NULL, 0); break;
    case WHITE_PEN: obj = pen(PS_SOLID, RGB(255, 255, 255)); break;
    case BLACK_PEN: obj = pen(PS_SOLID, RGB(0, 0, 0)); break;
    case NULL_PEN: obj = pen(PS_NULL, 0); break;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    // Indexes that share a definition still get separate objects and handles.
    case SYSTEM_FIXED_FONT: obj = font(-13, FW_NORMAL, FIXED_PITCH, "Courier"); break;
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: obj = font(-11, FW_NORMAL, VARIABLE_PITCH, "MS Sans Serif"); break;
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: obj = font(16, FW_BOLD, VARIABLE_PITCH, "System"); break;
    case DEFAULT_PALETTE: {
        std::vector<PALETTEENTRY> e;
        const BYTE v[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                               {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                               {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                               {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
        for (const auto& c : v) e.push_back(PALETTEENTRY{c[0], c[1], c[2], 0});
        obj = std::make_shared<PaletteObject>(std::move(e));
        break;
    }
    default: return 0;
    }
    // Marked stock, so DeleteObject reports success and leaves it in the table.
    obj->stock = true;
    h = objects().add(std::move(obj));
    return h;
}

// Only the red, green and blue bytes are read; the QColor is opaque.
QColor toQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

COLORREF toColorRef(QColor c) {
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

QImage decodeDib(const BITMAPINFO* info, const void* bits, UINT usage, const PaletteObject* palette,
                 std::size_t bitsSize) {
    if (info == nullptr || bits == nullptr) return {};
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0)
        return {};
    const int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return {};
    const int width = h.biWidth;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (width > 32768 || height > 32768) return {};
    const bool bottomUp = h.biHeight > 0;
    // Rows are padded to 4 bytes: width 3 at 24 bits gives ((72 + 31) / 32) * 4 = 12 bytes.
    const std::size_t stride = ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bpp) + 31) / 32) * 4;
    // The default SIZE_MAX skips this check; otherwise a buffer shorter than stride * height is
    // refused.
    if (bitsSize != SIZE_MAX && stride * static_cast<std::size_t>(height) > bitsSize) return {};

    std::vector<QRgb> table;
    if (bpp <= 8) {
        // biClrUsed 0 means a full table of 2^bpp entries, and larger counts are clamped to that.
        const std::size_t entries = h.biClrUsed != 0 ? std::min<std::size_t>(h.biClrUsed, 1u << bpp) : (1u << bpp);
        // The colour table starts biSize bytes after the header's start, so a larger header moves
        // it.
        const auto* colours = reinterpret_cast<const BYTE*>(info) + h.biSize;
        for (std::size_t i = 0; i < entries; ++i) {
            if (usage == DIB_PAL_COLORS) {
                WORD index = 0;
                std::memcpy(&index, colours + i * 2, 2);
                QRgb c = qRgb(0, 0, 0);
                // A missing palette, or an index past its end, gives black.
                if (palette != nullptr && index < palette->entries.size()) {
                    const auto& e = palette->entries[index];
                    c = qRgb(e.peRed, e.peGreen, e.peBlue);
                }
                table.push_back(c);
            } else {
                RGBQUAD q;
                std::memcpy(&q, colours + i * 4, 4);
                table.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
            }
        }
        // Padding with black to 2^bpp entries keeps every pixel value inside the table.
        table.resize(1u << bpp, qRgb(0, 0, 0));
    }

    QImage image(width, height, QImage::Format_RGB32);
    const auto* src = static_cast<const BYTE*>(bits);
    for (int y = 0; y < height; ++y) {
        // Bottom-up data stores the last image row first, so output row y reads source row height
        // - 1 - y.
        const BYTE* row = src + stride * static_cast<std::size_t>(bottomUp ? height - 1 - y : y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto ux = static_cast<std::size_t>(x);
            switch (bpp) {
            case 1: out[x] = table[(row[ux / 8] >> (7 - (ux % 8))) & 1]; break;
            // Even pixels take the high nibble, odd ones the low.
            case 4: out[x] = table[(row[ux / 2] >> ((ux % 2) ? 0 : 4)) & 0xF]; break;
            case 8: out[x] = table[row[ux]]; break;
            case 16: {
                const WORD v = static_cast<WORD>(row[ux * 2] | (row[ux * 2 + 1] << 8));
                // Pixels are 5-5-5 with the top bit unused; the high bits are repeated into the
                // low ones, so 31 gives (31 << 3) | (31 >> 2) = 255 and 0 stays 0.
                const int r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                out[x] = qRgb((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2));
                break;
            }
            // Bytes are stored blue, green, red; the fourth byte of a 32-bit pixel is ignored.
            case 24: out[x] = qRgb(row[ux * 3 + 2], row[ux * 3 + 1], row[ux * 3]); break;
            default: out[x] = qRgb(row[ux * 4 + 2], row[ux * 4 + 1], row[ux * 4]); break;
            }
        }
    }
    return image;
}

}  // namespace win
