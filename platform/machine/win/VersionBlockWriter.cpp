/*
 * Serialises a version resource into the little-endian layout Windows uses, building the tree from
 * the leaves up. node() writes one header, key and value, appends children that are already built,
 * and then patches its own length. buildVersionBlock assembles the fixed information, the string
 * table, StringFileInfo, Translation and VarFileInfo in that order. parseVersionText turns dotted
 * text into the four words that the fixed information needs. toUtf16 converts both keys and text
 * values.
 */
#include "win/VersionBlockWriter.h"

#include "win/Codepage.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace win {
namespace {

// Node types of the version resource: binary values and text values.
constexpr WORD kBinaryNode = 0;
constexpr WORD kTextNode = 1;

void putWord(std::vector<BYTE>& out, WORD w) {
    out.push_back(static_cast<BYTE>(w & 0xFF));
    out.push_back(static_cast<BYTE>(w >> 8));
}

void putDword(std::vector<BYTE>& out, DWORD d) {
    putWord(out, static_cast<WORD>(d & 0xFFFF));
    putWord(out, static_cast<WORD>(d >> 16));
}

void align4(std::vector<BYTE>& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}

// Windows-1252 text as UTF-16 code units with a terminating zero. The code
// page maps into the basic plane, so one character is always one unit.
std::vector<WORD> toUtf16(const std::string& ansi) {
    std::vector<WORD> units;
    std::string utf8 = ansiToUtf8(ansi);
    // The ANSI text is first turned into UTF-8 and then decoded. For example, the UTF-8 bytes C3
    // A9 take the two-byte branch: (0x03 << 6) | 0x29 gives 0xE9.
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        DWORD cp = c;
        int extra = 0;
        if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
        else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
        else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
        ++i;
        for (int k = 0; k < extra && i < utf8.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
        // A code point beyond the basic plane becomes '?' rather than a surrogate pair, which
        // keeps one unit per character.
        units.push_back(cp > 0xFFFF ? WORD('?') : static_cast<WORD>(cp));
    }
    units.push_back(0);
    return units;
}

// One node: header, key, value, children. wValueLength counts bytes for
// binary values and characters for text values, as the format wants.
std::vector<BYTE> node(const std::string& key, WORD type, const std::vector<BYTE>& value,
                       WORD valueLength, const std::vector<std::vector<BYTE>>& children) {
    std::vector<BYTE> out;
    putWord(out, 0);  // length, patched below
    putWord(out, valueLength);
    putWord(out, type);
    for (WORD u : toUtf16(key)) putWord(out, u);
    align4(out);
    out.insert(out.end(), value.begin(), value.end());
    for (const auto& child : children) {
        // Each child starts on a 4-byte boundary, so padding goes in before it, after the value or
        // after the previous child.
        align4(out);
        out.insert(out.end(), child.begin(), child.end());
    }
    // The length counts the header, key, padding, value and children, but not any padding after
    // the last child. The Translation node comes to 6 header bytes + 24 key bytes + 2 padding + 4
    // value bytes = 36.
    auto length = static_cast<WORD>(out.size());
    out[0] = static_cast<BYTE>(length & 0xFF);
    out[1] = static_cast<BYTE>(length >> 8);
    return out;
}

std::vector<BYTE> textNode(const std::string& key, const std::string& text) {
    std::vector<BYTE> value;
    auto units = toUtf16(text);
    for (WORD u : units) putWord(value, u);
    // For text values wValueLength counts UTF-16 units including the terminating zero, so "1.0"
    // gives 4.
    return node(key, kTextNode, value, static_cast<WORD>(units.size()), {});
}

DWORD hiLo(WORD hi, WORD lo) { return (DWORD(hi) << 16) | lo; }

}  // namespace

std::vector<BYTE> buildVersionBlock(const VersionInfoSpec& spec) {
    std::vector<BYTE> fixed;
    putDword(fixed, VS_FFI_SIGNATURE);
    putDword(fixed, VS_FFI_STRUCVERSION);
    putDword(fixed, hiLo(spec.fileVersion[0], spec.fileVersion[1]));
    putDword(fixed, hiLo(spec.fileVersion[2], spec.fileVersion[3]));
    putDword(fixed, hiLo(spec.productVersion[0], spec.productVersion[1]));
    putDword(fixed, hiLo(spec.productVersion[2], spec.productVersion[3]));
    putDword(fixed, VS_FFI_FILEFLAGSMASK);
    putDword(fixed, spec.fileFlags);
    putDword(fixed, spec.fileOS);
    putDword(fixed, spec.fileType);
    putDword(fixed, spec.fileSubtype);
    // The last two dwords are the file date, left at zero, which makes the fixed information 13
    // dwords, or 52 bytes.
    putDword(fixed, 0);
    putDword(fixed, 0);

    char tableName[9];
    // Both words are written as four hex digits each, so the default 0x0409 and 1252 name the
    // table "040904E4". A WORD never exceeds four digits, so the buffer always holds the eight
    // digits and the terminator.
    std::snprintf(tableName, sizeof tableName, "%04X%04X", spec.language, spec.codePage);
    std::vector<std::vector<BYTE>> strings;
    for (const auto& [name, text] : spec.strings) strings.push_back(textNode(name, text));
    auto table = node(tableName, kTextNode, {}, 0, strings);
    auto stringInfo = node("StringFileInfo", kTextNode, {}, 0, {table});

    std::vector<BYTE> translation;
    putWord(translation, spec.language);
    putWord(translation, spec.codePage);
    auto var = node("Translation", kBinaryNode, translation, 4, {});
    auto varInfo = node("VarFileInfo", kTextNode, {}, 0, {var});

    // With its 16-unit key, the root's header and key take 38 bytes, padded to 40. That is where
    // kFixedInfoOffset in the reader expects the fixed information to begin.
    auto block = node("VS_VERSION_INFO", kBinaryNode, fixed, static_cast<WORD>(fixed.size()),
                      {stringInfo, varInfo});
    // The padding is added after the length is patched, so the block is a multiple of 4 without
    // the padding being counted in the block's own length.
    align4(block);
    return block;
}

// "4.10" yields {4, 10, 0, 0}. A fifth part, an empty part such as "4..1", a trailing dot, a sign,
// spaces or a part above 65535 returns false. out is written only on success.
bool parseVersionText(const std::string& text, WORD out[4]) {
    WORD parts[4] = {0, 0, 0, 0};
    std::size_t count = 0;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (true) {
        if (count == 4) return false;
        unsigned value = 0;
        auto [next, ec] = std::from_chars(p, end, value);
        if (ec != std::errc() || next == p || value > 0xFFFF) return false;
        parts[count++] = static_cast<WORD>(value);
        p = next;
        if (p == end) break;
        if (*p != '.') return false;
        ++p;
    }
    std::memcpy(out, parts, sizeof parts);
    return true;
}

}  // namespace win
