#pragma once
// Compiles our subset of resource scripts: DIALOG (classic templates),
// STRINGTABLE, BITMAP and ICON from files, and custom types with numeric ids
// (data from a file or a list of numbers and strings). #define gives names
// to numbers; #include reads further #define lines from a header.

#include <map>
#include <string>
#include <vector>

#include "RcLexer.h"
#include "win/ResFile.h"

namespace rc {

class Compiler {
public:
    // baseDir: where file names in the script are looked up.
    explicit Compiler(std::string baseDir);
    bool compile(const std::string& source);
    const std::vector<win::ResItem>& items() const { return items_; }
    const std::string& error() const { return error_; }

private:
    bool statement();
    bool dialog(const win::ResName& name);
    bool stringTable();
    bool fileResource(const win::ResName& name, const win::ResName& type);
    bool iconResource(const win::ResName& name);
    bool directive(const std::string& line);
    bool expression(long long* value);
    bool styleTerms(long long defaults, long long* out);
    bool term(long long* value, bool* isNot);
    bool expectComma();
    bool isBegin() const;
    bool isEnd() const;
    void skipOptions();
    bool fail(const std::string& why);
    bool readFile(const std::string& name, std::vector<win::BYTE>* out);
    const Token& peek() const { return tokens_[pos_]; }
    const Token& next() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }

    std::string baseDir_;
    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    std::map<std::string, long long> symbols_;
    std::vector<win::ResItem> items_;
    std::map<int, std::vector<std::string>> strings_;  // block number -> 16 strings
    std::string error_;
    int nextIconId_ = 1;
};

}  // namespace rc
