/*
 * Holds the parsed .res images of named modules in one shared entry list. addModule parses an
 * image, appends its entries, and records their indexes under the upper-cased module name. bind
 * maps a module handle to such a name. find searches that module's entries for a matching type and
 * name and encodes the entry's index as a handle, which entry decodes back. Entries keep spans
 * into the registered bytes rather than copies, so those bytes must outlive the store.
 */
#include "win/ResourceStore.h"

#include <cstring>

#include "win/Codepage.h"
#include "win/Utf16.h"

namespace win {

namespace {
// A handle is kFirstHandle plus four times the entry index, so entry 2 gets kFirstHandle + 8.
constexpr HRSRC kFirstHandle = 0x00700010;  // resource handles count up from here
constexpr WORD kOrdinalMark = 0xFFFF;

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
std::size_t align4(std::size_t v) { return (v + 3) & ~std::size_t{3}; }
}  // namespace

ResourceStore& ResourceStore::instance() {
    static ResourceStore store;
    return store;
}

ResourceId ResourceStore::idOf(const char* p) {
    ResourceId id;
    // A pointer whose upper bits are all zero carries an ordinal in its low word, as
    // MAKEINTRESOURCEA builds it, and is never dereferenced.
    if ((reinterpret_cast<std::uintptr_t>(p) >> 16) == 0) {
        id.isOrdinal = true;
        id.ordinal = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(p));
        return id;
    }
    std::string s(p);
    // "#123" becomes ordinal 123, while a lone "#" stays a name. Text that is not a number after
    // the "#" gives whatever strtoul returns, which is 0 when no digits follow.
    if (s.size() > 1 && s[0] == '#') {
        id.isOrdinal = true;
        id.ordinal = static_cast<WORD>(std::strtoul(s.c_str() + 1, nullptr, 10));
        return id;
    }
    id.name = ansiUpper(s);
    return id;
}

std::optional<std::vector<ResourceEntry>> ResourceStore::parseRes(std::span<const BYTE> image) {
    std::vector<ResourceEntry> out;
    std::size_t pos = 0;
    auto dword = [&](std::size_t at) {
        DWORD v = 0;
        std::memcpy(&v, image.data() + at, 4);
        return v;
    };
    // Reads either the 0xFFFF mark plus an ordinal, or a null-terminated UTF-16 name stored
    // upper-cased in ANSI. It advances at past what it read and fails if either form runs past the
    // header's end.
    auto readId = [&](std::size_t& at, std::size_t end, ResourceId& id) {
        if (at + 2 > end) return false;
        WORD first = 0;
        std::memcpy(&first, image.data() + at, 2);
        if (first == kOrdinalMark) {
            if (at + 4 > end) return false;
            std::memcpy(&id.ordinal, image.data() + at + 2, 2);
            id.isOrdinal = true;
            at += 4;
            return true;
        }
        std::u16string s;
        for (;;) {
            if (at + 2 > end) return false;
            char16_t c = 0;
            std::memcpy(&c, image.data() + at, 2);
            at += 2;
            if (c == 0) break;
            s.push_back(c);
        }
        id.name = ansiUpper(utf16ToAnsi(s));
        return true;
    };
    while (pos + 8 <= image.size()) {
        const DWORD dataSize = dword(pos);
        const DWORD headerSize = dword(pos + 4);
        // Both the header and the data must lie inside the image. The separate dataSize check
        // keeps a huge size from wrapping the sum around.
        if (headerSize < 16 || pos + headerSize > image.size() || pos + headerSize + dataSize > image.size() ||
            dataSize > image.size())
            return std::nullopt;
        const std::size_t headerEnd = pos + headerSize;
        std::size_t at = pos + 8;
        ResourceEntry e;
        if (!readId(at, headerEnd, e.type) || !readId(at, headerEnd, e.name)) return std::nullopt;
        at = align4(at);
        // Data version (4), memory flags (2), language (2), version (4), characteristics (4).
        if (at + 16 > headerEnd) return std::nullopt;
        // The language sits 6 bytes into the fixed fields, after the data version (4 bytes) and
        // the memory flags (2 bytes).
        std::memcpy(&e.language, image.data() + at + 6, 2);
        e.data = image.subspan(headerEnd, dataSize);
        // The leading empty entry only marks the file as 32-bit.
        if (!(e.type.isOrdinal && e.type.ordinal == 0 && dataSize == 0)) out.push_back(e);
        // The next entry starts at the 4-byte boundary after the data; a header ending at 32 with
        // 5 data bytes puts the next entry at 40.
        pos = align4(headerEnd + dataSize);
    }
    return out;
}

bool ResourceStore::addModule(const std::string& moduleName, std::span<const BYTE> image) {
    auto parsed = parseRes(image);
    if (!parsed) return false;
    // Registering the same name again appends to its list. find returns the first match, so the
    // earlier entry keeps winning.
    auto& list = modules_[ansiUpper(moduleName)];
    for (auto& e : *parsed) {
        list.push_back(entries_.size());
        entries_.push_back(std::move(e));
    }
    return true;
}

void ResourceStore::bind(HMODULE module, const std::string& moduleName) { bindings_[module] = ansiUpper(moduleName); }

HRSRC ResourceStore::find(HMODULE module, const ResourceId& type, const ResourceId& name) const {
    auto b = bindings_.find(module);
    std::string moduleName;
    if (b != bindings_.end()) {
        moduleName = b->second;
    } else if (module == 0 && modules_.size() == 1) {
        // A program with one set of resources finds them without binding.
        moduleName = modules_.begin()->first;
    } else {
        return 0;
    }
    auto m = modules_.find(moduleName);
    if (m == modules_.end()) return 0;
    for (std::size_t index : m->second) {
        const auto& e = entries_[index];
        // Type and name must both match exactly, including whether each is an ordinal; language is
        // not compared.
        if (e.type == type && e.name == name) return kFirstHandle + static_cast<HRSRC>(index) * 4;
    }
    return 0;
}

const ResourceEntry* ResourceStore::entry(HRSRC handle) const {
    // A value below the first handle or off the four-step stride is not a resource handle.
    if (handle < kFirstHandle || (handle - kFirstHandle) % 4 != 0) return nullptr;
    const std::size_t index = (handle - kFirstHandle) / 4;
    return index < entries_.size() ? &entries_[index] : nullptr;
}

}  // namespace win
