#pragma once
// The objects behind GDI handles. One table holds pens, brushes, fonts,
// bitmaps and palettes; device contexts have their own.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include "win/Gdi.h"
#include "win/HandleTable.h"

namespace win {

class GdiObject {
public:
    virtual ~GdiObject() = default;
    virtual DWORD type() const = 0;
    bool stock = false;
};

// Integer metrics of a font as the platform reports them: every character
// has a whole-pixel advance, and text is drawn character by character at
// those positions so that what is measured is what is drawn.
struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    std::array<int, 256> advance{};
};

class FontObject : public GdiObject {
public:
    explicit FontObject(const LOGFONTA& lf);
    DWORD type() const override { return OBJ_FONT; }
    LOGFONTA logFont;
    QFont qfont;
    FontMetrics metrics;
    int extent(std::string_view text) const;
};

class PenObject : public GdiObject {
public:
    explicit PenObject(const LOGPEN& p) : pen(p) {}
    DWORD type() const override { return OBJ_PEN; }
    LOGPEN pen;
};

class BrushObject : public GdiObject {
public:
    explicit BrushObject(const LOGBRUSH& b) : brush(b) {}
    DWORD type() const override { return OBJ_BRUSH; }
    LOGBRUSH brush;
};

class BitmapObject : public GdiObject {
public:
    BitmapObject(QImage img, int bits) : image(std::move(img)), bitsPixel(bits) {}
    DWORD type() const override { return OBJ_BITMAP; }
    QImage image;
    int bitsPixel;
    HDC selectedInto = 0;
    bool contextDefault = false;  // the stand-in bitmap a new memory context holds
};

class PaletteObject : public GdiObject {
public:
    explicit PaletteObject(std::vector<PALETTEENTRY> e) : entries(std::move(e)) {}
    DWORD type() const override { return OBJ_PAL; }
    std::vector<PALETTEENTRY> entries;
};

// The GDI object table; stock objects are made on first use and never freed.
class GdiTable {
public:
    static HandleTable<GdiObject>& objects();
    static HGDIOBJ stock(int index);
    template <class T>
    static std::shared_ptr<T> get(HGDIOBJ h) {
        return std::dynamic_pointer_cast<T>(objects().get(h));
    }
};

QColor toQColor(COLORREF c);
COLORREF toColorRef(QColor c);

// Decodes a device-independent bitmap (1, 4, 8, 16, 24 or 32 bits, BI_RGB) to
// a 32-bit image. With DIB_PAL_COLORS the colour table holds 16-bit indexes
// into palette. Returns a null image when the header is not usable.
QImage decodeDib(const BITMAPINFO* info, const void* bits, UINT usage, const PaletteObject* palette,
                 std::size_t bitsSize = SIZE_MAX);

}  // namespace win
