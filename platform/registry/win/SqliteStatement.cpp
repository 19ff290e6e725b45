/*
 * Wraps one prepared SQLite statement. The constructor prepares it with the persistent flag so it
 * can be reused; the bind calls attach values, step walks the rows, and the column readers copy
 * values out of the current row. Every SQLite failure becomes a RegistryStoreError that carries
 * the SQLite code and the connection's message. reset both rewinds the statement and clears its
 * bindings, so the next use starts clean.
 */
#include "win/SqliteStatement.h"

#include <sqlite3.h>

#include "win/RegistryStoreError.h"

namespace win {

namespace {
[[noreturn]] void fail(sqlite3* db, int rc) {
    throw RegistryStoreError(rc, sqlite3_errmsg(db));
}
}  // namespace

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    if (rc != SQLITE_OK) fail(db_, rc);
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value) {
    int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::string_view bytes) {
    // An empty blob must still be a blob, not NULL, so it gets a non-null pointer.
    static const char empty = 0;
    const char* p = bytes.empty() ? &empty : bytes.data();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes, so the caller's view does not
    // have to outlive the bind.
    int rc = sqlite3_bind_blob64(stmt_, index, p, bytes.size(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) fail(db_, rc);
    return *this;
}

bool SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement is rewound before the throw, so a failed step does not leave it half-run.
    sqlite3_reset(stmt_);
    fail(db_, rc);
}

void SqliteStatement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t SqliteStatement::columnInt(int index) const {
    return sqlite3_column_int64(stmt_, index);
}

std::string SqliteStatement::columnBlob(int index) const {
    const void* p = sqlite3_column_blob(stmt_, index);
    int n = sqlite3_column_bytes(stmt_, index);
    // A NULL column and a zero-length blob both read as an empty string; columnIsNull tells them
    // apart.
    if (p == nullptr || n <= 0) return {};
    return std::string(static_cast<const char*>(p), static_cast<std::size_t>(n));
}

bool SqliteStatement::columnIsNull(int index) const {
    return sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

}  // namespace win
