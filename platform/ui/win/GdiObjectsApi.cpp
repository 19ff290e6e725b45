// Device contexts and the object functions: select, delete, query.
#include <cstring>

#include "win/DeviceContext.h"
#include "win/GdiObjects.h"

namespace win {

HDC CreateCompatibleDC(HDC) {
    auto dc = std::make_shared<DeviceContext>();
    dc->kind = DeviceContext::Kind::Memory;
    // A new memory context holds a 1 x 1 monochrome bitmap, as on the platform.
    auto stand = std::make_shared<BitmapObject>(QImage(1, 1, QImage::Format_RGB32), 1);
    stand->contextDefault = true;
    dc->bitmap = GdiTable::objects().add(std::move(stand));
    // The default selections are stock objects, so DeleteObject on them leaves them in place.
    dc->state.font = GdiTable::stock(SYSTEM_FONT);
    dc->state.pen = GdiTable::stock(BLACK_PEN);
    dc->state.brush = GdiTable::stock(WHITE_BRUSH);
    dc->state.palette = GdiTable::stock(DEFAULT_PALETTE);
    // The raw pointer is kept because dc is moved into the table, and the bitmap can record its
    // owner only once the context handle exists.
    auto* raw = dc.get();
    HDC h = DeviceContext::table().add(std::move(dc));
    GdiTable::get<BitmapObject>(raw->bitmap)->selectedInto = h;
    return h;
}

BOOL DeleteDC(HDC h) {
    // The context leaves the table first, so its handle is already invalid while the bitmap is
    // released.
    auto dc = DeviceContext::table().remove(h);
    if (!dc) return FALSE;
    if (dc->kind == DeviceContext::Kind::Memory) {
        if (auto bmp = GdiTable::get<BitmapObject>(dc->bitmap)) {
            // Clearing the owner lets an application bitmap that was selected here be deleted or
            // selected elsewhere.
            bmp->selectedInto = 0;
            // The default bitmap belongs to the context and goes with it.
            if (bmp->contextDefault) GdiTable::objects().remove(dc->bitmap);
        }
    }
    return TRUE;
}

int SaveDC(HDC h) {
    auto dc = DeviceContext::get(h);
    if (!dc) return 0;
    dc->saved.push_back(dc->state);
    // Returns the new depth, the level RestoreDC takes to return to this state.
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC h, int level) {
    auto dc = DeviceContext::get(h);
    if (!dc || dc->saved.empty()) return FALSE;
    const int count = static_cast<int>(dc->saved.size());
    // Negative levels count back from the top: with 3 saved states, -1 means 3 and -3 means 1.
    if (level < 0) level = count + 1 + level;
    if (level < 1 || level > count) return FALSE;
    dc->state = dc->saved[static_cast<std::size_t>(level - 1)];
    // Restoring level n also discards it and every state saved after it.
    dc->saved.resize(static_cast<std::size_t>(level - 1));
    return TRUE;
}

int GetDeviceCaps(HDC h, int index) {
    auto dc = DeviceContext::get(h);
    QImage* img = dc ? dc->target() : nullptr;
    switch (index) {
    // With no target image, a 1024 x 768 surface is reported.
    case HORZRES: return img ? img->width() : 1024;
    case VERTRES: return img ? img->height() : 768;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case RASTERCAPS: return 0;  // not a palette device
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}

HGDIOBJ SelectObject(HDC h, HGDIOBJ object) {
    auto dc = DeviceContext::get(h);
    auto obj = GdiTable::objects().get(object);
    if (!dc || !obj) return 0;
    HGDIOBJ previous = 0;
    switch (obj->type()) {
    case OBJ_FONT: previous = dc->state.font; dc->state.font = object; break;
    case OBJ_PEN: previous = dc->state.pen; dc->state.pen = object; break;
    case OBJ_BRUSH: previous = dc->state.brush; dc->state.brush = object; break;
    case OBJ_BITMAP: {
        // Bitmaps can be selected only into memory contexts.
        if (dc->kind != DeviceContext::Kind::Memory) return 0;
        auto bmp = std::static_pointer_cast<BitmapObject>(obj);
        // A bitmap can be selected into one memory context at a time.
        if (bmp->selectedInto != 0 && bmp->selectedInto != h) return 0;
        previous = dc->bitmap;
        // The previous bitmap, the context's 1 x 1 default included, is released and handed back
        // so the caller can select it again.
        if (auto old = GdiTable::get<BitmapObject>(previous)) old->selectedInto = 0;
        bmp->selectedInto = h;
        dc->bitmap = object;
        break;
    }
    default: return 0;
    }
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto obj = GdiTable::objects().get(object);
    if (!obj) return FALSE;
    // Stock objects report success but stay in the table.
    if (obj->stock) return TRUE;
    // A bitmap still selected into a memory context is refused.
    if (auto bmp = std::dynamic_pointer_cast<BitmapObject>(obj); bmp && bmp->selectedInto != 0) return FALSE;
    GdiTable::objects().remove(object);
    return TRUE;
}

HGDIOBJ GetStockObject(int index) { return GdiTable::stock(index); }

int GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    auto obj = GdiTable::objects().get(object);
    if (!obj) return 0;
    auto copy = [&](const void* data, int bytes) {
        // A null buffer asks for the full size; otherwise at most size bytes are copied and that
        // count is returned.
        if (buffer == nullptr) return bytes;
        const int n = std::min(size, bytes);
        std::memcpy(buffer, data, static_cast<std::size_t>(n));
        return n;
    };
    switch (obj->type()) {
    case OBJ_FONT: return copy(&std::static_pointer_cast<FontObject>(obj)->logFont, sizeof(LOGFONTA));
    case OBJ_PEN: return copy(&std::static_pointer_cast<PenObject>(obj)->pen, sizeof(LOGPEN));
    case OBJ_BRUSH: return copy(&std::static_pointer_cast<BrushObject>(obj)->brush, sizeof(LOGBRUSH));
    case OBJ_BITMAP: {
        auto b = std::static_pointer_cast<BitmapObject>(obj);
        // Row bytes are padded to 16 bits: 20 pixels at 1 bit give 4 bytes, 3 pixels at 32 bits
        // give 12.
        BITMAP bm{0, b->image.width(), b->image.height(), ((b->image.width() * b->bitsPixel + 15) / 16) * 2, 1,
                  static_cast<WORD>(b->bitsPixel), nullptr};
        return copy(&bm, sizeof(BITMAP));
    }
    case OBJ_PAL: {
        // A palette reports only its entry count, as a WORD.
        WORD count = static_cast<WORD>(std::static_pointer_cast<PaletteObject>(obj)->entries.size());
        return copy(&count, sizeof(WORD));
    }
    default: return 0;
    }
}

DWORD GetObjectType(HGDIOBJ object) {
    // Context handles are checked first, in their own table; a handle found in neither table gives
    // 0.
    if (auto dc = DeviceContext::get(object))
        return dc->kind == DeviceContext::Kind::Memory ? OBJ_MEMDC : OBJ_DC;
    auto obj = GdiTable::objects().get(object);
    return obj ? obj->type() : 0;
}

HGDIOBJ GetCurrentObject(HDC h, UINT type) {
    auto dc = DeviceContext::get(h);
    if (!dc) return 0;
    switch (type) {
    case OBJ_FONT: return dc->state.font;
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_PAL: return dc->state.palette;
    case OBJ_BITMAP: return dc->bitmap;
    default: return 0;
    }
}

}  // namespace win
