/*
 * Splits Windows command lines in two stages: splitProgram takes off the program name and returns
 * the remainder. splitArguments then breaks that remainder into arguments using quote and
 * backslash rules.
 */
#include "win/CommandLine.h"

namespace win {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

SplitCommand splitProgram(std::string_view line) {
    SplitCommand out;
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    // A quoted name runs to the next quote, with no escapes; without a closing quote it takes the
    // rest of the line. For example, "C:\Program Files\a.exe" -x gives the program C:\Program
    // Files\a.exe and the rest -x.
    if (i < line.size() && line[i] == '"') {
        auto close = line.find('"', i + 1);
        if (close == std::string_view::npos) close = line.size();
        out.program = std::string(line.substr(i + 1, close - i - 1));
        i = close == line.size() ? close : close + 1;
    } else {
        std::size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        out.program = std::string(line.substr(start, i - start));
    }
    while (i < line.size() && isBlank(line[i])) ++i;
    out.rest = std::string(line.substr(i));
    return out;
}

std::vector<std::string> splitArguments(std::string_view line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string arg;
        bool quoted = false;
        // Blanks end an argument only outside quotes, and the quotes themselves are dropped. So ""
        // yields one empty argument, and a"b c"d yields ab cd.
        while (i < line.size() && (quoted || !isBlank(line[i]))) {
            if (line[i] == '\\') {
                std::size_t count = 0;
                while (i < line.size() && line[i] == '\\') {
                    ++count;
                    ++i;
                }
                if (i < line.size() && line[i] == '"') {
                    // 2n backslashes and a quote: n backslashes, the quote
                    // delimits; 2n+1: n backslashes and a literal quote.
                    arg.append(count / 2, '\\');
                    // Three backslashes and a quote give one backslash and a literal quote. With
                    // an even count the quote stays unread, so the next pass toggles quoting.
                    if (count % 2) {
                        arg.push_back('"');
                        ++i;
                    }
                } else {
                    arg.append(count, '\\');
                }
            } else if (line[i] == '"') {
                // Inside quotes, a doubled quote is a literal one.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg.push_back(line[i++]);
            }
        }
        args.push_back(std::move(arg));
    }
    return args;
}

}  // namespace win
