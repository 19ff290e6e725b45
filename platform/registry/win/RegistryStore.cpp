/*
 * Keeps the registry tree in an SQLite database with two tables: one of keys linked by parent id,
 * and one of values per key. Each row holds the name as given plus its folded upper-case form,
 * which look-ups and uniqueness rules use. open sets up the connection and the schema. Callers
 * then bracket their work in begin and commit, rollback or abandon, which nest through a depth
 * count so that only the outermost level talks to SQLite. Every query goes through stmt, which
 * prepares each SQL literal once and caches it until the store is destroyed, and each change
 * updates the written FILETIME of the key it affects through touch.
 */
#include "win/RegistryStore.h"

#include <sqlite3.h>

#include <chrono>

#include "win/Codepage.h"
#include "win/RegistryStoreError.h"

namespace win {

namespace {

// How long a process waits for another one's write to finish before giving up.
constexpr int kBusyTimeoutMs = 30000;
// Version of the table layout below, kept in PRAGMA user_version.
constexpr int kSchemaVersion = 1;
// Seconds between 1601-01-01 (FILETIME epoch) and 1970-01-01.
constexpr std::uint64_t kEpochDifferenceSeconds = 11644473600ull;

// Builds the current time as a FILETIME: microseconds since 1970, plus the gap between the two
// epochs in microseconds, times ten for 100 ns units. At the Unix epoch itself this gives
// 116444736000000000.
std::uint64_t nowFiletime() {
    using namespace std::chrono;
    auto since1970 =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return (static_cast<std::uint64_t>(since1970) + kEpochDifferenceSeconds * 1000000ull) * 10ull;
}

// The folded form stored in the fold columns and used for every name look-up, so "Software" and
// "SOFTWARE" count as one name.
std::string fold(std::string_view name) { return ansiUpper(name); }

}  // namespace

std::unique_ptr<RegistryStore> RegistryStore::open(const std::filesystem::path& file,
                                                   std::string* error) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves the connection without SQLite's own serialising mutex, so it must not be used
    // from two threads at once.
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        // With a handle, SQLite can describe the failure itself; without one, only the code is
        // known. Closing a null handle is harmless.
        if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        return nullptr;
    }
    // Owned from here on, so a failure below destroys the store and closes the connection.
    std::unique_ptr<RegistryStore> store(new RegistryStore(db));
    try {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        store->exec("PRAGMA journal_mode=WAL");
        store->exec("PRAGMA synchronous=FULL");
        store->createSchema();
    } catch (const RegistryStoreError& e) {
        if (error) *error = file.string() + ": " + e.what();
        return nullptr;
    }
    return store;
}

RegistryStore::~RegistryStore() {
    // Cached statements go first, because sqlite3_close leaves a connection open while prepared
    // statements remain.
    cache_.clear();
    sqlite3_close(db_);
}

void RegistryStore::exec(const char* sql) {
    char* message = nullptr;
    // May run several statements. The error text comes from SQLite's message, or from the code
    // when there is none, and the message is freed before throwing.
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        throw RegistryStoreError(rc, text);
    }
}

void RegistryStore::createSchema() {
    // The version check and the set-up run in one write transaction, so two processes opening a
    // new file at once cannot both build it.
    begin(true);
    try {
        int version = 0;
        {
            SqliteStatement q(db_, "PRAGMA user_version");
            // A new database reports version 0.
            if (q.step()) version = static_cast<int>(q.columnInt(0));
        }
        if (version < kSchemaVersion) {
            exec(
                "CREATE TABLE IF NOT EXISTS keys("
                " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                " parent INTEGER NOT NULL,"
                " name BLOB NOT NULL,"
                " fold BLOB NOT NULL,"
                " class BLOB NOT NULL DEFAULT x'',"
                " written INTEGER NOT NULL DEFAULT 0,"
                " UNIQUE(parent, fold));"
                "CREATE TABLE IF NOT EXISTS vals("
                " id INTEGER PRIMARY KEY AUTOINCREMENT,"
                " key INTEGER NOT NULL,"
                " name BLOB NOT NULL,"
                " fold BLOB NOT NULL,"
                " type INTEGER NOT NULL,"
                " data BLOB NOT NULL,"
                " UNIQUE(key, fold));");
            // Fixed ids put HKEY_LOCAL_MACHINE at 1 and HKEY_USERS at 2 with parent 0, matching
            // kLocalMachine and kUsers. OR IGNORE leaves existing rows alone. The names are
            // already upper case, so each serves as its own fold.
            SqliteStatement root(db_,
                                 "INSERT OR IGNORE INTO keys(id, parent, name, fold, written)"
                                 " VALUES(?, 0, ?, ?, ?)");
            const std::pair<KeyId, std::string_view> roots[] = {
                {kLocalMachine, "HKEY_LOCAL_MACHINE"}, {kUsers, "HKEY_USERS"}};
            for (const auto& [id, name] : roots) {
                root.bind(1, id).bindBlob(2, name).bindBlob(3, name);
                root.bind(4, static_cast<std::int64_t>(nowFiletime()));
                root.step();
                root.reset();
            }
            // The keys behind the classes root and the current user exist
            // from the start, as on a real system.
            SqliteStatement child(db_,
                                  "INSERT INTO keys(parent, name, fold, written) VALUES(?, ?, ?, ?)");
            // Inserts one key and returns its new row id, so calls can be nested to build a path.
            auto addChild = [&](KeyId parent, std::string_view name) {
                child.bind(1, parent).bindBlob(2, name).bindBlob(3, fold(name));
                child.bind(4, static_cast<std::int64_t>(nowFiletime()));
                child.step();
                child.reset();
                return sqlite3_last_insert_rowid(db_);
            };
            // Builds SOFTWARE under HKEY_LOCAL_MACHINE, then Classes under SOFTWARE.
            addChild(addChild(kLocalMachine, "SOFTWARE"), "Classes");
            addChild(kUsers, ".DEFAULT");
            // Recording the version makes this block run only once per file.
            exec("PRAGMA user_version=1");
        }
        commit();
    } catch (...) {
        // Any failure undoes the partial layout and passes the error on.
        rollback();
        throw;
    }
}

// Looks a statement up by the address of its SQL text and prepares it on first use. The returned
// reference stays valid while the store lives, because each statement is held by a unique_ptr that
// the cache never drops.
SqliteStatement& RegistryStore::stmt(const char* sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) {
        it = cache_.emplace(sql, std::make_unique<SqliteStatement>(db_, sql)).first;
    }
    return *it->second;
}

void RegistryStore::begin(bool write) {
    // Only the outermost level starts an SQLite transaction and records whether it writes. A
    // nested read inside a write transaction is accepted.
    if (depth_ == 0) {
        // Prepared once: these run around every call, and parsing them each
        // time would cost as much as the work itself.
        StatementUse s(stmt(write ? "BEGIN IMMEDIATE" : "BEGIN"));
        s->step();
        write_ = write;
    } else if (write && !write_) {
        // A write inside a read transaction would have to upgrade its lock,
        // which can fail with a snapshot conflict; the callers never do that.
        throw RegistryStoreError(SQLITE_MISUSE, "write inside a read transaction");
    }
    ++depth_;
}

void RegistryStore::commit() {
    // An unmatched commit is ignored.
    if (depth_ == 0) return;
    // Inner levels only count down; the outermost level commits.
    if (--depth_ == 0) {
        try {
            StatementUse s(stmt("COMMIT"));
            s->step();
        } catch (const RegistryStoreError&) {
            // A commit that failed leaves the transaction open; end it so that
            // the next call starts clean.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

void RegistryStore::rollback() {
    if (depth_ == 0) return;
    // An inner failure abandons the whole outer transaction: the outermost
    // level is the unit that either happens or does not.
    depth_ = 0;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void RegistryStore::abandon() {
    // An inner level only steps back, leaving the outer level free to go on or roll back.
    if (depth_ > 1) {
        --depth_;
        return;
    }
    rollback();
}

bool RegistryStore::keyExists(KeyId key) {
    StatementUse s(stmt("SELECT 1 FROM keys WHERE id = ?"));
    s->bind(1, key);
    return s->step();
}

std::optional<KeyId> RegistryStore::findChild(KeyId parent, std::string_view name) {
    // UNIQUE(parent, fold) allows at most one match, and the match is found regardless of case.
    StatementUse s(stmt("SELECT id FROM keys WHERE parent = ? AND fold = ?"));
    s->bind(1, parent).bindBlob(2, fold(name));
    if (!s->step()) return std::nullopt;
    return s->columnInt(0);
}

KeyId RegistryStore::createChild(KeyId parent, std::string_view name, std::string_view className) {
    // The name keeps its spelling. Its folded form must not already exist under parent, or the
    // UNIQUE rule rejects the insert.
    auto now = static_cast<std::int64_t>(nowFiletime());
    {
        StatementUse s(stmt(
            "INSERT INTO keys(parent, name, fold, class, written) VALUES(?, ?, ?, ?, ?)"));
        s->bind(1, parent).bindBlob(2, name).bindBlob(3, fold(name)).bindBlob(4, className);
        s->bind(5, now);
        s->step();
    }
    // The id SQLite gave the row just inserted; touch, being an update, does not change it.
    KeyId id = sqlite3_last_insert_rowid(db_);
    // A new child counts as a write to its parent.
    touch(parent);
    return id;
}

bool RegistryStore::hasChildren(KeyId key) {
    StatementUse s(stmt("SELECT 1 FROM keys WHERE parent = ? LIMIT 1"));
    s->bind(1, key);
    return s->step();
}

void RegistryStore::deleteTree(KeyId key) {
    // A key that is not there leaves nothing to do.
    KeyId parent = 0;
    {
        StatementUse s(stmt("SELECT parent FROM keys WHERE id = ?"));
        s->bind(1, key);
        if (!s->step()) return;
        parent = s->columnInt(0);
    }
    {
        // The recursive query collects the key and all its descendants: deleting 5, with child 7
        // and grandchild 9, covers 5, 7 and 9. Values go first, because once the key rows are gone
        // the same query could no longer reach the descendants.
        StatementUse s(stmt(
            "WITH RECURSIVE t(id) AS (SELECT ? UNION ALL"
            " SELECT k.id FROM keys k JOIN t ON k.parent = t.id)"
            " DELETE FROM vals WHERE key IN t"));
        s->bind(1, key);
        s->step();
    }
    {
        StatementUse s(stmt(
            "WITH RECURSIVE t(id) AS (SELECT ? UNION ALL"
            " SELECT k.id FROM keys k JOIN t ON k.parent = t.id)"
            " DELETE FROM keys WHERE id IN t"));
        s->bind(1, key);
        s->step();
    }
    // The parent's write time is updated; for a root, parent is 0 and matches no row.
    touch(parent);
}

std::optional<std::string> RegistryStore::childAt(KeyId key, std::int64_t index) {
    // Children are numbered in folded-name order. Each call runs the query again and skips index
    // rows.
    StatementUse s(stmt("SELECT name FROM keys WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?"));
    s->bind(1, key).bind(2, index);
    if (!s->step()) return std::nullopt;
    return s->columnBlob(0);
}

std::vector<std::pair<KeyId, std::string>> RegistryStore::children(KeyId key) {
    std::vector<std::pair<KeyId, std::string>> out;
    StatementUse s(stmt("SELECT id, name FROM keys WHERE parent = ? ORDER BY fold"));
    s->bind(1, key);
    while (s->step()) out.emplace_back(s->columnInt(0), s->columnBlob(1));
    return out;
}

std::string RegistryStore::keyName(KeyId key) {
    StatementUse s(stmt("SELECT name FROM keys WHERE id = ?"));
    s->bind(1, key);
    // An unknown key gives an empty name.
    return s->step() ? s->columnBlob(0) : std::string();
}

std::optional<RegistryValue> RegistryStore::value(KeyId key, std::string_view name) {
    StatementUse s(stmt("SELECT name, type, data FROM vals WHERE key = ? AND fold = ?"));
    s->bind(1, key).bindBlob(2, fold(name));
    if (!s->step()) return std::nullopt;
    // The name comes back in its stored spelling, not as the caller wrote it.
    return RegistryValue{s->columnBlob(0), static_cast<DWORD>(s->columnInt(1)), s->columnBlob(2)};
}

std::optional<RegistryValue> RegistryStore::valueAt(KeyId key, std::int64_t index) {
    // Values are numbered by row id, that is, in the order they were first set; an update through
    // setValue keeps its row.
    StatementUse s(
        stmt("SELECT name, type, data FROM vals WHERE key = ? ORDER BY id LIMIT 1 OFFSET ?"));
    s->bind(1, key).bind(2, index);
    if (!s->step()) return std::nullopt;
    return RegistryValue{s->columnBlob(0), static_cast<DWORD>(s->columnInt(1)), s->columnBlob(2)};
}

std::vector<RegistryValue> RegistryStore::values(KeyId key) {
    std::vector<RegistryValue> out;
    StatementUse s(stmt("SELECT name, type, data FROM vals WHERE key = ? ORDER BY id"));
    s->bind(1, key);
    while (s->step()) {
        out.push_back({s->columnBlob(0), static_cast<DWORD>(s->columnInt(1)), s->columnBlob(2)});
    }
    return out;
}

void RegistryStore::setValue(KeyId key, std::string_view name, DWORD type, std::string_view data) {
    {
        // An existing value keeps its place in the enumeration order and the
        // spelling of its name; only its type and data change.
        StatementUse s(stmt(
            "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
            " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data"));
        s->bind(1, key).bindBlob(2, name).bindBlob(3, fold(name)).bind(4, type).bindBlob(5, data);
        s->step();
    }
    touch(key);
}

bool RegistryStore::deleteValue(KeyId key, std::string_view name) {
    {
        StatementUse s(stmt("DELETE FROM vals WHERE key = ? AND fold = ?"));
        s->bind(1, key).bindBlob(2, fold(name));
        s->step();
    }
    // sqlite3_changes reports the rows changed by the last statement, so 0 means there was no such
    // value. The key's write time changes only when a value was removed.
    if (sqlite3_changes(db_) == 0) return false;
    touch(key);
    return true;
}

RegistryKeyInfo RegistryStore::info(KeyId key) {
    // An unknown key yields zero counts and an empty class.
    RegistryKeyInfo out;
    {
        StatementUse s(stmt("SELECT class, written FROM keys WHERE id = ?"));
        s->bind(1, key);
        if (s->step()) {
            out.className = s->columnBlob(0);
            out.lastWrite = static_cast<std::uint64_t>(s->columnInt(1));
        }
    }
    {
        // length() of a BLOB counts bytes, and coalesce turns the max over no rows into 0.
        StatementUse s(stmt("SELECT count(*), coalesce(max(length(name)), 0) FROM keys WHERE parent = ?"));
        s->bind(1, key);
        if (s->step()) {
            out.subKeys = static_cast<DWORD>(s->columnInt(0));
            out.maxSubKeyLen = static_cast<DWORD>(s->columnInt(1));
        }
    }
    {
        StatementUse s(stmt(
            "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0)"
            " FROM vals WHERE key = ?"));
        s->bind(1, key);
        if (s->step()) {
            out.values = static_cast<DWORD>(s->columnInt(0));
            out.maxValueNameLen = static_cast<DWORD>(s->columnInt(1));
            out.maxValueLen = static_cast<DWORD>(s->columnInt(2));
        }
    }
    return out;
}

void RegistryStore::touch(KeyId key) {
    StatementUse s(stmt("UPDATE keys SET written = ? WHERE id = ?"));
    // Sets the write time to now; an id with no row is left unchanged.
    s->bind(1, static_cast<std::int64_t>(nowFiletime())).bind(2, key);
    s->step();
}

}  // namespace win
