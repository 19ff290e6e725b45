#pragma once
// Splits a resource script into tokens: numbers, names, quoted strings and
// punctuation, dropping comments. Preprocessor lines come through whole.

#include <string>
#include <vector>

namespace rc {

struct Token {
    enum class Kind { Name, Number, String, Punct, Directive, End };
    Kind kind = Kind::End;
    std::string text;     // names, punctuation, directive lines; strings unquoted (Windows-1252)
    long long value = 0;  // numbers
    int line = 0;
};

// source: the script's bytes (Windows-1252 or UTF-8); error says where a
// string or comment was left open.
std::vector<Token> tokenize(const std::string& source, std::string* error);

}  // namespace rc
