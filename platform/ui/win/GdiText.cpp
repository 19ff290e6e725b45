// Fonts and text output.
#include <cstring>

#include "win/Codepage.h"
#include "win/DeviceContext.h"
#include "win/GdiObjects.h"

namespace win {

namespace {

// Falls back to the stock SYSTEM_FONT when the context has no font or its handle is not a font.
std::shared_ptr<FontObject> fontOf(const DeviceContext& dc) {
    auto f = GdiTable::get<FontObject>(dc.state.font);
    return f ? f : GdiTable::get<FontObject>(GdiTable::stock(SYSTEM_FONT));
}

std::string_view textOf(LPCSTR text, int count) {
    if (text == nullptr) return {};
    // A negative count means the text ends at its NUL byte. A null pointer gives an empty view.
    return count < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(count));
}

// Draws text with its top-left corner at (x, y), each character at its whole
// pixel advance; returns the width drawn.
int drawRun(QPainter& p, const FontObject& font, int x, int y, std::string_view text, COLORREF colour) {
    p.setFont(font.qfont);
    p.setPen(toQColor(colour));
    int pos = x;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Each byte's width comes from the font's per-byte advance table, so the result is the sum
        // of the advances and matches what extent measures.
        const int w = font.metrics.advance[byte];
        // Control bytes below 0x20 and spaces still advance but draw no glyph. The baseline sits
        // ascent pixels below the top y.
        if (byte >= 0x20 && c != ' ')
            p.drawText(QPointF(pos, y + font.metrics.ascent), QString::fromStdString(ansiToUtf8(std::string_view(&c, 1))));
        pos += w;
    }
    return pos - x;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* lf) {
    if (lf == nullptr) return 0;
    return GdiTable::objects().add(std::make_shared<FontObject>(*lf));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    // lf is zero-initialised and at most LF_FACESIZE - 1 bytes are copied, so the face name always
    // keeps a terminating NUL.
    if (face != nullptr) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL GetTextMetricsA(HDC h, TEXTMETRICA* tm) {
    auto dc = DeviceContext::get(h);
    if (!dc || tm == nullptr) return FALSE;
    auto f = fontOf(*dc);
    const FontMetrics& m = f->metrics;
    *tm = TEXTMETRICA{};
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmHeight = m.ascent + m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    // A requested weight of 0 is reported as FW_NORMAL.
    tm->tmWeight = f->logFont.lfWeight == 0 ? FW_NORMAL : f->logFont.lfWeight;
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = f->logFont.lfItalic;
    tm->tmUnderlined = f->logFont.lfUnderline;
    tm->tmStruckOut = f->logFont.lfStrikeOut;
    // Bit 0 set means variable pitch; TrueType stand-ins also set bit 2.
    const bool fixed = f->qfont.family().contains("Mono");
    tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | 0x04 | (fixed ? FF_MODERN : FF_SWISS));
    tm->tmCharSet = f->logFont.lfCharSet;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC h, LPCSTR text, int count, SIZE* size) {
    auto dc = DeviceContext::get(h);
    // Unlike textOf, a negative count is rejected here rather than read as NUL-terminated. The
    // height is ascent plus descent, whatever the text.
    if (!dc || size == nullptr || count < 0) return FALSE;
    auto f = fontOf(*dc);
    size->cx = f->extent(textOf(text, count));
    size->cy = f->metrics.ascent + f->metrics.descent;
    return TRUE;
}

BOOL GetTextExtentPointA(HDC h, LPCSTR text, int count, SIZE* size) {
    return GetTextExtentPoint32A(h, text, count, size);
}

BOOL ExtTextOutA(HDC h, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT*) {
    auto dc = DeviceContext::get(h);
    if (!dc) return FALSE;
    auto f = fontOf(*dc);
    const std::string_view t = textOf(text, static_cast<int>(count));
    const int width = f->extent(t);
    const int height = f->metrics.ascent + f->metrics.descent;
    // TA_UPDATECP makes the current position replace the given x and y.
    const UINT align = dc->state.textAlign;
    if (align & TA_UPDATECP) {
        x = dc->state.position.x;
        y = dc->state.position.y;
    }
    int left = x;
    // TA_CENTER shares its bit with TA_RIGHT, so the full mask is tested first. For example, with
    // width 40, x 100 and TA_CENTER, left becomes 80.
    if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
    else if (align & TA_RIGHT) left = x - width;
    int top = y;
    // TA_BASELINE likewise includes the TA_BOTTOM bit, so it is tested first. Baseline alignment
    // moves the top up by the ascent.
    if ((align & TA_BASELINE) == TA_BASELINE) top = y - f->metrics.ascent;
    else if (align & TA_BOTTOM) top = y - height;

    QPainter p;
    if (!dc->begin(p)) return FALSE;
    // The rect clips only with ETO_CLIPPED and is filled only with ETO_OPAQUE. It does not
    // position the text.
    if (rect != nullptr && (options & ETO_CLIPPED)) p.setClipRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), Qt::IntersectClip);
    if (rect != nullptr && (options & ETO_OPAQUE))
        p.fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), toQColor(dc->state.bkColor));
    // In OPAQUE mode the background colour also fills the box behind the text itself.
    if (dc->state.bkMode == OPAQUE) p.fillRect(QRect(left, top, width, height), toQColor(dc->state.bkColor));
    drawRun(p, *f, left, top, t, dc->state.textColor);
    p.end();
    if (align & TA_UPDATECP) {
        // Left-aligned text moves the position forward by the width and right-aligned text moves
        // it back. Centred text leaves the position where it was.
        if ((align & TA_CENTER) != TA_CENTER) dc->state.position.x = (align & TA_RIGHT) ? x - width : x + width;
    }
    dc->touched();
    return TRUE;
}

BOOL TextOutA(HDC h, int x, int y, LPCSTR text, int count) {
    // A negative count is rejected before it would wrap around to a huge UINT.
    if (count < 0) return FALSE;
    return ExtTextOutA(h, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

namespace {

struct Line {
    std::string text;
    int width;
};

// Removes the '&' prefixes of a label; the index of the underlined character
// (or -1) goes to underline.
std::string stripPrefix(std::string_view s, int* underline) {
    // A doubled '&' gives one literal '&'. Only the first single prefix sets the underline index,
    // and a lone trailing '&' is kept. For example, "&File" gives "File" with index 0, and "A&&B"
    // gives "A&B" with -1.
    std::string out;
    *underline = -1;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&' && *underline < 0) *underline = static_cast<int>(out.size());
        }
        out.push_back(s[i]);
    }
    return out;
}

std::vector<Line> breakLines(const FontObject& f, std::string_view text, int maxWidth, UINT format) {
    std::vector<Line> lines;
    // Wrapping needs DT_WORDBREAK and is turned off by DT_SINGLELINE. A single line takes the
    // whole text, line-break bytes included.
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    std::size_t i = 0;
    // The loop runs while i equals the size too, so empty text yields one empty line and a
    // trailing line break adds a final empty line.
    while (i <= text.size()) {
        std::size_t end = i;
        if (format & DT_SINGLELINE) {
            end = text.size();
        } else {
            while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
        }
        std::string_view para = text.substr(i, end - i);
        if (wrap) {
            std::size_t start = 0;
            while (true) {
                std::size_t pos = start, lastBreak = std::string_view::npos;
                int w = 0;
                while (pos < para.size()) {
                    int cw = f.metrics.advance[static_cast<unsigned char>(para[pos])];
                    // At least one character always goes on each line, even when that character
                    // alone is wider than maxWidth.
                    if (w + cw > maxWidth && pos > start) break;
                    w += cw;
                    if (para[pos] == ' ') lastBreak = pos;
                    ++pos;
                }
                if (pos >= para.size()) {
                    std::string_view l = para.substr(start);
                    lines.push_back({std::string(l), f.extent(l)});
                    break;
                }
                // The line breaks at the last space after the line's start. With no such space,
                // the word is cut where the width ran out. For example, with advances of 8 and a
                // maxWidth of 40, "aaa bbb" stops at position 5 and cuts at the space at 3, giving
                // "aaa" and then "bbb".
                std::size_t cut = lastBreak != std::string_view::npos && lastBreak > start ? lastBreak : pos;
                std::string_view l = para.substr(start, cut - start);
                while (!l.empty() && l.back() == ' ') l.remove_suffix(1);
                lines.push_back({std::string(l), f.extent(l)});
                start = cut;
                while (start < para.size() && para[start] == ' ') ++start;
                if (start >= para.size()) break;
            }
        } else {
            lines.push_back({std::string(para), f.extent(para)});
        }
        if (end >= text.size()) break;
        i = end + 1;
        // A CR followed by LF counts as one break.
        if (text[end] == '\r' && i < text.size() && text[i] == '\n') ++i;
    }
    return lines;
}

}  // namespace

int DrawTextA(HDC h, LPCSTR text, int count, RECT* rect, UINT format) {
    auto dc = DeviceContext::get(h);
    if (!dc || rect == nullptr) return 0;
    auto f = fontOf(*dc);
    std::string_view raw = textOf(text, count);
    int underline = -1;
    // With DT_NOPREFIX the '&' characters are shown as they are and nothing is underlined.
    std::string plain = (format & DT_NOPREFIX) ? std::string(raw) : stripPrefix(raw, &underline);
    const int lineHeight = f->metrics.ascent + f->metrics.descent;
    auto lines = breakLines(*f, plain, rect->right - rect->left, format);
    const int total = lineHeight * static_cast<int>(lines.size());
    // DT_CALCRECT only measures. It widens or narrows right to the widest line, sets bottom to fit
    // every line, and draws nothing.
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const auto& l : lines) widest = std::max(widest, l.width);
        rect->right = rect->left + widest;
        rect->bottom = rect->top + total;
        return total;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        // Vertical placement applies only to single-line text. Multi-line text always starts at
        // the top.
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
    }
    QPainter p;
    if (!dc->begin(p)) return 0;
    if (!(format & DT_NOCLIP))
        p.setClipRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), Qt::IntersectClip);
    std::size_t offset = 0;
    for (const auto& l : lines) {
        int x = rect->left;
        if (format & DT_CENTER) x = rect->left + (rect->right - rect->left - l.width) / 2;
        else if (format & DT_RIGHT) x = rect->right - l.width;
        if (dc->state.bkMode == OPAQUE) p.fillRect(QRect(x, y, l.width, lineHeight), toQColor(dc->state.bkColor));
        drawRun(p, *f, x, y, l.text, dc->state.textColor);
        // The underline index counts characters of the stripped text, so it is matched against the
        // running character offset of each line.
        if (underline >= 0 && static_cast<std::size_t>(underline) >= offset &&
            static_cast<std::size_t>(underline) < offset + l.text.size()) {
            const std::size_t at = static_cast<std::size_t>(underline) - offset;
            const int ux = x + f->extent(std::string_view(l.text).substr(0, at));
            const int uw = f->metrics.advance[static_cast<unsigned char>(l.text[at])];
            // The underline is one pixel high, one pixel below the baseline, and as wide as the
            // character's advance.
            p.fillRect(QRect(ux, y + f->metrics.ascent + 1, uw, 1), toQColor(dc->state.textColor));
        }
        offset += l.text.size();
        y += lineHeight;
    }
    p.end();
    dc->touched();
    // Returns the total height of all the lines, both when drawing and when measuring.
    return total;
}

UINT SetTextAlign(HDC h, UINT align) {
    auto dc = DeviceContext::get(h);
    // Returns all ones as the failure value for an unknown context.
    if (!dc) return 0xFFFFFFFFu;
    UINT old = dc->state.textAlign;
    dc->state.textAlign = align;
    return old;
}

UINT GetTextAlign(HDC h) {
    auto dc = DeviceContext::get(h);
    return dc ? dc->state.textAlign : 0xFFFFFFFFu;
}

int SetBkMode(HDC h, int mode) {
    auto dc = DeviceContext::get(h);
    // Modes other than OPAQUE and TRANSPARENT are refused with 0, and the state is left as it was.
    if (!dc || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
    int old = dc->state.bkMode;
    dc->state.bkMode = mode;
    return old;
}

int GetBkMode(HDC h) {
    auto dc = DeviceContext::get(h);
    return dc ? dc->state.bkMode : 0;
}

COLORREF SetTextColor(HDC h, COLORREF c) {
    auto dc = DeviceContext::get(h);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state.textColor;
    dc->state.textColor = c;
    return old;
}

COLORREF GetTextColor(HDC h) {
    auto dc = DeviceContext::get(h);
    return dc ? dc->state.textColor : CLR_INVALID;
}

COLORREF SetBkColor(HDC h, COLORREF c) {
    auto dc = DeviceContext::get(h);
    if (!dc) return CLR_INVALID;
    COLORREF old = dc->state.bkColor;
    dc->state.bkColor = c;
    return old;
}

COLORREF GetBkColor(HDC h) {
    auto dc = DeviceContext::get(h);
    return dc ? dc->state.bkColor : CLR_INVALID;
}

// The system's code page is single-byte, so no byte leads a double-byte pair.
BOOL IsDBCSLeadByte(BYTE) { return FALSE; }

}  // namespace win
