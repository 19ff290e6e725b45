/*
 * Turns a resource script into a flat list of tokens in one pass over the text, after first
 * converting it to Windows-1252. Each turn of the main loop looks at the current character and
 * handles exactly one case: a newline, whitespace, a comment, a preprocessor line, a quoted
 * string, a number, a name or a single punctuation character. The loop shares two pieces of state
 * across these cases: the `line` counter stamped on each token, and `lineStart`, which decides
 * whether '#' opens a directive. On success the list ends with an End token. On an unclosed
 * comment or string, the function records the error and returns the tokens gathered so far, with
 * no End token.
 */
#include "RcLexer.h"

#include <cctype>

#include "win/Codepage.h"

namespace rc {

std::vector<Token> tokenize(const std::string& raw, std::string* error) {
    // Scripts may be written in UTF-8 or in the system's code page; both end
    // up as Windows-1252 text.
    const std::string src = win::utf8ToAnsi(raw);
    std::vector<Token> out;
    int line = 1;
    bool lineStart = true;
    std::size_t i = 0;
    auto fail = [&](const std::string& why) {
        // Only the first error is kept, and `error` may be null, in which case the message is
        // dropped.
        if (error != nullptr && error->empty()) *error = "line " + std::to_string(line) + ": " + why;
    };
    while (i < src.size()) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            lineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        // The loop stops on the '\n' without consuming it, so the top of the loop still counts the
        // line and sets `lineStart`.
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            continue;
        }
        if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            const std::size_t end = src.find("*/", i + 2);
            if (end == std::string::npos) {
                fail("comment not closed");
                return out;
            }
            // Newlines inside a block comment are counted so that later tokens keep their true
            // line numbers.
            for (std::size_t k = i; k < end; ++k)
                if (src[k] == '\n') ++line;
            i = end + 2;
            continue;
        }
        // A '#' starts a directive only if nothing but whitespace or comments came before it on
        // the line; the whole rest of the line becomes one token's text.
        if (c == '#' && lineStart) {
            std::size_t end = src.find('\n', i);
            if (end == std::string::npos) end = src.size();
            Token t{Token::Kind::Directive, src.substr(i, end - i), 0, line};
            // This drops the '\r' of a CRLF line ending, which is left in place because only '\n'
            // ends the line.
            if (!t.text.empty() && t.text.back() == '\r') t.text.pop_back();
            out.push_back(t);
            i = end;
            continue;
        }
        // Any token other than a directive clears `lineStart`, so in "x #y" the '#' becomes a
        // Punct token.
        lineStart = false;
        if (c == '"') {
            std::string s;
            ++i;
            bool closed = false;
            while (i < src.size()) {
                char d = src[i];
                // A string cannot span lines: hitting '\n' leaves `closed` false and ends
                // tokenizing with an error.
                if (d == '\n') break;
                if (d == '"') {
                    // A doubled quote stands for one quote character, so "a""b" yields a"b.
                    if (i + 1 < src.size() && src[i + 1] == '"') {
                        s.push_back('"');
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                // A backslash that is the last byte of the source is kept as is, and the string
                // then ends unclosed.
                if (d == '\\' && i + 1 < src.size()) {
                    const char e = src[i + 1];
                    i += 2;
                    switch (e) {
                    case 'n': s.push_back('\n'); break;
                    case 'r': s.push_back('\r'); break;
                    case 't': s.push_back('\t'); break;
                    case 'a': s.push_back('\b'); break;
                    case '\\': s.push_back('\\'); break;
                    case '"': s.push_back('"'); break;
                    case 'x': {
                        int v = 0, n = 0;
                        // Takes at most two hex digits: "\x41z" gives 'A' then 'z', and "\x" with
                        // no digits gives a zero byte.
                        while (n < 2 && i < src.size() && std::isxdigit(static_cast<unsigned char>(src[i]))) {
                            v = v * 16 + (std::isdigit(static_cast<unsigned char>(src[i])) ? src[i] - '0' : (std::tolower(src[i]) - 'a' + 10));
                            ++i;
                            ++n;
                        }
                        s.push_back(static_cast<char>(v));
                        break;
                    }
                    case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': {
                        int v = e - '0', n = 1;
                        // Takes at most three octal digits in total, so "\101" gives 65 ('A');
                        // larger values such as "\777" (511) are truncated by the char cast.
                        while (n < 3 && i < src.size() && src[i] >= '0' && src[i] <= '7') {
                            v = v * 8 + (src[i] - '0');
                            ++i;
                            ++n;
                        }
                        s.push_back(static_cast<char>(v));
                        break;
                    }
                    // An unknown escape keeps both characters, so "\q" stays as backslash and 'q'.
                    default: s.push_back('\\'); s.push_back(e); break;
                    }
                    continue;
                }
                s.push_back(d);
                ++i;
            }
            if (!closed) {
                fail("string not closed");
                return out;
            }
            out.push_back({Token::Kind::String, s, 0, line});
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t end = i;
            long long v = 0;
            // "0x" with no digits after it gives value 0 and the token text "0x".
            if (c == '0' && i + 1 < src.size() && (src[i + 1] == 'x' || src[i + 1] == 'X')) {
                end = i + 2;
                while (end < src.size() && std::isxdigit(static_cast<unsigned char>(src[end]))) {
                    const char d = src[end];
                    v = v * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::tolower(d) - 'a' + 10);
                    ++end;
                }
            } else {
                while (end < src.size() && std::isdigit(static_cast<unsigned char>(src[end]))) {
                    v = v * 10 + (src[end] - '0');
                    ++end;
                }
            }
            // A trailing L or U marks a long or unsigned number; it changes nothing here.
            while (end < src.size() && (src[end] == 'L' || src[end] == 'l' || src[end] == 'U' || src[end] == 'u')) ++end;
            // The token text keeps the number as written, suffix included, while the value keeps
            // only its low 32 bits; for example, 4294967297 gives 1.
            out.push_back({Token::Kind::Number, src.substr(i, end - i), v & 0xFFFFFFFFll, line});
            i = end;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t end = i;
            // Dots are allowed inside names, so a file name such as pic.bmp stays one Name token.
            while (end < src.size() && (std::isalnum(static_cast<unsigned char>(src[end])) || src[end] == '_' || src[end] == '.'))
                ++end;
            out.push_back({Token::Kind::Name, src.substr(i, end - i), 0, line});
            i = end;
            continue;
        }
        // Every other character becomes a token on its own, so multi-character operators arrive as
        // separate Punct tokens.
        out.push_back({Token::Kind::Punct, std::string(1, c), 0, line});
        ++i;
    }
    out.push_back({Token::Kind::End, "", 0, line});
    return out;
}

}  // namespace rc
