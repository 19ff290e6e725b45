/*
 * Reads and writes the classic binary dialog template, and builds item records for templates made
 * in code. parse drives a Reader that checks bounds before every read: the header comes first,
 * then the font when kSetFont is set, then the counted items, each starting at a 4-byte boundary.
 * The first shortfall is recorded, every later read gives a zero or empty value, and the whole
 * template is then rejected with that message. write drives a Writer that appends the same fields
 * in the same order and pads with zeros, so its output parses back to equal fields.
 */
#include "win/DialogTemplate.h"

#include "win/Utf16.h"

#include <cstring>

namespace win {

namespace {

constexpr DWORD kSetFont = 0x40;          // DS_SETFONT: the header carries a font
constexpr WORD kOrdinalMark = 0xFFFF;     // a name that is an ordinal starts with this word
// The fixed header is 4 + 4 bytes of styles, a 2-byte count and four 2-byte coordinates: 18 bytes.
constexpr std::size_t kHeaderSize = 18;   // fixed part of the template header
constexpr std::size_t kItemSize = 18;     // fixed part of an item record

// Every read calls need first. Once a read fails, ok_ stays false, so get gives T{} and take gives
// an empty span, both without moving pos_.
class Reader {
public:
    explicit Reader(std::span<const BYTE> b) : bytes_(b) {}
    bool ok() const { return ok_; }
    std::size_t pos() const { return pos_; }
    std::string error;

    template <class T>
    T get() {
        T v{};
        if (!need(sizeof(T))) return v;
        std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return v;
    }
    // The string is read up to its zero terminator, which is consumed but not stored. A string cut
    // off by the end gives the characters read so far, and the reader is left failed.
    std::u16string string() {
        std::u16string s;
        for (;;) {
            if (!need(2)) return s;
            const auto c = get<char16_t>();
            if (c == 0) return s;
            s.push_back(c);
        }
    }
    // The first word is only peeked at. A 0 word is an empty name and 0xFFFF means an ordinal in
    // the next word. Any other value is the first character of a zero-ended string.
    NameOrOrdinal nameOrOrdinal() {
        if (!need(2)) return {};
        WORD first = 0;
        std::memcpy(&first, bytes_.data() + pos_, 2);
        if (first == 0) {
            pos_ += 2;
            return {};
        }
        if (first == kOrdinalMark) {
            pos_ += 2;
            return NameOrOrdinal::ofOrdinal(get<WORD>());
        }
        return NameOrOrdinal::ofText(string());
    }
    void alignTo4() {
        // Example: pos_ 21 becomes 24, and 24 stays 24.
        const std::size_t aligned = (pos_ + 3) & ~std::size_t{3};
        // The padding of the last item may be missing at the very end.
        pos_ = std::min(aligned, bytes_.size());
    }
    std::span<const BYTE> take(std::size_t n) {
        if (!need(n)) return {};
        auto s = bytes_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    // Only the first failure's message is kept.
    void fail(const std::string& why) {
        if (ok_) error = why;
        ok_ = false;
    }

private:
    bool need(std::size_t n) {
        if (!ok_) return false;
        // Example: with 20 bytes, reading a DWORD at position 18 fails, since 18 + 4 > 20.
        if (pos_ + n > bytes_.size()) {
            fail("template ends early at byte " + std::to_string(pos_));
            return false;
        }
        return true;
    }
    std::span<const BYTE> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

class Writer {
public:
    std::vector<BYTE> bytes;
    template <class T>
    void put(T v) {
        // The value's bytes are copied as they lie in memory, in host byte order.
        const auto* p = reinterpret_cast<const BYTE*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof(T));
    }
    void string(const std::u16string& s) {
        // Each string is followed by a zero terminator, which is what Reader::string stops at.
        for (char16_t c : s) put<char16_t>(c);
        put<char16_t>(0);
    }
    void nameOrOrdinal(const NameOrOrdinal& n) {
        if (n.isOrdinal) {
            put<WORD>(kOrdinalMark);
            put<WORD>(n.ordinal);
        } else {
            string(n.text);
        }
    }
    void alignTo4() {
        while (bytes.size() % 4 != 0) bytes.push_back(0);
    }
};

}  // namespace

const char* predefinedClassName(WORD ordinal) {
    switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return "";
    }
}

std::optional<DialogTemplate> DialogTemplate::parse(std::span<const BYTE> bytes, std::string* error) {
    auto failWith = [&](const std::string& why) -> std::optional<DialogTemplate> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    if (bytes.size() < kHeaderSize) return failWith("template shorter than its header");
    Reader r(bytes);
    DialogTemplate t;
    t.style = r.get<DWORD>();
    t.exStyle = r.get<DWORD>();
    // An extended template has 1 in the low word and 0xFFFF in the high word of its first DWORD,
    // where a classic template has its style.
    if ((t.style & 0xFFFF0000u) == 0xFFFF0000u && (t.style & 0xFFFF) == 1)
        return failWith("extended templates are not supported");
    const WORD count = r.get<WORD>();
    t.x = r.get<SHORT>();
    t.y = r.get<SHORT>();
    t.cx = r.get<SHORT>();
    t.cy = r.get<SHORT>();
    t.menu = r.nameOrOrdinal();
    t.className = r.nameOrOrdinal();
    t.title = r.string();
    // The point size and face are present only when the style carries DS_SETFONT, and are read in
    // that order.
    if (t.style & kSetFont) {
        t.pointSize = r.get<WORD>();
        t.face = r.string();
    }
    // The loop stops early once the reader fails, and a partly read item is never added.
    for (WORD i = 0; i < count && r.ok(); ++i) {
        r.alignTo4();
        DialogItemTemplate item;
        item.style = r.get<DWORD>();
        item.exStyle = r.get<DWORD>();
        item.x = r.get<SHORT>();
        item.y = r.get<SHORT>();
        item.cx = r.get<SHORT>();
        item.cy = r.get<SHORT>();
        item.id = r.get<WORD>();
        item.className = r.nameOrOrdinal();
        item.title = r.nameOrOrdinal();
        // A size word is followed by that many bytes of creation data; a size of 0 leaves
        // creationData empty.
        const WORD extra = r.get<WORD>();
        auto data = r.take(extra);
        item.creationData.assign(data.begin(), data.end());
        if (r.ok()) t.items.push_back(std::move(item));
    }
    // Any failure discards the whole template, including the items already read.
    if (!r.ok()) return failWith(r.error);
    (void)kItemSize;
    return t;
}

std::vector<BYTE> DialogTemplate::write() const {
    Writer w;
    w.put<DWORD>(style);
    w.put<DWORD>(exStyle);
    w.put<WORD>(static_cast<WORD>(items.size()));
    w.put<SHORT>(x);
    w.put<SHORT>(y);
    w.put<SHORT>(cx);
    w.put<SHORT>(cy);
    w.nameOrOrdinal(menu);
    w.nameOrOrdinal(className);
    w.string(title);
    if (style & kSetFont) {
        w.put<WORD>(pointSize);
        w.string(face);
    }
    // Padding before each item matches parse's alignTo4, so both sides agree on every item's
    // start.
    for (const auto& item : items) {
        w.alignTo4();
        w.put<DWORD>(item.style);
        w.put<DWORD>(item.exStyle);
        w.put<SHORT>(item.x);
        w.put<SHORT>(item.y);
        w.put<SHORT>(item.cx);
        w.put<SHORT>(item.cy);
        w.put<WORD>(item.id);
        w.nameOrOrdinal(item.className);
        w.nameOrOrdinal(item.title);
        w.put<WORD>(static_cast<WORD>(item.creationData.size()));
        w.bytes.insert(w.bytes.end(), item.creationData.begin(), item.creationData.end());
    }
    return w.bytes;
}

void DialogTemplate::addControls(std::span<const DialogControlSpec> controls) {
    // Child and visible are what every control of a dialog is; WS_CHILD and
    // WS_VISIBLE by their numbers, since this library stays free of the window layer.
    constexpr DWORD kChildVisible = 0x40000000u | 0x10000000u;
    for (const auto& c : controls) {
        DialogItemTemplate item;
        // Whatever style the spec gives, WS_CHILD and WS_VISIBLE are always added to it.
        item.style = c.style | kChildVisible;
        item.x = c.x;
        item.y = c.y;
        item.cx = c.cx;
        item.cy = c.cy;
        // The id is narrowed to the template's 16-bit field.
        item.id = static_cast<WORD>(c.id);
        item.className = NameOrOrdinal::ofOrdinal(c.classOrdinal);
        item.title = NameOrOrdinal::ofText(ansiToUtf16(c.text));
        items.push_back(std::move(item));
    }
}

}  // namespace win
