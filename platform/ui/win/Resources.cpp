/*
 * Implements the ANSI resource calls on top of ResourceStore. FindResourceA converts name and type
 * into ids and looks them up. The handle it returns also serves as the loaded and locked resource,
 * so LockResource and SizeofResource read straight from the registered entry. LoadStringA and
 * LoadBitmapA build on FindResourceA to decode string-table blocks and device-independent bitmaps
 * into caller buffers and GDI objects.
 */
#include "win/Resources.h"

#include <cstring>

#include "win/GdiObjects.h"
#include "win/ResourceStore.h"
#include "win/Utf16.h"
#include "win/errors.h"

namespace win {

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (name == nullptr || type == nullptr) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return 0;
    }
    HRSRC h = ResourceStore::instance().find(module, ResourceStore::idOf(type), ResourceStore::idOf(name));
    // The same error is reported whether the type, the name or the module's binding was missing.
    if (h == 0) SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return h;
}

// Resources are part of the module's image: loading hands out the same
// handle, and locking gives the address of the bytes.
HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    // Nothing is copied or allocated: the handle is returned unchanged when it names an entry, and
    // 0 when it does not.
    return ResourceStore::instance().entry(resource) != nullptr ? resource : 0;
}

LPVOID LockResource(HGLOBAL data) {
    const auto* e = ResourceStore::instance().entry(data);
    return e != nullptr ? const_cast<BYTE*>(e->data.data()) : nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    const auto* e = ResourceStore::instance().entry(resource);
    return e != nullptr ? static_cast<DWORD>(e->data.size()) : 0;
}

// Nothing was allocated, so there is nothing to free, and the result is always FALSE.
BOOL FreeResource(HGLOBAL) { return FALSE; }

int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    buffer[0] = 0;
    // Strings live in blocks of sixteen; block n holds ids 16(n-1) to 16n-1.
    const WORD block = static_cast<WORD>((id >> 4) + 1);
    HRSRC h = FindResourceA(module, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(block)),
                            reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(RT_STRING)));
    const auto* e = ResourceStore::instance().entry(h);
    if (e == nullptr) return 0;
    std::size_t at = 0;
    // Each string in a block is a WORD count of UTF-16 units followed by those units. The loop
    // skips the earlier strings and returns 0 if the block is cut short.
    for (UINT i = 0; i <= (id & 15); ++i) {
        if (at + 2 > e->data.size()) return 0;
        WORD len = 0;
        std::memcpy(&len, e->data.data() + at, 2);
        at += 2;
        if (at + std::size_t{len} * 2 > e->data.size()) return 0;
        if (i == (id & 15)) {
            std::u16string s(len, u'\0');
            std::memcpy(s.data(), e->data.data() + at, std::size_t{len} * 2);
            const std::string ansi = utf16ToAnsi(s);
            // The copy is cut to size - 1 bytes to leave room for the terminator. The count
            // returned excludes the terminator, and an empty string returns 0.
            const int n = std::min<int>(static_cast<int>(ansi.size()), size - 1);
            std::memcpy(buffer, ansi.data(), static_cast<std::size_t>(n));
            buffer[n] = 0;
            return n;
        }
        at += std::size_t{len} * 2;
    }
    return 0;
}

HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name) {
    HRSRC h = FindResourceA(module, name, reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(RT_BITMAP)));
    const auto* e = ResourceStore::instance().entry(h);
    if (e == nullptr || e->data.size() < sizeof(BITMAPINFOHEADER)) return 0;
    BITMAPINFOHEADER header;
    std::memcpy(&header, e->data.data(), sizeof(header));
    std::size_t colours = 0;
    // Bitmaps of 8 bits or fewer carry a colour table of biClrUsed entries, or 2^bitcount when
    // that is 0, at 4 bytes each. A 4-bit bitmap with a 40-byte header thus has its pixels at 40 +
    // 16 * 4 = 104.
    if (header.biBitCount <= 8) colours = header.biClrUsed != 0 ? header.biClrUsed : (1u << header.biBitCount);
    const std::size_t offset = header.biSize + colours * 4;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || offset > e->data.size()) return 0;
    QImage image = decodeDib(reinterpret_cast<const BITMAPINFO*>(e->data.data()), e->data.data() + offset,
                             DIB_RGB_COLORS, nullptr, e->data.size() - offset);
    if (image.isNull()) return 0;
    return GdiTable::objects().add(std::make_shared<BitmapObject>(std::move(image), header.biBitCount));
}

bool RegisterModuleResources(const char* moduleName, std::span<const BYTE> image) {
    // A null module name returns false without touching the store.
    return moduleName != nullptr && ResourceStore::instance().addModule(moduleName, image);
}

void BindResourceModule(HMODULE module, const char* moduleName) {
    if (moduleName != nullptr) ResourceStore::instance().bind(module, moduleName);
}

}  // namespace win
