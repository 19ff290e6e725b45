/*
 * Finds a version block by two routes tried in order. PeImage walks the executable's headers and
 * resource tree to the RT_VERSION data, and that result is kept only when isVersionBlock accepts
 * it. Otherwise scanForSignature searches the raw bytes backwards. Reader gives little-endian
 * reads over the span but does not check bounds itself, so its callers test has() on a range
 * before reading from it. readHeaders must run before rvaToOffset, because the section list it
 * fills is what maps addresses to file offsets.
 */
#include "win/VersionResource.h"

#include "win/FileVersion.h"

#include <array>

namespace win {
namespace {

// Offsets of the executable headers that the resource walk reads.
constexpr std::size_t kDosNewHeaderOffset = 0x3C;   // e_lfanew of the MZ header
constexpr std::size_t kCoffHeaderSize = 20;          // after the "PE\0\0" signature
constexpr WORD kPe32Magic = 0x10B;
constexpr WORD kPe32PlusMagic = 0x20B;
constexpr std::size_t kPe32DirectoryCount = 92;      // NumberOfRvaAndSizes, PE32
constexpr std::size_t kPe32PlusDirectoryCount = 108; // NumberOfRvaAndSizes, PE32+
constexpr std::size_t kResourceDirectoryIndex = 2;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kResourceDirectoryHeader = 16;
constexpr DWORD kSubdirectoryBit = 0x80000000u;
constexpr DWORD kRtVersion = 16;

// The block header (length, value length, type) and the key
// L"VS_VERSION_INFO" with its zero, padded to 4: the fixed information
// starts this many bytes into the block.
constexpr std::size_t kFixedInfoOffset = 40;
constexpr std::array<char, 16> kRootKey = {'V', 'S', '_', 'V', 'E', 'R', 'S', 'I',
                                           'O', 'N', '_', 'I', 'N', 'F', 'O', '\0'};

class Reader {
public:
    explicit Reader(std::span<const BYTE> bytes) : bytes_(bytes) {}
    // This is written as two comparisons so that a large offset or size cannot overflow a sum.
    // has(10, 0) on a 10-byte span is true; has(11, 0) is false.
    bool has(std::size_t offset, std::size_t size) const {
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    WORD word(std::size_t o) const { return static_cast<WORD>(bytes_[o] | (bytes_[o + 1] << 8)); }
    DWORD dword(std::size_t o) const { return DWORD(word(o)) | (DWORD(word(o + 2)) << 16); }
    std::size_t size() const { return bytes_.size(); }

private:
    std::span<const BYTE> bytes_;
};

struct Section {
    DWORD virtualAddress;
    DWORD virtualSize;
    DWORD rawSize;
    DWORD rawOffset;
};

class PeImage {
public:
    explicit PeImage(std::span<const BYTE> bytes) : r_(bytes) {}

    std::optional<VersionBlockLocation> versionResource() {
        if (!readHeaders()) return std::nullopt;
        auto rootOffset = rvaToOffset(resourceRva_);
        if (!rootOffset) return std::nullopt;
        resourceBase_ = *rootOffset;

        // Type, then name, then language: three levels, each a subdirectory
        // except the last, which points at the data entry.
        auto names = entry(resourceBase_, kRtVersion, true);
        if (!names || !(*names & kSubdirectoryBit)) return std::nullopt;
        // Offsets in directory entries are relative to the resource root, so resourceBase_ is
        // added to them. The high bit marks a subdirectory and is masked off.
        auto languages = firstEntry(resourceBase_ + (*names & ~kSubdirectoryBit));
        if (!languages || !(*languages & kSubdirectoryBit)) return std::nullopt;
        auto data = firstEntry(resourceBase_ + (*languages & ~kSubdirectoryBit));
        if (!data || (*data & kSubdirectoryBit)) return std::nullopt;

        // The 16-byte data entry holds an RVA rather than a root-relative offset, so it goes
        // through rvaToOffset; its second dword is the resource's size in bytes.
        std::size_t dataEntry = resourceBase_ + *data;
        if (!r_.has(dataEntry, 16)) return std::nullopt;
        auto offset = rvaToOffset(r_.dword(dataEntry));
        DWORD size = r_.dword(dataEntry + 4);
        if (!offset || !r_.has(*offset, size)) return std::nullopt;
        return VersionBlockLocation{*offset, size, true};
    }

private:
    bool readHeaders() {
        // kDosNewHeaderOffset lies inside the 64 bytes checked here, so reading e_lfanew needs no
        // further test.
        if (!r_.has(0, 64) || r_.word(0) != 0x5A4D) return false;  // "MZ"
        std::size_t pe = r_.dword(kDosNewHeaderOffset);
        if (!r_.has(pe, 4 + kCoffHeaderSize) || r_.dword(pe) != 0x00004550) return false;  // "PE\0\0"
        std::size_t coff = pe + 4;
        // NumberOfSections and SizeOfOptionalHeader sit at bytes 2 and 16 of the COFF header.
        std::size_t sectionCount = r_.word(coff + 2);
        std::size_t optionalSize = r_.word(coff + 16);
        std::size_t optional = coff + kCoffHeaderSize;
        if (!r_.has(optional, optionalSize) || optionalSize < 2) return false;
        WORD magic = r_.word(optional);
        std::size_t countOffset;
        // The data directory count sits at different offsets in PE32 and PE32+, because the PE32+
        // optional header has wider fields before it.
        if (magic == kPe32Magic) countOffset = kPe32DirectoryCount;
        else if (magic == kPe32PlusMagic) countOffset = kPe32PlusDirectoryCount;
        else return false;
        if (optionalSize < countOffset + 4) return false;
        DWORD directories = r_.dword(optional + countOffset);
        if (directories <= kResourceDirectoryIndex) return false;
        // Directory entries are 8 bytes (RVA, size) and start right after the count. For PE32 the
        // resource entry is at optional + 92 + 4 + 16 = optional + 112.
        std::size_t resourceDir = optional + countOffset + 4 + kResourceDirectoryIndex * 8;
        if (resourceDir + 8 > optional + optionalSize) return false;
        resourceRva_ = r_.dword(resourceDir);
        if (resourceRva_ == 0) return false;

        // The section table follows the optional header, whose size comes from the COFF header
        // rather than from the magic.
        std::size_t table = optional + optionalSize;
        if (!r_.has(table, sectionCount * kSectionHeaderSize)) return false;
        for (std::size_t i = 0; i < sectionCount; ++i) {
            std::size_t s = table + i * kSectionHeaderSize;
            // The fields are read from +8 VirtualSize, +12 VirtualAddress, +16 SizeOfRawData and
            // +20 PointerToRawData.
            sections_.push_back({r_.dword(s + 12), r_.dword(s + 8), r_.dword(s + 16), r_.dword(s + 20)});
        }
        return true;
    }

    std::optional<std::size_t> rvaToOffset(DWORD rva) const {
        for (const auto& s : sections_) {
            // A section with no virtual size is measured by its raw size. For example, a section
            // at VA 0x3000 with raw offset 0x1400 maps RVA 0x3050 to file offset 0x1450.
            DWORD extent = s.virtualSize ? s.virtualSize : s.rawSize;
            if (rva >= s.virtualAddress && rva - s.virtualAddress < extent) {
                DWORD delta = rva - s.virtualAddress;
                if (delta >= s.rawSize) return std::nullopt;  // in the zero-filled tail
                return std::size_t(s.rawOffset) + delta;
            }
        }
        return std::nullopt;
    }

    // The OffsetToData of the entry with the given id (ids follow names).
    std::optional<DWORD> entry(std::size_t directory, DWORD id, bool byId) const {
        if (!r_.has(directory, kResourceDirectoryHeader)) return std::nullopt;
        // The directory header holds the count of named entries at byte 12 and the count of id
        // entries at byte 14. Entries of 8 bytes follow, names first.
        std::size_t named = r_.word(directory + 12);
        std::size_t ids = r_.word(directory + 14);
        std::size_t first = directory + kResourceDirectoryHeader;
        if (!r_.has(first, (named + ids) * 8)) return std::nullopt;
        for (std::size_t i = 0; i < named + ids; ++i) {
            std::size_t e = first + i * 8;
            DWORD name = r_.dword(e);
            // Named entries carry the high bit in their name field, so only id entries can match.
            // With byId false, the first entry of either kind is taken.
            if (!byId || (!(name & kSubdirectoryBit) && name == id)) return r_.dword(e + 4);
        }
        return std::nullopt;
    }
    std::optional<DWORD> firstEntry(std::size_t directory) const { return entry(directory, 0, false); }

    Reader r_;
    DWORD resourceRva_ = 0;
    std::size_t resourceBase_ = 0;
    std::vector<Section> sections_;
};

// Searches backwards for the fixed-information signature preceded by the
// root key, so that the last block of a file is the one found.
std::optional<VersionBlockLocation> scanForSignature(std::span<const BYTE> file) {
    if (file.size() < kFixedInfoOffset + sizeof(VS_FIXEDFILEINFO)) return std::nullopt;
    // sig runs from the last position where a whole VS_FIXEDFILEINFO still fits down to
    // kFixedInfoOffset, so start never underflows. The four bytes are the signature 0xFEEF04BD in
    // little-endian order.
    for (std::size_t sig = file.size() - sizeof(VS_FIXEDFILEINFO) + 1; sig-- > kFixedInfoOffset;) {
        if (file[sig] != 0xBD || file[sig + 1] != 0x04 || file[sig + 2] != 0xEF || file[sig + 3] != 0xFE)
            continue;
        std::size_t start = sig - kFixedInfoOffset;
        if (isVersionBlock(file.subspan(start))) {
            Reader r(file.subspan(start));
            // The length comes from the block's own header, without any trailing padding.
            return VersionBlockLocation{start, r.word(0), false};
        }
    }
    return std::nullopt;
}

}  // namespace

bool isVersionBlock(std::span<const BYTE> bytes) {
    Reader r(bytes);
    if (!r.has(0, kFixedInfoOffset + sizeof(VS_FIXEDFILEINFO))) return false;
    // The declared length must cover the header, key and fixed information and must lie inside the
    // span, so a block cut off by the end of the file is refused.
    std::size_t length = r.word(0);
    if (length < kFixedInfoOffset + sizeof(VS_FIXEDFILEINFO) || length > bytes.size()) return false;
    // wValueLength must equal the size of the fixed information.
    if (r.word(2) != sizeof(VS_FIXEDFILEINFO)) return false;
    for (std::size_t i = 0; i < kRootKey.size(); ++i)
        if (r.word(6 + 2 * i) != static_cast<WORD>(kRootKey[i])) return false;
    return r.dword(kFixedInfoOffset) == VS_FFI_SIGNATURE;
}

std::optional<VersionBlockLocation> locateVersionBlock(std::span<const BYTE> file) {
    if (auto pe = PeImage(file).versionResource()) {
        // A PE location that does not hold a valid block is dropped and the scan runs instead,
        // which can still find a block appended after the image.
        if (isVersionBlock(file.subspan(pe->offset, pe->length))) return pe;
    }
    return scanForSignature(file);
}

std::optional<std::vector<BYTE>> findVersionResource(std::span<const BYTE> file) {
    auto where = locateVersionBlock(file);
    if (!where) return std::nullopt;
    auto bytes = file.subspan(where->offset, where->length);
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

}  // namespace win
