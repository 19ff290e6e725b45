/*
 * Compiles a resource script into a list of resource items. compile tokenizes the whole source.
 * statement then dispatches on the next tokens to preprocessor directives, string tables, dialogs,
 * icons and file-based resources, each of which appends win::ResItem entries to items_. Parsing
 * moves through the token vector with peek and next. expression, term and styleTerms compute
 * numbers from symbols_, which starts with the built-in names and grows with each #define,
 * including those read from included headers. String table entries are kept by block in strings_
 * and become RT_STRING items only after every statement has parsed. Only the first error message
 * is kept, and the failing call stops compilation.
 */
#include "RcCompiler.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "win/Codepage.h"
#include "win/DialogTemplate.h"
#include "win/Resources.h"
#include "win/UserConstants.h"
#include "win/Utf16.h"

namespace rc {

namespace {

// Every dialog control starts with these bits, before the defaults of its kind and any style given
// in the script.
constexpr win::DWORD kChildVisible = win::WS_CHILD | win::WS_VISIBLE;

// The names a script may use without defining them.
const std::map<std::string, long long>& builtinSymbols() {
    using namespace win;
    // Built once and copied into each Compiler, so a #define in one script never changes another
    // compiler's names.
    static const std::map<std::string, long long> symbols = {
        {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP}, {"WS_CHILD", WS_CHILD},
        {"WS_VISIBLE", WS_VISIBLE}, {"WS_DISABLED", WS_DISABLED}, {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
        {"WS_CLIPCHILDREN", WS_CLIPCHILDREN}, {"WS_CAPTION", WS_CAPTION}, {"WS_BORDER", WS_BORDER},
        {"WS_DLGFRAME", WS_DLGFRAME}, {"WS_VSCROLL", WS_VSCROLL}, {"WS_HSCROLL", WS_HSCROLL},
        {"WS_SYSMENU", WS_SYSMENU}, {"WS_THICKFRAME", WS_THICKFRAME}, {"WS_GROUP", WS_GROUP},
        {"WS_TABSTOP", WS_TABSTOP}, {"WS_MINIMIZEBOX", WS_MINIMIZEBOX}, {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
        {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW}, {"WS_POPUPWINDOW", WS_POPUPWINDOW},
        {"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME}, {"WS_EX_NOPARENTNOTIFY", WS_EX_NOPARENTNOTIFY},
        {"WS_EX_TOPMOST", WS_EX_TOPMOST}, {"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
        {"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW}, {"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE},
        {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE}, {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
        {"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
        {"DS_ABSALIGN", DS_ABSALIGN}, {"DS_SYSMODAL", DS_SYSMODAL}, {"DS_3DLOOK", DS_3DLOOK},
        {"DS_FIXEDSYS", DS_FIXEDSYS}, {"DS_NOFAILCREATE", DS_NOFAILCREATE}, {"DS_LOCALEDIT", DS_LOCALEDIT},
        {"DS_SETFONT", DS_SETFONT}, {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_NOIDLEMSG", DS_NOIDLEMSG},
        {"DS_SETFOREGROUND", DS_SETFOREGROUND}, {"DS_CONTROL", DS_CONTROL}, {"DS_CENTER", DS_CENTER},
        {"DS_CENTERMOUSE", DS_CENTERMOUSE}, {"DS_CONTEXTHELP", DS_CONTEXTHELP},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_CHECKBOX", BS_CHECKBOX},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX}, {"BS_RADIOBUTTON", BS_RADIOBUTTON}, {"BS_3STATE", BS_3STATE},
        {"BS_AUTO3STATE", BS_AUTO3STATE}, {"BS_GROUPBOX", BS_GROUPBOX},
        {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON}, {"BS_OWNERDRAW", BS_OWNERDRAW}, {"BS_LEFTTEXT", BS_LEFTTEXT},
        {"BS_MULTILINE", BS_MULTILINE},
        {"SS_LEFT", SS_LEFT}, {"SS_CENTER", SS_CENTER}, {"SS_RIGHT", SS_RIGHT}, {"SS_ICON", SS_ICON},
        {"SS_BLACKRECT", SS_BLACKRECT}, {"SS_GRAYRECT", SS_GRAYRECT}, {"SS_WHITERECT", SS_WHITERECT},
        {"SS_BLACKFRAME", SS_BLACKFRAME}, {"SS_GRAYFRAME", SS_GRAYFRAME}, {"SS_WHITEFRAME", SS_WHITEFRAME},
        {"SS_SIMPLE", SS_SIMPLE}, {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP}, {"SS_BITMAP", SS_BITMAP},
        {"SS_ETCHEDHORZ", SS_ETCHEDHORZ}, {"SS_ETCHEDVERT", SS_ETCHEDVERT}, {"SS_ETCHEDFRAME", SS_ETCHEDFRAME},
        {"SS_NOPREFIX", SS_NOPREFIX}, {"SS_NOTIFY", SS_NOTIFY}, {"SS_CENTERIMAGE", SS_CENTERIMAGE},
        {"SS_SUNKEN", SS_SUNKEN},
        {"ES_LEFT", ES_LEFT}, {"ES_CENTER", ES_CENTER}, {"ES_RIGHT", ES_RIGHT}, {"ES_MULTILINE", ES_MULTILINE},
        {"ES_UPPERCASE", ES_UPPERCASE}, {"ES_LOWERCASE", ES_LOWERCASE}, {"ES_PASSWORD", ES_PASSWORD},
        {"ES_AUTOVSCROLL", ES_AUTOVSCROLL}, {"ES_AUTOHSCROLL", ES_AUTOHSCROLL}, {"ES_READONLY", ES_READONLY},
        {"ES_WANTRETURN", ES_WANTRETURN}, {"ES_NUMBER", ES_NUMBER},
        {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_SORT", LBS_SORT}, {"LBS_STANDARD", 0x00A00003},
        {"CBS_SIMPLE", CBS_SIMPLE}, {"CBS_DROPDOWN", CBS_DROPDOWN}, {"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
        {"CBS_SORT", CBS_SORT}, {"SBS_HORZ", SBS_HORZ}, {"SBS_VERT", SBS_VERT},
        {"SBS_RIGHTALIGN", SBS_RIGHTALIGN},
        {"IDOK", 1}, {"IDCANCEL", 2}, {"IDABORT", 3}, {"IDRETRY", 4}, {"IDIGNORE", 5}, {"IDYES", 6},
        {"IDNO", 7}, {"IDC_STATIC", -1},
    };
    return symbols;
}

// Keywords and text resource names are compared and stored upper-cased, so "begin" and "BEGIN"
// match.
std::string upper(std::string s) { return win::ansiUpper(s); }

}  // namespace

// symbols_ starts as a copy of the built-in names, so a script's #define can replace a built-in
// value.
Compiler::Compiler(std::string baseDir) : baseDir_(std::move(baseDir)) { symbols_ = builtinSymbols(); }

// Keeps only the first message and always returns false, so a failure can be returned directly.
// The line is that of the token peek() shows when the failure is raised.
bool Compiler::fail(const std::string& why) {
    if (error_.empty()) error_ = "line " + std::to_string(peek().line) + ": " + why;
    return false;
}

// File names are taken relative to baseDir_.
bool Compiler::readFile(const std::string& name, std::vector<win::BYTE>* out) {
    std::ifstream in(baseDir_ + "/" + name, std::ios::binary);
    if (!in) return fail("cannot read \"" + name + "\"");
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The line arrives with its leading "#", which substr removes. Stream extraction skips spaces, so
// "# define X 1" also works.
bool Compiler::directive(const std::string& line) {
    std::istringstream in(line.substr(1));
    std::string word;
    in >> word;
    if (word == "define") {
        std::string name;
        in >> name;
        std::string rest;
        std::getline(in, rest);
        std::string err;
        auto toks = tokenize(rest, &err);
        long long v = 0;
        // A definition is a number, a name, or either in parentheses.
        for (const auto& t : toks) {
            // The first number or known name in the rest of the line wins. "#define IDD_MAIN
            // (100)" gives 100, and a name whose value is unknown or missing is defined as 0.
            if (t.kind == Token::Kind::Number) { v = t.value; break; }
            if (t.kind == Token::Kind::Name && symbols_.count(t.text)) { v = symbols_[t.text]; break; }
        }
        symbols_[name] = v;
        return true;
    }
    if (word == "include") {
        std::string file;
        in >> file;
        // The surrounding quotes or angle brackets are cut off before the name is used as a path
        // below baseDir_.
        if (file.size() >= 2 && (file.front() == '"' || file.front() == '<')) file = file.substr(1, file.size() - 2);
        std::ifstream header(baseDir_ + "/" + file);
        if (!header) return true;  // system headers are not needed: the names are built in
        std::string l;
        while (std::getline(header, l)) {
            const auto at = l.find_first_not_of(" \t");
            // Only #define lines of the header are run; indented ones count, and other lines,
            // including #include, are skipped.
            if (at != std::string::npos && l.compare(at, 7, "#define") == 0) directive(l.substr(at));
        }
        return true;
    }
    return true;  // other directives change nothing in our scripts
}

// Reads one operand: a number, a known name, a parenthesized expression, or a negated or
// complemented operand. A leading NOT is only reported through isNot and left for the caller to
// apply.
bool Compiler::term(long long* value, bool* isNot) {
    *isNot = false;
    if (peek().kind == Token::Kind::Name && upper(peek().text) == "NOT") {
        next();
        *isNot = true;
    }
    const Token& t = next();
    if (t.kind == Token::Kind::Number) {
        *value = t.value;
        return true;
    }
    if (t.kind == Token::Kind::Name) {
        auto it = symbols_.find(t.text);
        if (it == symbols_.end()) return fail("unknown name " + t.text);
        *value = it->second;
        return true;
    }
    if (t.kind == Token::Kind::Punct && t.text == "(") {
        if (!expression(value)) return false;
        if (next().text != ")") return fail("missing )");
        return true;
    }
    if (t.kind == Token::Kind::Punct && (t.text == "-" || t.text == "~")) {
        bool inner = false;
        if (!term(value, &inner)) return false;
        *value = t.text == "-" ? -*value : ~*value;
        return true;
    }
    return fail("number expected, found \"" + t.text + "\"");
}

// For example, with defaults WS_CHILD|WS_VISIBLE, "NOT WS_VISIBLE | WS_BORDER" clears WS_VISIBLE
// and adds WS_BORDER. Both | and + separate terms and both add bits.
bool Compiler::styleTerms(long long defaults, long long* out) {
    // A control's style adds to the defaults of its kind; NOT takes away.
    long long style = defaults;
    for (;;) {
        bool isNot = false;
        long long v = 0;
        if (!term(&v, &isNot)) return false;
        style = isNot ? (style & ~v) : (style | v);
        if (peek().kind != Token::Kind::Punct || (peek().text != "|" && peek().text != "+")) break;
        next();
    }
    *out = style;
    return true;
}

// Operators apply strictly left to right, with no precedence. "1 + 2 & 3" is (1+2)&3 = 3, and "4 -
// 1 | 8" is 3|8 = 11. A NOT operand clears its bits from the running value, and a leading NOT
// makes the start 0, so "NOT 4 | 5" is 5.
bool Compiler::expression(long long* value) {
    bool isNot = false;
    long long v = 0;
    if (!term(&v, &isNot)) return false;
    *value = isNot ? 0 : v;
    while (peek().kind == Token::Kind::Punct && (peek().text == "|" || peek().text == "+" || peek().text == "-" ||
                                                 peek().text == "&")) {
        const std::string op = next().text;
        long long r = 0;
        if (!term(&r, &isNot)) return false;
        if (isNot) *value &= ~r;
        else if (op == "|") *value |= r;
        else if (op == "+") *value += r;
        else if (op == "-") *value -= r;
        else *value &= r;
    }
    return true;
}

bool Compiler::expectComma() {
    if (peek().kind == Token::Kind::Punct && peek().text == ",") {
        next();
        return true;
    }
    return fail("comma expected");
}

// A block opens with BEGIN in any case or with "{"; isEnd below accepts END or "}" in the same
// way.
bool Compiler::isBegin() const {
    return (peek().kind == Token::Kind::Name && upper(peek().text) == "BEGIN") || peek().text == "{";
}

bool Compiler::isEnd() const {
    return (peek().kind == Token::Kind::Name && upper(peek().text) == "END") || peek().text == "}";
}

// Memory options are skipped; the first other name ends the skipping and stays for the caller.
void Compiler::skipOptions() {
    static const char* options[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE", "PRELOAD", "LOADONCALL"};
    while (peek().kind == Token::Kind::Name) {
        bool found = false;
        for (const char* o : options)
            if (upper(peek().text) == o) found = true;
        if (!found) return;
        next();
    }
}

// Parses the position and size, then option lines up to BEGIN, then one control per line up to
// END. The result is appended as a single RT_DIALOG item built by DialogTemplate::write.
bool Compiler::dialog(const win::ResName& name) {
    skipOptions();
    win::DialogTemplate t;
    long long x, y, cx, cy;
    if (!expression(&x) || !expectComma() || !expression(&y) || !expectComma() || !expression(&cx) ||
        !expectComma() || !expression(&cy))
        return false;
    // Values are truncated to 16 bits by these casts.
    t.x = static_cast<win::SHORT>(x);
    t.y = static_cast<win::SHORT>(y);
    t.cx = static_cast<win::SHORT>(cx);
    t.cy = static_cast<win::SHORT>(cy);
    // STYLE replaces this default entirely. CAPTION and FONT still add their bits after the
    // options, so "STYLE WS_POPUP" with a caption gives WS_POPUP|WS_CAPTION.
    long long style = win::WS_POPUP | win::WS_BORDER | win::WS_SYSMENU;
    bool captioned = false, hasFont = false;
    while (!isBegin()) {
        const Token& t0 = next();
        const std::string word = upper(t0.text);
        if (t0.kind == Token::Kind::End) return fail("dialog without BEGIN");
        if (word == "STYLE") {
            if (!expression(&style)) return false;
        } else if (word == "EXSTYLE") {
            long long ex;
            if (!expression(&ex)) return false;
            t.exStyle = static_cast<win::DWORD>(ex);
        } else if (word == "CAPTION") {
            if (peek().kind != Token::Kind::String) return fail("caption text expected");
            t.title = win::ansiToUtf16(next().text);
            captioned = true;
        } else if (word == "FONT") {
            long long size;
            if (!expression(&size) || !expectComma()) return false;
            if (peek().kind != Token::Kind::String) return fail("font face expected");
            t.pointSize = static_cast<win::WORD>(size);
            t.face = win::ansiToUtf16(next().text);
            hasFont = true;
            // Weight, italic and character set of extended templates are not kept.
            while (peek().text == ",") {
                next();
                long long ignored;
                if (!expression(&ignored)) return false;
            }
        } else if (word == "CLASS") {
            if (peek().kind == Token::Kind::String) t.className = win::NameOrOrdinal::ofText(win::ansiToUtf16(next().text));
            else {
                long long v;
                if (!expression(&v)) return false;
                t.className = win::NameOrOrdinal::ofOrdinal(static_cast<win::WORD>(v));
            }
        } else if (word == "MENU") {
            const Token& m = next();
            // A text menu name is upper-cased like text resource names, so it matches the menu
            // resource's stored name.
            if (m.kind == Token::Kind::Number) t.menu = win::NameOrOrdinal::ofOrdinal(static_cast<win::WORD>(m.value));
            else t.menu = win::NameOrOrdinal::ofText(win::ansiToUtf16(upper(m.text)));
        } else if (word == "LANGUAGE" || word == "CHARACTERISTICS" || word == "VERSION") {
            long long ignored;
            if (!expression(&ignored)) return false;
            if (peek().text == ",") {
                next();
                if (!expression(&ignored)) return false;
            }
        } else {
            return fail("unknown dialog option " + t0.text);
        }
    }
    next();  // BEGIN
    if (captioned) style |= win::WS_CAPTION;
    if (hasFont) style |= win::DS_SETFONT;
    t.style = static_cast<win::DWORD>(style);

    // One control keyword: its predefined class ordinal (in the 0x80 to 0x85 range that CONTROL
    // also matches names against), its default style bits, and whether text comes before the id.
    struct Kind {
        const char* word;
        win::WORD cls;
        win::DWORD style;
        bool hasText;
    };
    static const Kind kinds[] = {
        {"LTEXT", 0x82, win::SS_LEFT | win::WS_GROUP, true},
        {"RTEXT", 0x82, win::SS_RIGHT | win::WS_GROUP, true},
        {"CTEXT", 0x82, win::SS_CENTER | win::WS_GROUP, true},
        {"PUSHBUTTON", 0x80, win::BS_PUSHBUTTON | win::WS_TABSTOP, true},
        {"DEFPUSHBUTTON", 0x80, win::BS_DEFPUSHBUTTON | win::WS_TABSTOP, true},
        {"CHECKBOX", 0x80, win::BS_CHECKBOX | win::WS_TABSTOP, true},
        {"AUTOCHECKBOX", 0x80, win::BS_AUTOCHECKBOX | win::WS_TABSTOP, true},
        {"RADIOBUTTON", 0x80, win::BS_RADIOBUTTON, true},
        {"AUTORADIOBUTTON", 0x80, win::BS_AUTORADIOBUTTON, true},
        {"GROUPBOX", 0x80, win::BS_GROUPBOX, true},
        {"EDITTEXT", 0x81, win::ES_LEFT | win::WS_BORDER | win::WS_TABSTOP, false},
        {"LISTBOX", 0x83, win::LBS_NOTIFY | win::WS_BORDER, false},
        {"COMBOBOX", 0x85, win::CBS_SIMPLE | win::WS_TABSTOP, false},
        {"SCROLLBAR", 0x84, win::SBS_HORZ, false},
        {"ICON", 0x82, win::SS_ICON, true},
    };
    while (!isEnd()) {
        const Token& w = next();
        if (w.kind == Token::Kind::End) return fail("dialog without END");
        const std::string word = upper(w.text);
        win::DialogItemTemplate item;
        long long id = 0, ix = 0, iy = 0, icx = 0, icy = 0, istyle = 0, iex = 0;
        // A string becomes a text title; anything else is evaluated and stored as an ordinal, such
        // as an icon id.
        auto textOrId = [&](win::NameOrOrdinal* out) {
            if (peek().kind == Token::Kind::String) {
                *out = win::NameOrOrdinal::ofText(win::ansiToUtf16(next().text));
                return true;
            }
            long long v;
            if (!expression(&v)) return false;
            *out = win::NameOrOrdinal::ofOrdinal(static_cast<win::WORD>(v));
            return true;
        };
        // Syntax: text, id, class, style, x, y, cx, cy, and an optional exstyle. The style adds to
        // WS_CHILD|WS_VISIBLE.
        if (word == "CONTROL") {
            if (!textOrId(&item.title) || !expectComma() || !expression(&id) || !expectComma()) return false;
            if (peek().kind == Token::Kind::String) {
                const std::string cls = next().text;
                win::WORD ord = 0;
                // A class name matching a predefined class name, without regard to case, is stored
                // as its ordinal; any other name is kept as text.
                for (win::WORD o = 0x80; o <= 0x85; ++o)
                    if (win::ansiEqualNoCase(cls, win::predefinedClassName(o))) ord = o;
                item.className = ord != 0 ? win::NameOrOrdinal::ofOrdinal(ord) : win::NameOrOrdinal::ofText(win::ansiToUtf16(cls));
            } else {
                long long v;
                if (!expression(&v)) return false;
                item.className = win::NameOrOrdinal::ofOrdinal(static_cast<win::WORD>(v));
            }
            if (!expectComma() || !styleTerms(kChildVisible, &istyle) || !expectComma() || !expression(&ix) ||
                !expectComma() || !expression(&iy) || !expectComma() || !expression(&icx) || !expectComma() ||
                !expression(&icy))
                return false;
            if (peek().text == ",") {
                next();
                if (!expression(&iex)) return false;
            }
            item.style = static_cast<win::DWORD>(istyle);
        } else {
            // Other keywords are looked up in kinds. Their syntax is [text,] id, x, y, cx, cy,
            // then an optional style and exstyle.
            const Kind* kind = nullptr;
            for (const auto& k : kinds)
                if (word == k.word) kind = &k;
            if (kind == nullptr) return fail("unknown control " + w.text);
            item.className = win::NameOrOrdinal::ofOrdinal(kind->cls);
            if (kind->hasText) {
                if (!textOrId(&item.title) || !expectComma()) return false;
            }
            if (!expression(&id) || !expectComma() || !expression(&ix) || !expectComma() || !expression(&iy)) return false;
            const bool isIcon = word == "ICON";
            // ICON may stop after its position, as in "ICON 1, -1, 10, 10", which leaves cx and cy
            // at 0.
            if (!isIcon || peek().text == ",") {
                if (!expectComma() || !expression(&icx) || !expectComma() || !expression(&icy)) return false;
            }
            // A given style adds to the kind's defaults or removes with NOT. "EDITTEXT 101, 5, 5,
            // 50, 12, NOT WS_BORDER" keeps ES_LEFT|WS_TABSTOP plus child and visible.
            long long extra = static_cast<long long>(kChildVisible | kind->style);
            if (peek().text == ",") {
                next();
                if (!styleTerms(extra, &extra)) return false;
                if (peek().text == ",") {
                    next();
                    if (!expression(&iex)) return false;
                }
            }
            item.style = static_cast<win::DWORD>(extra);
        }
        // Truncated to 16 bits, so IDC_STATIC (-1) is stored as 0xFFFF.
        item.id = static_cast<win::WORD>(id);
        item.x = static_cast<win::SHORT>(ix);
        item.y = static_cast<win::SHORT>(iy);
        item.cx = static_cast<win::SHORT>(icx);
        item.cy = static_cast<win::SHORT>(icy);
        item.exStyle = static_cast<win::DWORD>(iex);
        t.items.push_back(std::move(item));
    }
    next();  // END
    win::ResItem res;
    res.type = win::ResName{true, win::RT_DIALOG, {}};
    res.name = name;
    res.data = t.write();
    items_.push_back(std::move(res));
    return true;
}

// Tokens before BEGIN are skipped. Each entry is an id, an optional comma and one or more adjacent
// strings.
bool Compiler::stringTable() {
    skipOptions();
    while (!isBegin()) {
        const Token& t = next();
        if (t.kind == Token::Kind::End) return fail("string table without BEGIN");
        // LANGUAGE and similar options before BEGIN carry numbers.
    }
    next();
    while (!isEnd()) {
        if (peek().kind == Token::Kind::End) return fail("string table without END");
        long long id;
        if (!expression(&id)) return false;
        if (peek().text == ",") next();
        if (peek().kind != Token::Kind::String) return fail("string expected");
        std::string text = next().text;
        // Adjacent strings are joined.
        while (peek().kind == Token::Kind::String) text += next().text;
        // The range is checked after the whole entry is read, so the reported line follows the
        // entry.
        if (id < 0 || id > 0xFFFF) return fail("string id out of range");
        // Sixteen ids share one block, numbered from 1: id 17 goes to block 2, slot 1. Each block
        // is kept at 16 slots so missing ids stay empty, and a repeated id overwrites the earlier
        // text.
        auto& block = strings_[static_cast<int>(id >> 4) + 1];
        block.resize(16);
        block[static_cast<std::size_t>(id & 15)] = text;
    }
    next();
    return true;
}

// The resource data is the file's bytes unchanged, except that bitmaps lose their file header.
bool Compiler::fileResource(const win::ResName& name, const win::ResName& type) {
    skipOptions();
    if (peek().kind != Token::Kind::String) return fail("file name expected");
    const std::string file = next().text;
    win::ResItem res;
    res.type = type;
    res.name = name;
    if (!readFile(file, &res.data)) return false;
    if (type.isOrdinal && type.ordinal == win::RT_BITMAP) {
        // A bitmap resource is the file without its 14-byte file header.
        if (res.data.size() < 14 + 40 || res.data[0] != 'B' || res.data[1] != 'M') return fail(file + " is no bitmap");
        res.data.erase(res.data.begin(), res.data.begin() + 14);
    }
    items_.push_back(std::move(res));
    return true;
}

// Splits an .ico file into one RT_ICON item per image, each with its own id, and an RT_GROUP_ICON
// item under name that lists those ids.
bool Compiler::iconResource(const win::ResName& name) {
    skipOptions();
    if (peek().kind != Token::Kind::String) return fail("file name expected");
    const std::string file = next().text;
    std::vector<win::BYTE> ico;
    if (!readFile(file, &ico)) return false;
    // An .ico file: a 6-byte header and 16-byte entries pointing at images.
    if (ico.size() < 6 || ico[0] != 0 || ico[1] != 0 || ico[2] != 1) return fail(file + " is no icon");
    const int count = ico[4] | (ico[5] << 8);
    // All directory entries must fit in the file before any is read.
    if (ico.size() < 6 + static_cast<std::size_t>(count) * 16) return fail(file + " is cut short");
    std::vector<win::BYTE> group(ico.begin(), ico.begin() + 6);
    for (int i = 0; i < count; ++i) {
        const win::BYTE* e = ico.data() + 6 + i * 16;
        win::DWORD size, offset;
        // Bytes 8 to 11 of an entry give the image size and bytes 12 to 15 its offset in the file.
        std::memcpy(&size, e + 8, 4);
        std::memcpy(&offset, e + 12, 4);
        // Each image must lie entirely inside the file.
        if (static_cast<std::size_t>(offset) + size > ico.size()) return fail(file + " is cut short");
        win::ResItem image;
        image.type = win::ResName{true, win::RT_ICON, {}};
        // nextIconId_ keeps counting across ICON statements, so images of different icons never
        // share an id.
        const win::WORD id = static_cast<win::WORD>(nextIconId_++);
        image.name = win::ResName{true, id, {}};
        image.data.assign(ico.begin() + offset, ico.begin() + offset + size);
        items_.push_back(std::move(image));
        // The group entry is the file entry with the image's id in place of its offset.
        group.insert(group.end(), e, e + 12);
        // The id is written little-endian after the first 12 bytes, making each group entry 14
        // bytes.
        group.push_back(static_cast<win::BYTE>(id & 0xFF));
        group.push_back(static_cast<win::BYTE>(id >> 8));
    }
    win::ResItem res;
    res.type = win::ResName{true, win::RT_GROUP_ICON, {}};
    res.name = name;
    res.data = std::move(group);
    items_.push_back(std::move(res));
    return true;
}

// Handles one top-level statement. A resource name is a number, a #defined name (stored as its
// ordinal), or otherwise a text name stored upper-cased. The word after the name selects the
// resource kind.
bool Compiler::statement() {
    const Token& first = peek();
    if (first.kind == Token::Kind::Directive) {
        next();
        return directive(first.text);
    }
    if (first.kind == Token::Kind::Name && upper(first.text) == "STRINGTABLE") {
        next();
        return stringTable();
    }
    // A top-level LANGUAGE takes two numbers, which are ignored.
    if (first.kind == Token::Kind::Name && upper(first.text) == "LANGUAGE") {
        next();
        long long ignored;
        return expression(&ignored) && expectComma() && expression(&ignored);
    }
    win::ResName name;
    if (first.kind == Token::Kind::Number) {
        name = win::ResName{true, static_cast<win::WORD>(next().value), {}};
    } else if (first.kind == Token::Kind::Name && symbols_.count(first.text)) {
        name = win::ResName{true, static_cast<win::WORD>(symbols_[next().text]), {}};
    } else if (first.kind == Token::Kind::Name || first.kind == Token::Kind::String) {
        name = win::ResName{false, 0, upper(next().text)};
    } else {
        return fail("resource name expected, found \"" + first.text + "\"");
    }
    const Token& kind = next();
    const std::string word = upper(kind.text);
    if (word == "DIALOG") return dialog(name);
    if (word == "BITMAP") return fileResource(name, win::ResName{true, win::RT_BITMAP, {}});
    if (word == "ICON") return iconResource(name);
    if (word == "RCDATA") return fileResource(name, win::ResName{true, win::RT_RCDATA, {}});
    // A numeric type, or a name defined as a number, makes a resource of that type whose data is
    // read from a file.
    if (kind.kind == Token::Kind::Number) return fileResource(name, win::ResName{true, static_cast<win::WORD>(kind.value), {}});
    if (kind.kind == Token::Kind::Name && symbols_.count(kind.text))
        return fileResource(name, win::ResName{true, static_cast<win::WORD>(symbols_[kind.text]), {}});
    return fail("unsupported resource type " + kind.text);
}

bool Compiler::compile(const std::string& source) {
    // The whole script is tokenized first; a tokenizer error stops compilation before any
    // statement runs.
    tokens_ = tokenize(source, &error_);
    if (!error_.empty()) return false;
    pos_ = 0;
    while (peek().kind != Token::Kind::End)
        if (!statement()) return false;
    // Each block becomes one RT_STRING item named by its block number. Every slot is written as a
    // 16-bit little-endian length followed by its UTF-16 units, so "OK" becomes 02 00 4F 00 4B 00
    // and an empty slot becomes 00 00.
    for (const auto& [block, texts] : strings_) {
        win::ResItem res;
        res.type = win::ResName{true, win::RT_STRING, {}};
        res.name = win::ResName{true, static_cast<win::WORD>(block), {}};
        for (const auto& text : texts) {
            const std::u16string u = win::ansiToUtf16(text);
            res.data.push_back(static_cast<win::BYTE>(u.size() & 0xFF));
            res.data.push_back(static_cast<win::BYTE>(u.size() >> 8));
            for (char16_t c : u) {
                res.data.push_back(static_cast<win::BYTE>(c & 0xFF));
                res.data.push_back(static_cast<win::BYTE>(c >> 8));
            }
        }
        items_.push_back(std::move(res));
    }
    return true;
}

}  // namespace rc
