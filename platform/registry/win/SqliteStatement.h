#pragma once
// A prepared SQLite statement that resets itself when a use ends, so that a
// cached statement never keeps a read transaction open by accident.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace win {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // Binding, 1-based like SQLite. Texts are bound as blobs: the registry's
    // names and data are Windows-1252 bytes, not UTF-8.
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bindBlob(int index, std::string_view bytes);

    // True while there is a row; false when done. Failures throw
    // RegistryStoreError, which the registry functions turn into error codes.
    bool step();
    void reset();

    std::int64_t columnInt(int index) const;
    std::string columnBlob(int index) const;
    bool columnIsNull(int index) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when a scope ends, whatever way it ends.
class StatementUse {
public:
    explicit StatementUse(SqliteStatement& s) : s_(s) {}
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    ~StatementUse() { s_.reset(); }
    SqliteStatement* operator->() { return &s_; }

private:
    SqliteStatement& s_;
};

}  // namespace win
