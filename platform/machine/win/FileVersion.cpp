#include "win/FileVersion.h"

#include "win/Codepage.h"
#include "win/MachineFileBytes.h"
#include "win/VersionResource.h"
#include "win/errors.h"

#include <cstring>
#include <string>
#include <string_view>

namespace win {
namespace {

// Node types of the version resource.
constexpr WORD kTextNode = 1;

std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

WORD wordAt(const BYTE* p, std::size_t o) { return static_cast<WORD>(p[o] | (p[o + 1] << 8)); }

// The room GetFileVersionInfoA's buffer has for the raw block; the same
// again follows it for the single-byte copies of texts.
std::size_t rawRoom(const BYTE* block) { return align4(wordAt(block, 0)); }

struct Node {
    std::size_t offset = 0;
    std::size_t end = 0;  // offset + wLength
    WORD valueLength = 0;
    WORD type = 0;
    std::string key;      // ASCII-folded for comparison
    std::size_t value = 0;
    std::size_t children = 0;
};

bool readNode(const BYTE* block, std::size_t offset, std::size_t limit, Node& node) {
    if (offset + 6 > limit) return false;
    std::size_t length = wordAt(block, offset);
    if (length < 6 || offset + length > limit) return false;
    node.offset = offset;
    node.end = offset + length;
    node.valueLength = wordAt(block, offset + 2);
    node.type = wordAt(block, offset + 4);
    node.key.clear();
    std::size_t p = offset + 6;
    for (;; p += 2) {
        if (p + 2 > node.end) return false;
        WORD unit = wordAt(block, p);
        if (unit == 0) break;
        node.key.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    node.value = align4(p + 2);
    std::size_t valueBytes = node.type == kTextNode ? std::size_t(node.valueLength) * 2 : node.valueLength;
    node.children = align4(node.value + valueBytes);
    if (node.value > node.end) node.value = node.end;
    return true;
}

// One UTF-16 unit as one Windows-1252 character; '?' where the code page
// has none. One unit always gives one byte, which the copy layout relies on.
char unitToAnsi(char16_t u) {
    if (u < 0x80) return static_cast<char>(u);
    if (u >= 0xD800 && u <= 0xDFFF) return '?';
    std::string utf8;
    if (u < 0x800) {
        utf8.push_back(static_cast<char>(0xC0 | (u >> 6)));
    } else {
        utf8.push_back(static_cast<char>(0xE0 | (u >> 12)));
        utf8.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
    }
    utf8.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    std::string ansi = utf8ToAnsi(utf8);
    return ansi.size() == 1 ? ansi[0] : '?';
}

bool keyEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ansiUpper(a[i]) != ansiUpper(b[i])) return false;
    return true;
}

bool findChild(const BYTE* block, const Node& parent, std::string_view key, Node& out) {
    for (std::size_t p = parent.children; p < parent.end;) {
        Node child;
        if (!readNode(block, p, parent.end, child)) return false;
        if (keyEquals(child.key, key)) {
            out = std::move(child);
            return true;
        }
        p = align4(child.end);
    }
    return false;
}

// Files up to this size are read whole, so that an executable's resource
// directory can point anywhere in them. Of a larger file (a disc image, a
// media file) only the tail is searched, where tools/setversion appends its
// block.
constexpr std::size_t kWholeFileLimit = 64u << 20;
constexpr std::size_t kTailBytes = 64u << 10;

// Reads the version block of a file named by a Windows path.
bool readVersionBlock(LPCSTR fileName, std::vector<BYTE>& block) {
    std::vector<BYTE> bytes;
    std::uint64_t size = 0;
    if (!readMachineFileRange(fileName, 0, kWholeFileLimit, bytes, &size)) return false;  // last error set
    if (size > kWholeFileLimit && !readMachineFileRange(fileName, size - kTailBytes, kTailBytes, bytes, &size))
        return false;
    auto found = findVersionResource(bytes);
    if (!found) {
        SetLastError(static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
        return false;
    }
    block = std::move(*found);
    return true;
}

// Lays a block out as GetFileVersionInfoA's buffer: the block, then as
// much room again for VerQueryValueA's single-byte copies of texts.
void fillInfoBuffer(const std::vector<BYTE>& block, BYTE* out) {
    std::size_t room = rawRoom(block.data());
    std::memset(out, 0, 2 * room);
    std::memcpy(out, block.data(), std::min(block.size(), room));
}

}  // namespace

DWORD GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle) {
    if (handle) *handle = 0;
    std::vector<BYTE> block;
    if (!fileName || !readVersionBlock(fileName, block)) {
        if (!fileName) SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return 0;
    }
    return static_cast<DWORD>(2 * rawRoom(block.data()));
}

std::vector<BYTE> versionInfoFromBytes(std::span<const BYTE> file) {
    auto block = findVersionResource(file);
    if (!block) return {};
    std::vector<BYTE> buffer(2 * rawRoom(block->data()));
    fillInfoBuffer(*block, buffer.data());
    return buffer;
}

BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD /*handle*/, DWORD len, LPVOID data) {
    if (!fileName || !data) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    std::vector<BYTE> block;
    if (!readVersionBlock(fileName, block)) return FALSE;
    if (len < 2 * rawRoom(block.data())) {
        // VerQueryValueA writes text copies into the second half, so a
        // shorter buffer would be overrun later; refuse it now.
        SetLastError(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        return FALSE;
    }
    fillInfoBuffer(block, static_cast<BYTE*>(data));
    return TRUE;
}

BOOL VerQueryValueA(LPCVOID blockPtr, LPCSTR subBlock, LPVOID* buffer, UINT* len) {
    if (!blockPtr || !subBlock || !buffer || !len) return FALSE;
    auto* block = static_cast<const BYTE*>(blockPtr);
    std::size_t room = rawRoom(block);
    Node node;
    if (!readNode(block, 0, wordAt(block, 0), node)) return FALSE;

    std::string_view path(subBlock);
    bool underStrings = false;
    int depth = 0;
    while (!path.empty()) {
        if (path.front() == '\\') {
            path.remove_prefix(1);
            continue;
        }
        auto cut = path.find('\\');
        auto part = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view() : path.substr(cut);
        Node child;
        if (!findChild(block, node, part, child)) return FALSE;
        if (depth == 0 && keyEquals(part, "StringFileInfo")) underStrings = true;
        node = std::move(child);
        ++depth;
    }

    std::size_t valueEnd = std::min(node.children, node.end);
    if (node.type == kTextNode || (underStrings && depth == 3)) {
        // Texts are kept as UTF-16; the caller wants Windows-1252. The copy
        // goes to the second half of the buffer at half the offset, so copies
        // of different texts never overlap.
        std::u16string units;
        for (std::size_t p = node.value; p + 2 <= node.end && p + 2 <= node.value + 2 * std::size_t(node.valueLength); p += 2) {
            WORD unit = wordAt(block, p);
            if (unit == 0) break;
            units.push_back(static_cast<char16_t>(unit));
        }
        std::string ansi;
        for (char16_t u : units) ansi.push_back(unitToAnsi(u));
        auto* copy = const_cast<BYTE*>(block) + room + node.value / 2;
        std::memcpy(copy, ansi.data(), ansi.size());
        copy[ansi.size()] = 0;
        *buffer = copy;
        *len = static_cast<UINT>(ansi.size() + 1);
        return TRUE;
    }
    *buffer = const_cast<BYTE*>(block) + node.value;
    *len = static_cast<UINT>(std::min<std::size_t>(node.valueLength, valueEnd - node.value));
    return TRUE;
}

}  // namespace win
