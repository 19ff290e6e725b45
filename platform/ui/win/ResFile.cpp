/*
 * Serialises resource items into the bytes of a .res file. writeResFile writes one all-zero entry
 * first and then each item through putItem. putItem builds each header in a separate buffer so
 * that its length is known before the two leading size fields are written. Names are written
 * either as the 0xFFFF mark followed by the ordinal, or as a null-terminated UTF-16 string
 * converted from the ANSI text.
 */
#include "win/ResFile.h"

#include "win/Utf16.h"

namespace win {

namespace {

template <class T>
void put(std::vector<BYTE>& out, T v) {
    // Values are copied byte for byte, so they come out in the host's byte order.
    const auto* p = reinterpret_cast<const BYTE*>(&v);
    out.insert(out.end(), p, p + sizeof(T));
}

void putName(std::vector<BYTE>& out, const ResName& n) {
    if (n.isOrdinal) {
        put<WORD>(out, 0xFFFF);
        put<WORD>(out, n.ordinal);
        return;
    }
    // A text name takes two bytes per UTF-16 unit plus a two-byte terminator, so its length need
    // not be a multiple of four; the pad below aligns the fixed fields that follow.
    for (char16_t c : ansiToUtf16(n.text)) put<char16_t>(out, c);
    put<char16_t>(out, 0);
}

void pad(std::vector<BYTE>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

void putItem(std::vector<BYTE>& out, const ResItem& item) {
    std::vector<BYTE> header;
    putName(header, item.type);
    putName(header, item.name);
    pad(header);
    put<DWORD>(header, 0);  // data version
    put<WORD>(header, item.memoryFlags);
    put<WORD>(header, item.language);
    put<DWORD>(header, 0);  // version
    put<DWORD>(header, 0);  // characteristics
    put<DWORD>(out, static_cast<DWORD>(item.data.size()));
    // The header size also counts the two size fields. For example, two ordinal names take 8 bytes
    // and the fixed fields 16, which gives 24 + 8 = 32.
    put<DWORD>(out, static_cast<DWORD>(header.size() + 8));
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), item.data.begin(), item.data.end());
    pad(out);
}

}  // namespace

std::vector<BYTE> writeResFile(const std::vector<ResItem>& items) {
    std::vector<BYTE> out;
    ResItem empty;
    empty.type = ResName{true, 0, {}};
    empty.name = ResName{true, 0, {}};
    empty.language = 0;
    empty.memoryFlags = 0;
    putItem(out, empty);
    for (const auto& item : items) putItem(out, item);
    return out;
}

}  // namespace win
