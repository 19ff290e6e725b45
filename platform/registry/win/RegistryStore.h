#pragma once
// The registry's SQLite store: a tree of keys (parent id and name) and the
// values of each key. Names are kept as given and found through their
// Windows-1252 upper-case form, so look-ups ignore case as Windows does.
//
// Several processes may share one store file: it runs in WAL mode with
// synchronous FULL, every change happens inside BEGIN IMMEDIATE, and a busy
// timeout makes a second writer wait instead of failing. Methods throw
// RegistryStoreError on a database failure.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "win/SqliteStatement.h"
#include "win/types.h"

struct sqlite3;

namespace win {

using KeyId = std::int64_t;

struct RegistryValue {
    std::string name;
    DWORD type = 0;
    std::string data;
};

struct RegistryKeyInfo {
    DWORD subKeys = 0;
    DWORD maxSubKeyLen = 0;
    DWORD values = 0;
    DWORD maxValueNameLen = 0;
    DWORD maxValueLen = 0;
    std::string className;
    std::uint64_t lastWrite = 0;  // FILETIME: 100 ns units since 1601
};

class RegistryStore {
public:
    // The two real roots of the tree; the other predefined keys are views of
    // keys below them.
    static constexpr KeyId kLocalMachine = 1;
    static constexpr KeyId kUsers = 2;

    // Opens or creates the store; null with *error filled on failure.
    static std::unique_ptr<RegistryStore> open(const std::filesystem::path& file,
                                               std::string* error);
    ~RegistryStore();
    RegistryStore(const RegistryStore&) = delete;
    RegistryStore& operator=(const RegistryStore&) = delete;

    // Transactions nest: only the outermost begins and commits. A write
    // transaction takes the database's write lock at once (BEGIN IMMEDIATE).
    void begin(bool write);
    void commit();
    void rollback();
    // Ends one level without committing after a call refused its work: an
    // inner level leaves the decision to the outer one, the outermost rolls back.
    void abandon();
    bool inWriteTransaction() const { return depth_ > 0 && write_; }

    bool keyExists(KeyId key);
    std::optional<KeyId> findChild(KeyId parent, std::string_view name);
    KeyId createChild(KeyId parent, std::string_view name, std::string_view className);
    bool hasChildren(KeyId key);
    // Deletes the key, its values and its whole subtree.
    void deleteTree(KeyId key);
    std::optional<std::string> childAt(KeyId key, std::int64_t index);
    std::vector<std::pair<KeyId, std::string>> children(KeyId key);
    std::string keyName(KeyId key);

    std::optional<RegistryValue> value(KeyId key, std::string_view name);
    std::optional<RegistryValue> valueAt(KeyId key, std::int64_t index);
    std::vector<RegistryValue> values(KeyId key);
    void setValue(KeyId key, std::string_view name, DWORD type, std::string_view data);
    bool deleteValue(KeyId key, std::string_view name);

    RegistryKeyInfo info(KeyId key);

    // The raw connection, for the integrity check of tests and tools.
    sqlite3* connection() const { return db_; }

private:
    explicit RegistryStore(sqlite3* db) : db_(db) {}
    void exec(const char* sql);
    void createSchema();
    void touch(KeyId key);
    SqliteStatement& stmt(const char* sql);

    sqlite3* db_;
    int depth_ = 0;
    bool write_ = false;
    // Statements are prepared once per connection; the key is the SQL text's
    // address, which is a string literal of this file and so stays unique.
    std::unordered_map<const char*, std::unique_ptr<SqliteStatement>> cache_;
};

}  // namespace win
