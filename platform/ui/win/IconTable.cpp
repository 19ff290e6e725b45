/*
 * Icon images are kept in a handle table, and each HICON refers to one decoded image. Stock icons
 * are made on first request for each kind and reused afterwards. Loading from a resource reads the
 * icon group directory, picks one entry, finds its RT_ICON resource and decodes that DIB and its
 * mask into an ARGB image. image() returns a pointer into the table entry, or null for a handle
 * the table does not hold.
 */
#include "win/IconTable.h"

#include <cstring>
#include <map>

#include "win/GdiObjects.h"
#include "win/HandleTable.h"
#include "win/ResourceStore.h"
#include "win/Resources.h"
#include "win/StockIcons.h"

namespace win {

namespace {

struct Icon {
    QImage image;
};

HandleTable<Icon>& icons() {
    static HandleTable<Icon> table(0x00800010, 4);
    return table;
}

// An icon image is a DIB of twice its height: the colour pixels, then a
// one-bit mask whose set bits are transparent.
QImage decodeIconImage(std::span<const BYTE> data) {
    if (data.size() < sizeof(BITMAPINFOHEADER)) return {};
    // The header is rewritten to half the height, so decodeDib sees only the colour part. The
    // bytes are copied so the resource data is not changed.
    std::vector<BYTE> copy(data.begin(), data.end());
    BITMAPINFOHEADER h;
    std::memcpy(&h, copy.data(), sizeof(h));
    if (h.biSize < sizeof(h) || h.biHeight <= 0 || h.biWidth <= 0 || h.biWidth > 256 || h.biHeight > 512) return {};
    const int height = h.biHeight / 2;
    h.biHeight = height;
    std::memcpy(copy.data(), &h, sizeof(h));
    // A palette is present only for 8 bits per pixel or fewer. A biClrUsed of 0 means the full 1
    // << biBitCount entries.
    std::size_t colours = h.biBitCount <= 8 ? (h.biClrUsed != 0 ? h.biClrUsed : (1u << h.biBitCount)) : 0;
    const std::size_t offset = h.biSize + colours * 4;
    // DIB rows are padded to 4 bytes. For example, width 32 at 4 bits per pixel gives a 16-byte
    // colour stride, and the one-bit mask gives a 4-byte stride.
    const std::size_t stride = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(h.biWidth) + 31) / 32) * 4;
    const std::size_t colourBytes = stride * static_cast<std::size_t>(height);
    if (offset + colourBytes > copy.size()) return {};
    QImage img = decodeDib(reinterpret_cast<const BITMAPINFO*>(copy.data()), copy.data() + offset, DIB_RGB_COLORS,
                           nullptr, copy.size() - offset);
    if (img.isNull()) return {};
    img = img.convertToFormat(QImage::Format_ARGB32);
    const std::size_t maskAt = offset + colourBytes;
    // If the mask is short or missing, the image stays fully opaque.
    if (maskAt + maskStride * static_cast<std::size_t>(height) <= copy.size()) {
        for (int y = 0; y < height; ++y) {
            // DIB rows are stored bottom-up, so image row y reads mask row height - 1 - y.
            const BYTE* row = copy.data() + maskAt + maskStride * static_cast<std::size_t>(height - 1 - y);
            for (int x = 0; x < h.biWidth; ++x)
                if ((row[x / 8] >> (7 - x % 8)) & 1) img.setPixel(x, y, qRgba(0, 0, 0, 0));
        }
    }
    return img;
}

}  // namespace

HICON IconTable::stock(UINT kind) {
    static std::map<UINT, HICON> made;
    // operator[] inserts 0 for a new kind, so the image is built only on the first call for each
    // kind.
    auto& h = made[kind];
    if (h == 0) h = icons().add(std::make_shared<Icon>(Icon{stockIconImage(kind)}));
    return h;
}

HICON IconTable::loadResource(HMODULE module, LPCSTR name) {
    auto& store = ResourceStore::instance();
    HRSRC group = FindResourceA(module, name, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(RT_GROUP_ICON)));
    const auto* g = store.entry(group);
    if (g == nullptr || g->data.size() < 6) return 0;
    WORD count = 0;
    // The group directory has a 6-byte header with the entry count at offset 4.
    std::memcpy(&count, g->data.data() + 4, 2);
    constexpr std::size_t kEntry = 14;  // size of one directory entry in a group resource
    WORD chosen = 0;
    // The loop also stops at the end of the data, whatever the count says.
    for (WORD i = 0; i < count && 6 + (i + 1) * kEntry <= g->data.size(); ++i) {
        const BYTE* e = g->data.data() + 6 + i * kEntry;
        WORD id = 0;
        std::memcpy(&id, e + 12, 2);
        // Each entry starts with its width and height bytes, and its resource id is at offset 12.
        // The first entry is kept unless a 32 x 32 entry is found, which wins and ends the search.
        if (chosen == 0 || (e[0] == 32 && e[1] == 32)) chosen = id;
        if (e[0] == 32 && e[1] == 32) break;
    }
    // An id of 0 counts as no entry, so a group with no usable entries fails.
    if (chosen == 0) return 0;
    HRSRC icon = FindResourceA(module, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(chosen)),
                               reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(RT_ICON)));
    const auto* ie = store.entry(icon);
    if (ie == nullptr) return 0;
    QImage img = decodeIconImage(ie->data);
    if (img.isNull()) return 0;
    return icons().add(std::make_shared<Icon>(Icon{std::move(img)}));
}

const QImage* IconTable::image(HICON icon) {
    auto i = icons().get(icon);
    return i ? &i->image : nullptr;
}

}  // namespace win
