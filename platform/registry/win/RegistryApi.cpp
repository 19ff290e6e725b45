// The Reg* functions over the bound store. Every function takes the registry
// lock for its whole duration, checks its arguments and the handle's access
// rights, and runs its store work in one transaction.

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "win/Codepage.h"
#include "win/RegistryBinding.h"
#include "win/RegistryInternal.h"
#include "win/RegistryStoreError.h"

namespace win {

namespace {

// Generic access rights, mapped onto the key rights as Windows maps them.
constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericExecute = 0x20000000u;
constexpr REGSAM kGenericAll = 0x10000000u;
// Longest key name component Windows accepts.
constexpr std::size_t kMaxKeyNameLength = 255;

// Keeps the specific and standard rights in the low 24 bits and expands the generic bits into key
// rights. For example 0x40020019 (generic write plus KEY_READ) becomes 0x00020019 | KEY_WRITE =
// 0x0002001F. MAXIMUM_ALLOWED lies above the mask, so it counts only through KEY_ALL_ACCESS.
REGSAM normaliseAccess(REGSAM sam) {
    REGSAM out = sam & 0x00FFFFFFu;
    if (sam & (kGenericRead | kGenericExecute)) out |= KEY_READ;
    if (sam & kGenericWrite) out |= KEY_WRITE;
    if (sam & (kGenericAll | MAXIMUM_ALLOWED)) out |= KEY_ALL_ACCESS;
    return out;
}

// The four root keys, which RegCloseKey accepts without touching the handle table.
bool isPredefined(HKEY key) {
    return key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE ||
           key == HKEY_USERS;
}

// A transaction for one call, rolled back unless committed.
class Txn {
public:
    // Records how many exceptions were already in flight, so the destructor can tell unwinding out
    // of this call from a Txn built during some outer unwinding.
    Txn(RegistryStore& s, bool write) : s_(s), exceptions_(std::uncaught_exceptions()) {
        s_.begin(write);
    }
    // Every early return with an error code in the functions below reaches the abandon branch;
    // only a thrown store error or bad_alloc reaches the rollback.
    ~Txn() {
        if (done_) return;
        // A store failure abandons everything; a refusal only this call.
        if (std::uncaught_exceptions() > exceptions_) {
            s_.rollback();
        } else {
            s_.abandon();
        }
    }
    Txn(const Txn&) = delete;
    Txn& operator=(const Txn&) = delete;
    // done_ is set before the store commit, so if the commit throws, the destructor does not try
    // to end the transaction a second time.
    void commit() {
        done_ = true;
        s_.commit();
    }

private:
    RegistryStore& s_;
    int exceptions_;
    bool done_ = false;
};

LONG storeErrorCode(int sqliteCode) {
    // SQLite extended result codes keep the primary code in their low eight bits, so masking folds
    // an extended busy code back to SQLITE_BUSY. Lock contention is reported as a timeout, and
    // anything unlisted as a registry I/O failure.
    switch (sqliteCode & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return ERROR_TIMEOUT;
    case SQLITE_FULL: return ERROR_DISK_FULL;
    case SQLITE_NOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return ERROR_BADDB;
    default: return ERROR_REGISTRY_IO_FAILED;
    }
}

// Runs body(store, binding) under the registry lock; a store failure becomes
// an error code here, so no exception leaves the module.
template <class F>
LONG guarded(F&& body) {
    auto& b = RegistryBinding::instance();
    // The lock is taken before store(), so a lazy bind and the body run under one hold. With
    // nothing bound, the call fails before the body runs.
    std::lock_guard lock(b.mutex());
    RegistryStore* s = b.store();
    if (s == nullptr) return ERROR_REGISTRY_IO_FAILED;
    try {
        return body(*s, b);
    } catch (const RegistryStoreError& e) {
        return storeErrorCode(e.sqliteCode());
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

// The views: the path below a real root that a predefined key stands for.
struct RootView {
    // The real root the view starts from.
    KeyId base;
    // Components below base; they view string literals, so they stay valid.
    std::vector<std::string_view> path;
};

std::optional<RootView> viewOf(HKEY key) {
    switch (key) {
    case HKEY_LOCAL_MACHINE: return RootView{RegistryStore::kLocalMachine, {}};
    case HKEY_USERS: return RootView{RegistryStore::kUsers, {}};
    // The classes root is the local machine's class registrations.
    case HKEY_CLASSES_ROOT: return RootView{RegistryStore::kLocalMachine, {"SOFTWARE", "Classes"}};
    // Without user profiles every user is the default user.
    case HKEY_CURRENT_USER: return RootView{RegistryStore::kUsers, {".DEFAULT"}};
    default: return std::nullopt;
    }
}

struct Resolved {
    KeyId id = 0;
    REGSAM access = 0;
};

// Finds what a handle refers to. Inside a write transaction the key behind a
// view is created when missing, so that a predefined key always works.
LONG resolve(RegistryStore& s, RegistryBinding& b, HKEY key, Resolved* out) {
    // A predefined key walks its view path, e.g. SOFTWARE then Classes below the local machine
    // root for HKEY_CLASSES_ROOT, and always carries full access.
    if (auto view = viewOf(key)) {
        KeyId id = view->base;
        for (auto part : view->path) {
            auto child = s.findChild(id, part);
            if (!child) {
                // In a read transaction a missing view key is reported, not made, so reading
                // through an absent view fails with ERROR_FILE_NOT_FOUND.
                if (!s.inWriteTransaction()) return ERROR_FILE_NOT_FOUND;
                child = s.createChild(id, part, {});
            }
            id = *child;
        }
        *out = {id, KEY_ALL_ACCESS};
        return ERROR_SUCCESS;
    }
    if (key == 0) return ERROR_INVALID_HANDLE;
    auto open = b.handles().get(key);
    if (!open) return ERROR_INVALID_HANDLE;
    // A handle can outlive its key; the store check turns such a handle into ERROR_KEY_DELETED
    // instead of a lookup on a vanished id.
    if (!s.keyExists(open->id)) return ERROR_KEY_DELETED;
    *out = {open->id, open->access};
    return ERROR_SUCCESS;
}

// resolve(), then the access right the call needs: a key opened only to query
// cannot be written, and so on.
LONG resolveFor(RegistryStore& s, RegistryBinding& b, HKEY key, REGSAM needed, Resolved* out) {
    if (LONG rc = resolve(s, b, key, out); rc != ERROR_SUCCESS) return rc;
    // Any one of the needed bits suffices; each caller here passes a single right.
    return (out->access & needed) == 0 ? ERROR_ACCESS_DENIED : ERROR_SUCCESS;
}

// Splits a key path at backslashes. Empty components (doubled or trailing
// backslashes) are passed over; a leading backslash is refused by NT.
LONG splitPath(RegistryBinding& b, LPCSTR subKey, std::vector<std::string_view>* parts) {
    // Trace for A, two backslashes, B and a trailing backslash: the parts are A and B, and the
    // empty pieces are dropped. A null path gives no parts, which callers treat as the key itself.
    // The parts view into subKey, so they are valid only while the caller's string is.
    parts->clear();
    if (subKey == nullptr) return ERROR_SUCCESS;
    std::string_view p(subKey);
    // Under the Windows 95 flavour, a leading backslash only makes an empty first piece, which is
    // skipped.
    if (!p.empty() && p.front() == '\\' && b.flavor() == RegistryFlavor::WindowsNT) {
        return ERROR_BAD_PATHNAME;
    }
    std::size_t start = 0;
    // After a trailing backslash, start equals the size; that pass finds npos and yields an empty
    // piece, and start then passes the size, which ends the loop.
    while (start <= p.size()) {
        std::size_t end = p.find('\\', start);
        if (end == std::string_view::npos) end = p.size();
        auto part = p.substr(start, end - start);
        // Length is checked per component, so one 256-character name anywhere in the path fails
        // the whole call.
        if (part.size() > kMaxKeyNameLength) return ERROR_INVALID_PARAMETER;
        if (!part.empty()) parts->push_back(part);
        start = end + 1;
    }
    return ERROR_SUCCESS;
}

HKEY addHandle(RegistryBinding& b, KeyId id, REGSAM access) {
    // The handle carries the rights asked for at open time; later calls check them through
    // resolveFor.
    return b.handles().add(std::make_shared<OpenRegistryKey>(OpenRegistryKey{id, access}));
}

// A null name means the key's unnamed default value, stored under the empty name.
std::string_view valueName(LPCSTR name) { return name ? std::string_view(name) : std::string_view(); }

// Copies data out the way every query does: no buffer asks for the size;
// a short buffer gets ERROR_MORE_DATA and the size needed.
LONG copyData(std::string_view data, LPBYTE lpData, LPDWORD lpcbData) {
    // Example: 6 bytes of data with *lpcbData at 4 give ERROR_MORE_DATA, *lpcbData set to 6 and
    // nothing copied. Callers have already refused a data buffer that has no size pointer.
    auto size = static_cast<DWORD>(data.size());
    if (lpData == nullptr) {
        if (lpcbData) *lpcbData = size;
        return ERROR_SUCCESS;
    }
    if (*lpcbData < size) {
        *lpcbData = size;
        return ERROR_MORE_DATA;
    }
    if (size) std::memcpy(lpData, data.data(), size);
    *lpcbData = size;
    return ERROR_SUCCESS;
}

// Copies a name with its terminating zero into a buffer of *lpcch characters;
// on success *lpcch becomes the length without the zero.
LONG copyName(std::string_view name, LPSTR buffer, LPDWORD lpcch) {
    // Example: the name Run with *lpcch at 3 fails, because 4 characters are needed, and *lpcch is
    // left unchanged. With 4 it copies Run and its zero and sets *lpcch to 3.
    if (name.size() + 1 > *lpcch) return ERROR_MORE_DATA;
    std::memcpy(buffer, name.data(), name.size());
    buffer[name.size()] = '\0';
    *lpcch = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

void writeFiletime(std::uint64_t t, FILETIME* out) {
    if (!out) return;
    // Splits the store's 64-bit time into the FILETIME low and high halves.
    out->dwLowDateTime = static_cast<DWORD>(t & 0xFFFFFFFFu);
    out->dwHighDateTime = static_cast<DWORD>(t >> 32);
}

LONG openOrCreate(HKEY hKey, LPCSTR lpSubKey, LPCSTR lpClass, REGSAM sam, PHKEY phkResult,
                  LPDWORD lpdwDisposition) {
    // The handle is zeroed first, so every failure leaves the caller with no handle.
    if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
    *phkResult = 0;
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        std::vector<std::string_view> parts;
        // The path is checked before the transaction starts, so a malformed path costs no store
        // work.
        if (LONG rc = splitPath(b, lpSubKey, &parts); rc != ERROR_SUCCESS) return rc;
        Txn txn(s, true);
        Resolved base;
        // Resolved in a write transaction, so a missing view key such as HKEY_USERS\.DEFAULT is
        // created here.
        if (LONG rc = resolve(s, b, hKey, &base); rc != ERROR_SUCCESS) return rc;
        KeyId id = base.id;
        bool created = false;
        for (auto part : parts) {
            if (auto child = s.findChild(id, part)) {
                id = *child;
                continue;
            }
            // Creating below a key needs the right to add subkeys to it.
            if (!created && (base.access & KEY_CREATE_SUB_KEY) == 0) return ERROR_ACCESS_DENIED;
            // The class goes to every key created in this call, e.g. to both B and C when A\B\C is
            // made below an existing A.
            id = s.createChild(id, part, lpClass ? std::string_view(lpClass) : std::string_view());
            created = true;
        }
        // Committed before the handle is added, so an uncommitted key never gets a handle.
        txn.commit();
        *phkResult = addHandle(b, id, normaliseAccess(sam));
        // REG_CREATED_NEW_KEY if any component was created, so A\B with only B new still reports a
        // new key.
        if (lpdwDisposition) *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

}  // namespace

// Tries each long and short root name with ansiEqualNoCase in table order; an unknown name gives
// nullopt.
std::optional<HKEY> RegistryRootFromName(std::string_view name) {
    static const std::pair<std::string_view, HKEY> names[] = {
        {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT}, {"HKCR", HKEY_CLASSES_ROOT},
        {"HKEY_CURRENT_USER", HKEY_CURRENT_USER}, {"HKCU", HKEY_CURRENT_USER},
        {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE}, {"HKLM", HKEY_LOCAL_MACHINE},
        {"HKEY_USERS", HKEY_USERS}, {"HKU", HKEY_USERS},
    };
    for (const auto& [n, key] : names) {
        if (ansiEqualNoCase(n, name)) return key;
    }
    return std::nullopt;
}

std::string_view RegistryRootName(HKEY root) {
    // Only the long names; any other handle yields an empty view.
    switch (root) {
    case HKEY_CLASSES_ROOT: return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER: return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE: return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS: return "HKEY_USERS";
    default: return {};
    }
}

LONG RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
    if (phkResult == nullptr) return ERROR_INVALID_PARAMETER;
    *phkResult = 0;
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        std::vector<std::string_view> parts;
        if (LONG rc = splitPath(b, lpSubKey, &parts); rc != ERROR_SUCCESS) return rc;
        // A read transaction, so absent view keys are not created and nothing is changed.
        Txn txn(s, false);
        Resolved base;
        if (LONG rc = resolve(s, b, hKey, &base); rc != ERROR_SUCCESS) return rc;
        // The walk needs no right on the base handle, and the new handle gets the normalised
        // rights asked for, not those of the base.
        KeyId id = base.id;
        for (auto part : parts) {
            auto child = s.findChild(id, part);
            if (!child) return ERROR_FILE_NOT_FOUND;
            id = *child;
        }
        txn.commit();
        *phkResult = addHandle(b, id, normaliseAccess(samDesired));
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    // Asks for every key right, as this call has no access parameter.
    return RegOpenKeyExA(hKey, lpSubKey, 0, KEY_ALL_ACCESS, phkResult);
}

LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) {
    return openOrCreate(hKey, lpSubKey, nullptr, KEY_ALL_ACCESS, phkResult, nullptr);
}

LONG RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR lpClass, DWORD, REGSAM samDesired,
                     const void*, PHKEY phkResult, LPDWORD lpdwDisposition) {
    return openOrCreate(hKey, lpSubKey, lpClass, samDesired, phkResult, lpdwDisposition);
}

LONG RegCloseKey(HKEY hKey) {
    // Root keys need neither store nor lock, so closing one returns success even when nothing is
    // bound.
    if (isPredefined(hKey)) return ERROR_SUCCESS;
    auto& b = RegistryBinding::instance();
    std::lock_guard lock(b.mutex());
    // A handle not in the table, including one already closed, gives ERROR_INVALID_HANDLE.
    return b.handles().remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegFlushKey(HKEY hKey) {
    // Every change is already on disc when its call returns.
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        // Only the handle is validated. No transaction is begun, so a missing view key is reported
        // rather than created.
        Resolved k;
        return resolve(s, b, hKey, &k);
    });
}

LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                      LPBYTE lpData, LPDWORD lpcbData) {
    // A data buffer needs a size pointer; a size pointer without a buffer is the size query that
    // copyData answers.
    if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        Txn txn(s, false);
        Resolved k;
        if (LONG rc = resolveFor(s, b, hKey, KEY_QUERY_VALUE, &k); rc != ERROR_SUCCESS) return rc;
        auto v = s.value(k.id, valueName(lpValueName));
        // The transaction ends before the caller's buffers are filled, so a short buffer involves
        // no further store work.
        txn.commit();
        if (!v) return ERROR_FILE_NOT_FOUND;
        // The type is reported even when the buffer then proves too short.
        if (lpType) *lpType = v->type;
        return copyData(v->data, lpData, lpcbData);
    });
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData,
                    DWORD cbData) {
    // Null data is allowed only with a zero size, which stores an empty value, or a lone zero for
    // strings.
    if (lpData == nullptr && cbData != 0) return ERROR_INVALID_PARAMETER;
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        std::string data;
        if (cbData) data.assign(reinterpret_cast<const char*>(lpData), cbData);
        if (dwType == REG_SZ || dwType == REG_EXPAND_SZ) {
            // The Windows 95 platform takes a string up to its zero whatever
            // size is passed; both flavours make sure a stored string ends in
            // its zero, so that a reader never runs off the end of it.
            if (b.flavor() == RegistryFlavor::Windows95) {
                // Example under Windows 95: the bytes a, b, zero, c, d with size 5 keep only a, b
                // and the zero. Under NT all five bytes are kept.
                auto zero = data.find('\0');
                if (zero != std::string::npos) data.resize(zero + 1);
            }
            // The string abc with size 3 gains a zero and is stored as 4 bytes; empty string data
            // becomes one zero byte.
            if (data.empty() || data.back() != '\0') data.push_back('\0');
        }
        Txn txn(s, true);
        Resolved k;
        if (LONG rc = resolveFor(s, b, hKey, KEY_SET_VALUE, &k); rc != ERROR_SUCCESS) return rc;
        s.setValue(k.id, valueName(lpValueName), dwType, data);
        txn.commit();
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        Txn txn(s, true);
        Resolved k;
        if (LONG rc = resolveFor(s, b, hKey, KEY_SET_VALUE, &k); rc != ERROR_SUCCESS) return rc;
        // A missing value returns with the transaction uncommitted, and the Txn destructor
        // abandons it.
        if (!s.deleteValue(k.id, valueName(lpValueName))) return ERROR_FILE_NOT_FOUND;
        txn.commit();
        return ERROR_SUCCESS;
    });
}

namespace {
// Shared by RegDeleteKeyA and RegistryDeleteTree. They differ only under the NT flavour, where a
// key with subkeys is refused unless the whole tree is asked for; under Windows 95, RegDeleteKeyA
// also removes the subtree.
LONG deleteKey(HKEY hKey, LPCSTR lpSubKey, bool wholeTree) {
    // An empty path would name the key itself, or a whole root: refused, so
    // that a script with a missing argument cannot wipe a hive.
    if (lpSubKey == nullptr || *lpSubKey == '\0') return ERROR_INVALID_PARAMETER;
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        std::vector<std::string_view> parts;
        if (LONG rc = splitPath(b, lpSubKey, &parts); rc != ERROR_SUCCESS) return rc;
        // Catches a path made only of backslashes, which the Windows 95 flavour splits into no
        // parts.
        if (parts.empty()) return ERROR_INVALID_PARAMETER;
        Txn txn(s, true);
        Resolved k;
        // Any view key created while resolving is discarded if the walk then fails, because the
        // uncommitted transaction is abandoned.
        if (LONG rc = resolve(s, b, hKey, &k); rc != ERROR_SUCCESS) return rc;
        KeyId id = k.id;
        for (auto part : parts) {
            auto child = s.findChild(id, part);
            if (!child) return ERROR_FILE_NOT_FOUND;
            id = *child;
        }
        if (!wholeTree && b.flavor() == RegistryFlavor::WindowsNT && s.hasChildren(id)) {
            return ERROR_ACCESS_DENIED;
        }
        s.deleteTree(id);
        txn.commit();
        return ERROR_SUCCESS;
    });
}
}  // namespace

LONG RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) { return deleteKey(hKey, lpSubKey, false); }

LONG RegistryDeleteTree(HKEY hKey, LPCSTR lpSubKey) { return deleteKey(hKey, lpSubKey, true); }

LONG RegQueryInfoKeyA(HKEY hKey, LPSTR lpClass, LPDWORD lpcClass, LPDWORD lpReserved,
                      LPDWORD lpcSubKeys, LPDWORD lpcMaxSubKeyLen, LPDWORD lpcMaxClassLen,
                      LPDWORD lpcValues, LPDWORD lpcMaxValueNameLen, LPDWORD lpcMaxValueLen,
                      LPDWORD lpcbSecurityDescriptor, FILETIME* lpftLastWriteTime) {
    // Asking for the class text requires its size pointer; the size pointer alone is allowed.
    if (lpReserved != nullptr || (lpClass != nullptr && lpcClass == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        Txn txn(s, false);
        Resolved k;
        if (LONG rc = resolveFor(s, b, hKey, KEY_QUERY_VALUE, &k); rc != ERROR_SUCCESS) return rc;
        RegistryKeyInfo info = s.info(k.id);
        txn.commit();
        if (lpClass) {
            // copyName leaves *lpcClass unchanged on a short buffer, so the length needed, without
            // its zero, is written here.
            if (LONG rc = copyName(info.className, lpClass, lpcClass); rc != ERROR_SUCCESS) {
                *lpcClass = static_cast<DWORD>(info.className.size());
                return rc;
            }
        } else if (lpcClass) {
            *lpcClass = static_cast<DWORD>(info.className.size());
        }
        if (lpcSubKeys) *lpcSubKeys = info.subKeys;
        if (lpcMaxSubKeyLen) *lpcMaxSubKeyLen = info.maxSubKeyLen;
        // Reported as this key's own class length.
        if (lpcMaxClassLen) *lpcMaxClassLen = static_cast<DWORD>(info.className.size());
        if (lpcValues) *lpcValues = info.values;
        if (lpcMaxValueNameLen) *lpcMaxValueNameLen = info.maxValueNameLen;
        if (lpcMaxValueLen) *lpcMaxValueLen = info.maxValueLen;
        // The security descriptor size is always reported as 0.
        if (lpcbSecurityDescriptor) *lpcbSecurityDescriptor = 0;
        writeFiletime(info.lastWrite, lpftLastWriteTime);
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValueA(HKEY hKey, DWORD dwIndex, LPSTR lpValueName, LPDWORD lpcValueName,
                   LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData) {
    // Unlike the value query, both the name buffer and its size are required.
    if (lpValueName == nullptr || lpcValueName == nullptr || lpReserved != nullptr ||
        (lpData != nullptr && lpcbData == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        Txn txn(s, false);
        Resolved k;
        if (LONG rc = resolveFor(s, b, hKey, KEY_QUERY_VALUE, &k); rc != ERROR_SUCCESS) return rc;
        // Index order is the store's. When valueAt finds nothing at the index, ERROR_NO_MORE_ITEMS
        // ends the usual loop that counts up from 0.
        auto v = s.valueAt(k.id, dwIndex);
        txn.commit();
        if (!v) return ERROR_NO_MORE_ITEMS;
        // A short name buffer fails before the type and data are written.
        if (LONG rc = copyName(v->name, lpValueName, lpcValueName); rc != ERROR_SUCCESS) return rc;
        if (lpType) *lpType = v->type;
        return copyData(v->data, lpData, lpcbData);
    });
}

LONG RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcName, LPDWORD lpReserved,
                   LPSTR lpClass, LPDWORD lpcClass, FILETIME* lpftLastWriteTime) {
    if (lpName == nullptr || lpcName == nullptr || lpReserved != nullptr ||
        (lpClass != nullptr && lpcClass == nullptr)) {
        return ERROR_INVALID_PARAMETER;
    }
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        Txn txn(s, false);
        Resolved k;
        if (LONG rc = resolveFor(s, b, hKey, KEY_ENUMERATE_SUB_KEYS, &k); rc != ERROR_SUCCESS) return rc;
        // childAt yields only the name. The child's id is looked up again by that name, and only
        // when its class or time is wanted.
        auto name = s.childAt(k.id, dwIndex);
        if (!name) return ERROR_NO_MORE_ITEMS;
        // Stays default (empty class, zero time) when neither is asked for or the lookup finds
        // nothing.
        RegistryKeyInfo info;
        if (lpClass || lpftLastWriteTime) {
            if (auto child = s.findChild(k.id, *name)) info = s.info(*child);
        }
        txn.commit();
        if (LONG rc = copyName(*name, lpName, lpcName); rc != ERROR_SUCCESS) return rc;
        if (lpClass) {
            if (LONG rc = copyName(info.className, lpClass, lpcClass); rc != ERROR_SUCCESS) return rc;
        }
        writeFiletime(info.lastWrite, lpftLastWriteTime);
        return ERROR_SUCCESS;
    });
}

LONG RegEnumKeyA(HKEY hKey, DWORD dwIndex, LPSTR lpName, DWORD cchName) {
    // The size is copied because the extended call needs a pointer it can write to; the length it
    // writes back is discarded.
    DWORD size = cchName;
    return RegEnumKeyExA(hKey, dwIndex, lpName, &size, nullptr, nullptr, nullptr, nullptr);
}

// Gives the store id behind a handle, as the export uses it; no transaction is begun.
LONG RegistryKeyIdOf(HKEY key, KeyId* id) {
    return guarded([&](RegistryStore& s, RegistryBinding& b) -> LONG {
        Resolved k;
        LONG rc = resolve(s, b, key, &k);
        if (rc == ERROR_SUCCESS) *id = k.id;
        return rc;
    });
}

// lock_ holds the registry lock for the batch's lifetime, so Reg* calls from other threads wait
// until the batch ends; the mutex is recursive, so this thread can still make them. If begin
// throws, store_ is null and commit reports ERROR_REGISTRY_IO_FAILED.
RegistryWriteBatch::RegistryWriteBatch() : lock_(RegistryBinding::instance().mutex()) {
    RegistryStore* s = RegistryBinding::instance().store();
    if (s == nullptr) return;
    try {
        s->begin(true);
        store_ = s;
    } catch (const RegistryStoreError&) {
        store_ = nullptr;
    }
}

RegistryWriteBatch::~RegistryWriteBatch() {
    // A batch dropped without commit rolls back everything done in it.
    if (store_) store_->rollback();
}

LONG RegistryWriteBatch::commit() {
    if (!store_) return ERROR_REGISTRY_IO_FAILED;
    RegistryStore* s = store_;
    // Cleared before committing, so the destructor does not end the transaction again whether the
    // commit succeeds or throws; a second commit reports ERROR_REGISTRY_IO_FAILED.
    store_ = nullptr;
    try {
        s->commit();
        return ERROR_SUCCESS;
    } catch (const RegistryStoreError& e) {
        // A failed commit is rolled back here, and its SQLite code is mapped as in guarded.
        s->rollback();
        return storeErrorCode(e.sqliteCode());
    }
}

}  // namespace win
