// Bitmaps, block transfers and palettes.
#include <cstring>

#include "win/DeviceContext.h"
#include "win/GdiObjects.h"

namespace win {

namespace {

// Any code not listed, SRCCOPY included, becomes a plain source copy that replaces the destination
// pixels.
QPainter::CompositionMode modeOf(DWORD rop) {
    switch (rop) {
    case SRCAND: return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT: return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT: return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY: return QPainter::RasterOp_NotSource;
    default: return QPainter::CompositionMode_Source;
    }
}

// Draws part of an image into a context, stretched to the destination; a
// negative width or height mirrors, as on the platform.
bool blit(DeviceContext& dest, const QImage& source, QRect from, int x, int y, int width, int height, DWORD rop) {
    // These four operations take no source image, so blit refuses them; StretchBlt sends them to
    // PatBlt before they get here.
    if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY) {
        return false;
    }
    // The source rectangle is normalized so a negative source extent still picks the right pixels;
    // its sign is used only to decide mirroring.
    QImage part = source.copy(from.normalized());
    // The image flips when exactly one of the two extents is negative: a width of -100 against a
    // source width of 50 mirrors, while two negative extents cancel out.
    const bool mirrorX = (width < 0) != (from.width() < 0);
    const bool mirrorY = (height < 0) != (from.height() < 0);
    if (mirrorX || mirrorY) part = part.mirrored(mirrorX, mirrorY);
    QPainter p;
    if (!dest.begin(p)) return false;
    p.setCompositionMode(modeOf(rop));
    // Smooth scaling is used only in HALFTONE mode; every other stretch mode scales without
    // smoothing.
    p.setRenderHint(QPainter::SmoothPixmapTransform, dest.state.stretchMode == HALFTONE);
    p.drawImage(QRect(x, y, width, height).normalized(), part);
    p.end();
    dest.touched();
    return true;
}

}  // namespace

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    // A size outside 1 to 32768 on either axis gives a null handle; the context argument is
    // ignored and the bitmap starts black.
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return 0;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    return GdiTable::objects().add(std::make_shared<BitmapObject>(std::move(image), 32));
}

HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, LPCVOID bits) {
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768) return 0;
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::black);
    if (bits != nullptr && bitsPerPixel == 1) {
        // Monochrome rows are padded to 16 bits; set bits are white.
        const auto* src = static_cast<const BYTE*>(bits);
        // Example: width 20 gives ((20 + 15) / 16) * 2 = 4 bytes per row, and pixel 10 reads bit 5
        // of byte 1, highest bit first.
        const int stride = ((width + 15) / 16) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((src[y * stride + x / 8] >> (7 - x % 8)) & 1) image.setPixel(x, y, qRgb(255, 255, 255));
    } else if (bits != nullptr && bitsPerPixel == 32) {
        // 32-bit rows are copied as they stand, width * 4 bytes each with no padding; other
        // depths, or null bits, leave the image black.
        for (int y = 0; y < height; ++y)
            std::memcpy(image.scanLine(y), static_cast<const BYTE*>(bits) + static_cast<std::size_t>(y * width * 4),
                        static_cast<std::size_t>(width) * 4);
    }
    // The requested depth is recorded for GetObjectA, while the pixels are held as 32-bit.
    return GdiTable::objects().add(std::make_shared<BitmapObject>(std::move(image), static_cast<int>(bitsPerPixel)));
}

HBITMAP CreateDIBitmap(HDC h, const BITMAPINFOHEADER* header, DWORD init, LPCVOID bits, const BITMAPINFO* info,
                       UINT usage) {
    if (header == nullptr || header->biWidth <= 0 || header->biHeight == 0) return 0;
    QImage image;
    // With CBM_INIT the bits are decoded, and DIB_PAL_COLORS indexes resolve through the context's
    // selected palette; with no context there is no palette, so those entries decode to black.
    if ((init & CBM_INIT) && bits != nullptr && info != nullptr) {
        auto dc = DeviceContext::get(h);
        auto palette = dc ? GdiTable::get<PaletteObject>(dc->state.palette) : nullptr;
        image = decodeDib(info, bits, usage, palette.get());
        if (image.isNull()) return 0;
    } else {
        // Without initial bits only the header's size is used, taking the absolute height so
        // top-down headers work too.
        const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
        if (header->biWidth > 32768 || height > 32768) return 0;
        image = QImage(header->biWidth, height, QImage::Format_RGB32);
        image.fill(Qt::black);
    }
    return GdiTable::objects().add(std::make_shared<BitmapObject>(std::move(image), 32));
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
                DWORD rop) {
    auto d = DeviceContext::get(dest);
    if (!d) return FALSE;
    // Operations that use no source go to PatBlt, so the source handle is not looked at for them.
    if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY)
        return PatBlt(dest, x, y, width, height, rop);
    auto s = DeviceContext::get(source);
    QImage* img = s ? s->target() : nullptr;
    if (img == nullptr) return FALSE;
    // Source coordinates are offset by the source context's device origin and viewport origin to
    // find the pixels in its target image.
    const QPoint origin = s->deviceOrigin() + s->state.viewportOrg;
    // Copy first: source and destination may be the same image.
    const QImage snapshot = img->copy();
    return blit(*d, snapshot, QRect(origin.x() + sx, origin.y() + sy, sw, sh), x, y, width, height, rop) ? TRUE : FALSE;
}

int StretchDIBits(HDC dest, int x, int y, int width, int height, int sx, int sy, int sw, int sh, LPCVOID bits,
                  const BITMAPINFO* info, UINT usage, DWORD rop) {
    auto d = DeviceContext::get(dest);
    if (!d || info == nullptr) return 0;
    // The destination's selected palette resolves DIB_PAL_COLORS indexes.
    auto palette = GdiTable::get<PaletteObject>(d->state.palette);
    QImage image = decodeDib(info, bits, usage, palette.get());
    if (image.isNull()) return 0;
    // Source coordinates count from the bottom row in a bottom-up bitmap.
    const int top = info->bmiHeader.biHeight > 0 ? image.height() - sy - sh : sy;
    // Example: a bottom-up bitmap 100 rows high with sy 10 and sh 20 reads image rows 70 to 89,
    // because decodeDib has already turned it top-down.
    if (!blit(*d, image, QRect(sx, top, sw, sh), x, y, width, height, rop)) return 0;
    // Success returns the number of decoded rows, not the number drawn.
    return image.height();
}

int SetDIBitsToDevice(HDC dest, int x, int y, DWORD width, DWORD height, int sx, int sy, UINT, UINT scanLines,
                      LPCVOID bits, const BITMAPINFO* info, UINT usage) {
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // The rectangle is copied unstretched with SRCCOPY; on success the caller's scanLines comes
    // back as given.
    return StretchDIBits(dest, x, y, w, h, sx, sy, w, h, bits, info, usage, SRCCOPY) != 0
               ? static_cast<int>(scanLines)
               : 0;
}

int SetStretchBltMode(HDC h, int mode) {
    auto dc = DeviceContext::get(h);
    // A mode outside BLACKONWHITE to HALFTONE leaves the context untouched and returns 0;
    // otherwise the previous mode is returned.
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE) return 0;
    int old = dc->state.stretchMode;
    dc->state.stretchMode = mode;
    return old;
}

int GetStretchBltMode(HDC h) {
    auto dc = DeviceContext::get(h);
    return dc ? dc->state.stretchMode : 0;
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    // Palettes hold 1 to 1024 entries, copied into the object, so the caller's LOGPALETTE may go
    // away afterwards.
    if (palette == nullptr || palette->palNumEntries == 0 || palette->palNumEntries > 1024) return 0;
    std::vector<PALETTEENTRY> entries(palette->palNumEntries);
    std::memcpy(entries.data(), palette->palPalEntry, entries.size() * sizeof(PALETTEENTRY));
    return GdiTable::objects().add(std::make_shared<PaletteObject>(std::move(entries)));
}

HPALETTE SelectPalette(HDC h, HPALETTE palette, BOOL) {
    auto dc = DeviceContext::get(h);
    // Only a handle naming a palette object is accepted; the background flag is ignored.
    if (!dc || !GdiTable::get<PaletteObject>(palette)) return 0;
    HPALETTE old = dc->state.palette;
    dc->state.palette = palette;
    return old;
}

// The display is a true-colour device: realising maps nothing and every
// colour is shown as it is; the palette still decides what DIB_PAL_COLORS
// indexes mean.
UINT RealizePalette(HDC h) {
    auto dc = DeviceContext::get(h);
    // An unknown context gives the all-ones value; otherwise the size of the selected palette, or
    // 0 if that handle no longer names one.
    if (!dc) return 0xFFFFFFFFu;
    auto pal = GdiTable::get<PaletteObject>(dc->state.palette);
    return pal ? static_cast<UINT>(pal->entries.size()) : 0;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    auto pal = GdiTable::get<PaletteObject>(palette);
    if (!pal) return 0;
    if (entries == nullptr) return static_cast<UINT>(pal->entries.size());
    UINT n = 0;
    // Copying starts at start and stops at count or at the last entry, so the result is 0 when
    // start is past the end.
    for (UINT i = start; i < pal->entries.size() && n < count; ++i, ++n) entries[n] = pal->entries[i];
    return n;
}

}  // namespace win
