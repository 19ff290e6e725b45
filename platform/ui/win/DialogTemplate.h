#pragma once
// The classic binary dialog template: a header (styles, item count,
// position and size in dialog units, menu, class and title, and the font when
// the style asks for one) followed by one record per control, each starting
// on a 4-byte boundary. Names are either a UTF-16 string or an ordinal.
// Extended templates are not supported.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "win/types.h"

namespace win {

struct NameOrOrdinal {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::u16string text;

    static NameOrOrdinal ofOrdinal(WORD o) { return NameOrOrdinal{true, o, {}}; }
    static NameOrOrdinal ofText(std::u16string t) { return NameOrOrdinal{false, 0, std::move(t)}; }
    bool empty() const { return !isOrdinal && text.empty(); }
    bool operator==(const NameOrOrdinal&) const = default;
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    NameOrOrdinal className;  // ordinals 0x80..0x85: Button, Edit, Static, ListBox, ScrollBar, ComboBox
    NameOrOrdinal title;
    std::vector<BYTE> creationData;  // the bytes after the size word
    bool operator==(const DialogItemTemplate&) const = default;
};

// One control of a template built in code: a predefined class ordinal, its id,
// style (WS_CHILD and WS_VISIBLE are added), place and size in dialog units,
// and its Windows-1252 text.
struct DialogControlSpec {
    WORD classOrdinal;
    int id;
    DWORD style;
    SHORT x, y, cx, cy;
    const char* text;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    NameOrOrdinal menu;
    NameOrOrdinal className;
    std::u16string title;
    WORD pointSize = 0;     // with DS_SETFONT
    std::u16string face;    // with DS_SETFONT
    std::vector<DialogItemTemplate> items;
    bool operator==(const DialogTemplate&) const = default;

    // Appends controls described in code (the built-in dialogs' own templates).
    void addControls(std::span<const DialogControlSpec> controls);

    // Reads a template; on failure returns nothing and says why in error.
    static std::optional<DialogTemplate> parse(std::span<const BYTE> bytes, std::string* error = nullptr);
    // Writes the classic layout; parse(write()) gives back the same template.
    std::vector<BYTE> write() const;
};

// The class name of a predefined control ordinal, or "" for others.
const char* predefinedClassName(WORD ordinal);

}  // namespace win
