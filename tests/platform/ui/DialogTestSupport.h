/*
 * Turns a title, a size and a list of item specs into the bytes of a dialog template.
 * buildTemplate fills a win::DialogTemplate with a fixed origin of (10, 10) and an 8-point MS Sans
 * Serif font. It adds each spec as a child item and serialises the whole with write(). ordinalOf
 * lets items of the predefined classes be written by number instead of by name.
 */
#pragma once
// Builds dialog templates in memory for the dialog tests.

#include <string>
#include <vector>

#include "win/DialogTemplate.h"
#include "win/Dialogs.h"
#include "win/Utf16.h"

struct ItemSpec {
    const char* cls;  // "Button", "Edit", ... (written as the predefined ordinal)
    const char* text;
    win::WORD id;
    win::DWORD style;
    win::SHORT x, y, cx, cy;
};

// Tries the six ordinals 0x80 to 0x85 in turn against predefinedClassName. A result of 0 means the
// name matched none of them, and buildTemplate then writes the class as text.
inline win::WORD ordinalOf(const std::string& cls) {
    for (win::WORD o = 0x80; o <= 0x85; ++o)
        if (cls == win::predefinedClassName(o)) return o;
    return 0;
}

inline std::vector<win::BYTE> buildTemplate(const char* title, win::SHORT cx, win::SHORT cy,
                                            const std::vector<ItemSpec>& items,
                                            win::DWORD style = win::WS_POPUP | win::WS_CAPTION | win::WS_SYSMENU |
                                                               win::DS_MODALFRAME | win::DS_SETFONT) {
    win::DialogTemplate t;
    t.style = style;
    t.x = 10;
    t.y = 10;
    t.cx = cx;
    t.cy = cy;
    t.title = win::ansiToUtf16(title);
    t.pointSize = 8;
    t.face = u"MS Sans Serif";
    for (const auto& i : items) {
        win::DialogItemTemplate it;
        // WS_CHILD and WS_VISIBLE are added to every item, so a spec needs to carry only the
        // control's own style bits.
        it.style = i.style | win::WS_CHILD | win::WS_VISIBLE;
        it.x = i.x;
        it.y = i.y;
        it.cx = i.cx;
        it.cy = i.cy;
        it.id = i.id;
        const win::WORD ord = ordinalOf(i.cls);
        it.className = ord != 0 ? win::NameOrOrdinal::ofOrdinal(ord) : win::NameOrOrdinal::ofText(win::ansiToUtf16(i.cls));
        it.title = win::NameOrOrdinal::ofText(win::ansiToUtf16(i.text));
        t.items.push_back(it);
    }
    return t.write();
}
