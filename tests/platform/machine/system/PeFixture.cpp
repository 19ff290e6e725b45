/*
 * Builds a small Windows executable image in memory, byte by byte, for the version-information
 * tests. The resource section is assembled first, because the headers record its size. The MZ and
 * PE headers are then written into a zero-filled first 0x200 bytes, and the section is appended
 * after them. put16 and put32 write little-endian values and grow the vector as needed. directory
 * writes one resource directory table and returns its size.
 */
#include "PeFixture.h"

namespace systest {
namespace {

// The section's address, 0x1000, differs from its file offset, 0x200, so a reader has to go
// through the section header to turn addresses into file positions.
constexpr win::DWORD kSectionRva = 0x1000;
constexpr std::size_t kSectionFileOffset = 0x200;
constexpr std::size_t kPeOffset = 0x80;

// Writes the low byte first; for example, 0x4550 becomes 0x50, 0x45.
void put16(std::vector<win::BYTE>& b, std::size_t at, win::DWORD v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = static_cast<win::BYTE>(v);
    b[at + 1] = static_cast<win::BYTE>(v >> 8);
}
void put32(std::vector<win::BYTE>& b, std::size_t at, win::DWORD v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A directory with one id entry at "at"; returns the size it takes.
std::size_t directory(std::vector<win::BYTE>& s, std::size_t at, std::vector<std::pair<win::DWORD, win::DWORD>> ids) {
    // No named entries and ids.size() id entries, each 8 bytes long starting at +16; two ids take
    // 16 + 16 = 32 bytes, which fits below the next table at 0x40.
    put16(s, at + 12, 0);
    put16(s, at + 14, static_cast<win::DWORD>(ids.size()));
    for (std::size_t i = 0; i < ids.size(); ++i) {
        put32(s, at + 16 + 8 * i, ids[i].first);
        put32(s, at + 20 + 8 * i, ids[i].second);
    }
    return 16 + 8 * ids.size();
}

}  // namespace

std::vector<win::BYTE> buildPeImage(const std::vector<win::BYTE>& versionBlock,
                                    const std::vector<win::BYTE>& decoyBlock, bool pe32Plus) {
    // The high bit marks an entry's offset as a subdirectory; entries without it point to the data
    // entries at 0xC0 and 0xD0.
    constexpr win::DWORD kSub = 0x80000000u;
    // The resource section: directories first, then data entries, then data.
    std::vector<win::BYTE> s;
    directory(s, 0x00, {{3, kSub | 0x40}, {16, kSub | 0x80}});
    directory(s, 0x40, {{1, kSub | 0x60}});  // icon names
    directory(s, 0x60, {{0x409, 0xC0}});      // icon languages -> data entry
    directory(s, 0x80, {{1, kSub | 0xA0}});  // version names
    directory(s, 0xA0, {{0x409, 0xD0}});      // version languages -> data entry
    std::size_t realAt = 0x100;
    // The decoy follows the real block, whose size is rounded up to 16; a 20-byte block puts the
    // decoy at 0x100 + 32 = 0x120.
    std::size_t decoyAt = realAt + ((versionBlock.size() + 15) & ~std::size_t(15));
    // Each data entry holds an address (the section address plus the offset inside the section)
    // followed by a size.
    put32(s, 0xC0, kSectionRva + static_cast<win::DWORD>(decoyAt));
    put32(s, 0xC4, static_cast<win::DWORD>(decoyBlock.size()));
    put32(s, 0xD0, kSectionRva + static_cast<win::DWORD>(realAt));
    put32(s, 0xD4, static_cast<win::DWORD>(versionBlock.size()));
    s.resize(decoyAt + decoyBlock.size());
    std::copy(versionBlock.begin(), versionBlock.end(), s.begin() + static_cast<std::ptrdiff_t>(realAt));
    std::copy(decoyBlock.begin(), decoyBlock.end(), s.begin() + static_cast<std::ptrdiff_t>(decoyAt));

    std::vector<win::BYTE> image(kSectionFileOffset, 0);
    image[0] = 'M';
    image[1] = 'Z';
    // Offset 0x3C holds the position of the PE signature, 0x80.
    put32(image, 0x3C, kPeOffset);
    put32(image, kPeOffset, 0x00004550);  // "PE\0\0"
    std::size_t coff = kPeOffset + 4;
    put16(image, coff, pe32Plus ? 0x8664 : 0x014C);
    put16(image, coff + 2, 1);                        // one section
    // The two formats differ in machine field, optional-header size, magic and the place of the
    // data-directory count (92 or 108 bytes into the optional header).
    win::DWORD optionalSize = pe32Plus ? 240 : 224;
    put16(image, coff + 16, optionalSize);
    put16(image, coff + 18, 0x0102);
    std::size_t opt = coff + 20;
    put16(image, opt, pe32Plus ? 0x20B : 0x10B);
    std::size_t count = opt + (pe32Plus ? 108 : 92);
    put32(image, count, 16);
    // The resource directory is data-directory entry 2; each entry is 8 bytes long and follows the
    // 4-byte count.
    put32(image, count + 4 + 2 * 8, kSectionRva);     // the resource directory
    put32(image, count + 4 + 2 * 8 + 4, static_cast<win::DWORD>(s.size()));
    std::size_t section = opt + optionalSize;
    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (int i = 0; i < 8; ++i) image[section + static_cast<std::size_t>(i)] = static_cast<win::BYTE>(name[i]);
    put32(image, section + 8, static_cast<win::DWORD>(s.size()));
    put32(image, section + 12, kSectionRva);
    put32(image, section + 16, static_cast<win::DWORD>(s.size()));
    put32(image, section + 20, static_cast<win::DWORD>(kSectionFileOffset));
    // The headers end before 0x200, so this keeps the image at exactly 0x200 bytes and the section
    // data starts at the file offset written above.
    image.resize(kSectionFileOffset);
    image.insert(image.end(), s.begin(), s.end());
    return image;
}

}  // namespace systest
