// The Reg* functions as programs see them: results, sizes, what is written
// to the caller's variables, access rights and the two platforms' ways of
// deleting a key. Outputs are pre-filled with 0xdeadbeef so that a variable
// the call should not have written shows it.

#include <cstring>
#include <string>
#include <vector>

#include "RegistryFixture.h"
#include "win/RegistryApi.h"

using namespace win;

namespace {

// Written into DWORD and HKEY outputs before a call; a result still equal to it shows the call did
// not write that output.
constexpr DWORD kUnwritten = 0xdeadbeef;
// Fills query buffers so a byte written past the value, or into a buffer that should stay
// untouched, shows.
constexpr BYTE kFill = 0xde;

// EXPECT rather than ASSERT, so a failed create is reported and the test continues with the handle
// left at 0.
HKEY create(HKEY root, const char* path) {
    HKEY k = 0;
    EXPECT_EQ(RegCreateKeyA(root, path, &k), ERROR_SUCCESS) << path;
    return k;
}

// Copies into a std::string because a string_view need not end in a zero; the size counts that
// zero, so "Value" is stored as 6 bytes.
void setSz(HKEY key, const char* name, std::string_view text) {
    std::string data(text);
    EXPECT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                             static_cast<DWORD>(data.size() + 1)),
              ERROR_SUCCESS);
}

// Stores the four bytes in host order; the query table expects 0x12345678 back as the bytes 78 56
// 34 12.
void setDword(HKEY key, const char* name, DWORD v) {
    EXPECT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4),
              ERROR_SUCCESS);
}

bool keyExists(HKEY root, const char* path) {
    unique_hkey k;
    return RegOpenKeyExA(root, path, 0, KEY_READ, k.put()) == ERROR_SUCCESS;
}

class RegistrySemantics : public regtest::RegistryTest {
protected:
    // A small tree that the query table reads.
    void fill() {
        unique_hkey t(create(HKEY_LOCAL_MACHINE, "Software\\Test"));
        setSz(t.get(), "Name", "Value");
        setDword(t.get(), "Num", 0x12345678);
        const BYTE bin[] = {1, 2, 3};
        RegSetValueExA(t.get(), "Bin", 0, REG_BINARY, bin, 3);
        setSz(t.get(), "\xE9t\xE9", "accents");  // "été" in Windows-1252
        setSz(t.get(), "Empty", "");
        unique_hkey sub(create(t.get(), "Sub"));
        setSz(sub.get(), nullptr, "def");
        unique_hkey cls(create(HKEY_LOCAL_MACHINE, "SOFTWARE\\Classes\\.abc"));
        setSz(cls.get(), "", "abcfile");
        unique_hkey user(create(HKEY_CURRENT_USER, "Software\\U"));
        setSz(user.get(), "Who", "me");
    }
};

// No buffer at all: the call asks only for the size.
constexpr DWORD kNoBuffer = 0xFFFFFFFF;

// One query: open path under root, expecting openRc; when that succeeds, query value with a buffer
// of bufferSize and expect rc, type, size and the leading bytes data. When openRc is a failure the
// remaining fields are unused.
struct QueryCase {
    const char* name;
    HKEY root;
    const char* path;
    const char* value;
    DWORD bufferSize;
    LONG openRc;
    LONG rc;
    DWORD type;       // kUnwritten: the call must not write it
    DWORD size;       // kUnwritten: the call must not write it
    std::string data;  // expected bytes at the start of the buffer (when rc is success)
};

// "buffer one byte short" offers 5 bytes for "Value" and its zero, which need 6: the call answers
// ERROR_MORE_DATA, reports 6 and must leave the buffer alone. Name lookups ignore case, including
// the accented name in its upper-case form.
const QueryCase kQueryCases[] = {
    {"exact names", HKEY_LOCAL_MACHINE, "Software\\Test", "Name", 64, ERROR_SUCCESS, ERROR_SUCCESS,
     REG_SZ, 6, std::string("Value\0", 6)},
    {"names in another case", HKEY_LOCAL_MACHINE, "SOFTWARE\\test", "nAmE", 64, ERROR_SUCCESS,
     ERROR_SUCCESS, REG_SZ, 6, std::string("Value\0", 6)},
    {"accented names fold with the code page", HKEY_LOCAL_MACHINE, "software\\TEST", "\xC9T\xC9", 64,
     ERROR_SUCCESS, ERROR_SUCCESS, REG_SZ, 8, std::string("accents\0", 8)},
    {"size only when no buffer", HKEY_LOCAL_MACHINE, "Software\\Test", "Name", kNoBuffer,
     ERROR_SUCCESS, ERROR_SUCCESS, REG_SZ, 6, ""},
    {"buffer one byte short", HKEY_LOCAL_MACHINE, "Software\\Test", "Name", 5, ERROR_SUCCESS,
     ERROR_MORE_DATA, REG_SZ, 6, ""},
    {"buffer fits exactly", HKEY_LOCAL_MACHINE, "Software\\Test", "Name", 6, ERROR_SUCCESS,
     ERROR_SUCCESS, REG_SZ, 6, std::string("Value\0", 6)},
    {"empty text is one zero", HKEY_LOCAL_MACHINE, "Software\\Test", "Empty", 64, ERROR_SUCCESS,
     ERROR_SUCCESS, REG_SZ, 1, std::string("\0", 1)},
    {"double word", HKEY_LOCAL_MACHINE, "Software\\Test", "Num", 4, ERROR_SUCCESS, ERROR_SUCCESS,
     REG_DWORD, 4, std::string("\x78\x56\x34\x12", 4)},
    {"binary", HKEY_LOCAL_MACHINE, "Software\\Test", "Bin", 64, ERROR_SUCCESS, ERROR_SUCCESS,
     REG_BINARY, 3, std::string("\x01\x02\x03", 3)},
    {"default value absent until set", HKEY_LOCAL_MACHINE, "Software\\Test", "", 64, ERROR_SUCCESS,
     ERROR_FILE_NOT_FOUND, kUnwritten, kUnwritten, ""},
    {"default value by null name", HKEY_LOCAL_MACHINE, "Software\\Test\\Sub", nullptr, 64,
     ERROR_SUCCESS, ERROR_SUCCESS, REG_SZ, 4, std::string("def\0", 4)},
    {"missing value", HKEY_LOCAL_MACHINE, "Software\\Test", "Nope", 64, ERROR_SUCCESS,
     ERROR_FILE_NOT_FOUND, kUnwritten, kUnwritten, ""},
    {"missing key", HKEY_LOCAL_MACHINE, "Software\\Nope", "Name", 64, ERROR_FILE_NOT_FOUND, 0, 0, 0,
     ""},
    {"classes root is a view of the machine's classes", HKEY_CLASSES_ROOT, ".ABC", "", 64,
     ERROR_SUCCESS, ERROR_SUCCESS, REG_SZ, 8, std::string("abcfile\0", 8)},
    {"current user", HKEY_CURRENT_USER, "software\\u", "who", 64, ERROR_SUCCESS, ERROR_SUCCESS,
     REG_SZ, 3, std::string("me\0", 3)},
    {"trailing backslash", HKEY_LOCAL_MACHINE, "Software\\Test\\", "Name", 64, ERROR_SUCCESS,
     ERROR_SUCCESS, REG_SZ, 6, std::string("Value\0", 6)},
    {"null root key", 0, "Software\\Test", "Name", 64, ERROR_INVALID_HANDLE, 0, 0, 0, ""},
    {"handle never given out", 0x1234, "Software\\Test", "Name", 64, ERROR_INVALID_HANDLE, 0, 0, 0,
     ""},
};

TEST_F(RegistrySemantics, QueryTable) {
    fill();
    for (const auto& c : kQueryCases) {
        SCOPED_TRACE(c.name);
        // Pre-set so the check below proves a failed open writes 0 into the handle.
        HKEY key = kUnwritten;
        LONG openRc = RegOpenKeyExA(c.root, c.path, 0, KEY_READ, &key);
        ASSERT_EQ(openRc, c.openRc);
        if (openRc != ERROR_SUCCESS) {
            EXPECT_EQ(key, 0u) << "a failed open clears the handle";
            continue;
        }
        unique_hkey k(key);
        std::vector<BYTE> buffer(64, kFill);
        DWORD type = kUnwritten;
        // With no buffer the size starts at 0 and the data pointer is null, so only the needed
        // size comes back.
        DWORD size = c.bufferSize == kNoBuffer ? 0 : c.bufferSize;
        LONG rc = RegQueryValueExA(key, c.value, nullptr, &type,
                                   c.bufferSize == kNoBuffer ? nullptr : buffer.data(), &size);
        EXPECT_EQ(rc, c.rc);
        EXPECT_EQ(type, c.type);
        // The size is checked when the case gives one, and also on failure, where an unwritten
        // size must still equal what was passed in: "missing value" expects 64.
        if (c.size != kUnwritten || rc != ERROR_SUCCESS) {
            EXPECT_EQ(size, c.size == kUnwritten ? c.bufferSize : c.size);
        }
        if (rc == ERROR_SUCCESS && !c.data.empty()) {
            EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + c.data.size()), c.data);
            EXPECT_EQ(buffer[c.data.size()], kFill) << "no byte written past the value";
        }
        if (rc == ERROR_MORE_DATA) {
            EXPECT_EQ(buffer[0], kFill) << "a short buffer is left alone";
        }
    }
}

// What a key opened with given rights may do.
enum class Op { Query, Set, Delete, CreateSub, OpenExistingSub, EnumKeys, EnumValues, Info };

// One right, one operation to try with a key opened with that right, and the result expected.
struct AccessCase {
    const char* name;
    REGSAM access;
    Op op;
    LONG rc;
};

// KEY_QUERY_VALUE may still open the existing subkey Old through RegCreateKeyExA but not create
// New; 0x80000000 is passed raw as the generic read right.
const AccessCase kAccessCases[] = {
    {"query right reads", KEY_QUERY_VALUE, Op::Query, ERROR_SUCCESS},
    {"query right cannot write", KEY_QUERY_VALUE, Op::Set, ERROR_ACCESS_DENIED},
    {"query right cannot delete a value", KEY_QUERY_VALUE, Op::Delete, ERROR_ACCESS_DENIED},
    {"query right cannot add a subkey", KEY_QUERY_VALUE, Op::CreateSub, ERROR_ACCESS_DENIED},
    {"query right may open an existing subkey", KEY_QUERY_VALUE, Op::OpenExistingSub, ERROR_SUCCESS},
    {"query right cannot list subkeys", KEY_QUERY_VALUE, Op::EnumKeys, ERROR_ACCESS_DENIED},
    {"query right lists values", KEY_QUERY_VALUE, Op::EnumValues, ERROR_SUCCESS},
    {"read rights list subkeys", KEY_READ, Op::EnumKeys, ERROR_SUCCESS},
    {"read rights cannot write", KEY_READ, Op::Set, ERROR_ACCESS_DENIED},
    {"write rights cannot read", KEY_WRITE, Op::Query, ERROR_ACCESS_DENIED},
    {"write rights cannot count", KEY_WRITE, Op::Info, ERROR_ACCESS_DENIED},
    {"write rights write", KEY_WRITE, Op::Set, ERROR_SUCCESS},
    {"write rights add subkeys", KEY_WRITE, Op::CreateSub, ERROR_SUCCESS},
    {"set right deletes values", KEY_SET_VALUE, Op::Delete, ERROR_SUCCESS},
    {"all access does everything", KEY_ALL_ACCESS, Op::Set, ERROR_SUCCESS},
    {"maximum allowed is all access", MAXIMUM_ALLOWED, Op::CreateSub, ERROR_SUCCESS},
    {"generic read reads", 0x80000000u, Op::Query, ERROR_SUCCESS},
    {"generic read cannot write", 0x80000000u, Op::Set, ERROR_ACCESS_DENIED},
};

// Performs op once on key. Query and Delete target v, which the test stores; Set writes w;
// CreateSub and OpenExistingSub both call RegCreateKeyExA, differing only in whether the subkey,
// New or Old, already exists. Info passes one to receive the subkey count.
LONG run(HKEY key, Op op) {
    DWORD size = 64;
    BYTE data[64];
    char name[64];
    DWORD cch = sizeof name;
    DWORD one = 1;
    // Stays 0 unless a create hands out a handle, so only a real subkey handle is closed.
    HKEY sub = 0;
    LONG rc = ERROR_SUCCESS;
    switch (op) {
    case Op::Query: return RegQueryValueExA(key, "v", nullptr, nullptr, data, &size);
    case Op::Set: return RegSetValueExA(key, "w", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
    case Op::Delete: return RegDeleteValueA(key, "v");
    case Op::CreateSub: rc = RegCreateKeyExA(key, "New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr); break;
    case Op::OpenExistingSub: rc = RegCreateKeyExA(key, "Old", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr); break;
    case Op::EnumKeys: return RegEnumKeyExA(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr);
    case Op::EnumValues: return RegEnumValueA(key, 0, name, &cch, nullptr, nullptr, data, &size);
    case Op::Info: return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &one, nullptr, nullptr,
                                           nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    if (sub) RegCloseKey(sub);
    return rc;
}

TEST_F(RegistrySemantics, AccessRightsTable) {
    for (const auto& c : kAccessCases) {
        SCOPED_TRACE(c.name);
        {
            // The setup handles are opened with full rights and closed at the end of this block,
            // before the key is reopened with the right under test.
            unique_hkey k(create(HKEY_LOCAL_MACHINE, "Software\\Acl"));
            setDword(k.get(), "v", 7);
            unique_hkey old(create(k.get(), "Old"));
        }
        unique_hkey key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Acl", 0, c.access, key.put()), ERROR_SUCCESS);
        EXPECT_EQ(run(key.get(), c.op), c.rc);
        // Checked after every operation, so the cleanup below knows whether New must be deleted.
        bool wrote = keyExists(HKEY_LOCAL_MACHINE, "Software\\Acl\\New");
        if (c.op == Op::CreateSub) {
            EXPECT_EQ(wrote, c.rc == ERROR_SUCCESS);
        }
        key.reset();
        // The tested handle is closed first; the delete must succeed exactly when New exists,
        // returning the tree to the same state for the next case.
        ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Acl\\New") == ERROR_SUCCESS, wrote);
    }
}

struct DeleteCase {
    const char* name;
    RegistryFlavor flavor;
    const char* target;
    LONG rc;
    bool targetRemains;
};

// The Windows 95 flavour deletes a key together with its subkeys; the NT flavour refuses a key
// that still has subkeys with ERROR_ACCESS_DENIED.
const DeleteCase kDeleteCases[] = {
    {"Windows 95 deletes a key with subkeys and its tree", RegistryFlavor::Windows95, "Software\\Tree", ERROR_SUCCESS, false},
    {"NT refuses a key with subkeys", RegistryFlavor::WindowsNT, "Software\\Tree", ERROR_ACCESS_DENIED, true},
    {"NT deletes a leaf", RegistryFlavor::WindowsNT, "Software\\Tree\\A\\B", ERROR_SUCCESS, false},
    {"Windows 95 deletes a leaf", RegistryFlavor::Windows95, "software\\tree\\a\\b", ERROR_SUCCESS, false},
    {"missing key", RegistryFlavor::Windows95, "Software\\Tree\\Z", ERROR_FILE_NOT_FOUND, false},
    {"empty path never deletes the root", RegistryFlavor::Windows95, "", ERROR_INVALID_PARAMETER, true},
};

TEST_F(RegistrySemantics, DeleteKeyTable) {
    for (const auto& c : kDeleteCases) {
        SCOPED_TRACE(c.name);
        // Rebinds the same store with the case's flavour; the tree is rebuilt each time since an
        // earlier case may have deleted it.
        bind(c.flavor);
        {
            unique_hkey a(create(HKEY_LOCAL_MACHINE, "Software\\Tree\\A\\B"));
            unique_hkey tree(create(HKEY_LOCAL_MACHINE, "Software\\Tree"));
            setSz(tree.get(), "x", "y");
            setSz(a.get(), "x", "y");
        }
        EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, c.target), c.rc);
        // An empty target names no subkey to look up; the check of Software below covers that
        // case.
        if (*c.target) {
            EXPECT_EQ(keyExists(HKEY_LOCAL_MACHINE, c.target), c.targetRemains);
        }
        EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, "Software"));
        // Cleanup switches back to the Windows 95 flavour so one delete removes the whole tree
        // whatever is left.
        bind(RegistryFlavor::Windows95);
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Tree");
        ASSERT_FALSE(keyExists(HKEY_LOCAL_MACHINE, "Software\\Tree"));
    }
}

// Deleting a key leaves handles to it open but dead: every use answers ERROR_KEY_DELETED.
TEST_F(RegistrySemantics, DeletedKeyAnswersKeyDeleted) {
    unique_hkey held(create(HKEY_LOCAL_MACHINE, "Software\\Gone"));
    setSz(held.get(), "v", "x");
    ASSERT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Gone"), ERROR_SUCCESS);
    DWORD size = 16;
    BYTE data[16];
    EXPECT_EQ(RegQueryValueExA(held.get(), "v", nullptr, nullptr, data, &size), ERROR_KEY_DELETED);
    EXPECT_EQ(RegSetValueExA(held.get(), "v", 0, REG_SZ, data, 1), ERROR_KEY_DELETED);
    // Pre-set so a failed create is seen to clear the output to 0.
    HKEY sub = kUnwritten;
    EXPECT_EQ(RegCreateKeyA(held.get(), "Child", &sub), ERROR_KEY_DELETED);
    EXPECT_EQ(sub, 0u);
    // A key of the same name made afterwards is another key: the old handle
    // does not come back to life.
    unique_hkey again(create(HKEY_LOCAL_MACHINE, "Software\\Gone"));
    EXPECT_EQ(RegQueryValueExA(held.get(), "v", nullptr, nullptr, data, &size), ERROR_KEY_DELETED);
    // Even a handle to a deleted key closes normally, once.
    EXPECT_EQ(RegCloseKey(held.release()), ERROR_SUCCESS);
}

TEST_F(RegistrySemantics, EnumerationOrderSizesAndEnd) {
    unique_hkey k(create(HKEY_LOCAL_MACHINE, "Software\\Enum"));
    setSz(k.get(), "b", "1");
    setSz(k.get(), "A-much-longer-name", "22");
    setDword(k.get(), "c", 3);
    setSz(k.get(), "B", "333");  // same value as "b": keeps its place, new data
    // Each temporary handle closes at once; only the subkeys' existence matters.
    for (auto name : {"zeta", "Alpha", "beta"}) unique_hkey(create(k.get(), name));

    // Values come in the order they were first made.
    const char* expectedNames[] = {"b", "A-much-longer-name", "c"};
    for (DWORD i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        char name[64];
        std::memset(name, 'x', sizeof name);
        DWORD cch = sizeof name, type = kUnwritten, size = 64;
        BYTE data[64];
        ASSERT_EQ(RegEnumValueA(k.get(), i, name, &cch, nullptr, &type, data, &size), ERROR_SUCCESS);
        EXPECT_STREQ(name, expectedNames[i]);
        EXPECT_EQ(cch, std::strlen(expectedNames[i]));
    }
    char name[64];
    DWORD cch = sizeof name, size = 64;
    BYTE data[64];
    // "B" replaced the data of "b", so index 0 reads back "333" plus its zero: 4 bytes.
    ASSERT_EQ(RegEnumValueA(k.get(), 0, name, &cch, nullptr, nullptr, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("333\0", 4));

    // A name buffer without room for the zero is too small.
    cch = 18;
    // "A-much-longer-name" has 18 characters, so 18 fails and 19, with room for the zero,
    // succeeds.
    EXPECT_EQ(RegEnumValueA(k.get(), 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    cch = 19;
    EXPECT_EQ(RegEnumValueA(k.get(), 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    // A short data buffer learns the size it needs.
    cch = sizeof name;
    // Index 0's data needs 4 bytes; with 2 offered the call fails and reports 4.
    size = 2;
    EXPECT_EQ(RegEnumValueA(k.get(), 0, name, &cch, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    cch = sizeof name;
    // Only three values exist, indexes 0 to 2, so index 3 ends the enumeration.
    EXPECT_EQ(RegEnumValueA(k.get(), 3, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

    // Subkeys come sorted without regard to case.
    const char* expectedKeys[] = {"Alpha", "beta", "zeta"};
    for (DWORD i = 0; i < 3; ++i) {
        char key[16];
        ASSERT_EQ(RegEnumKeyA(k.get(), i, key, sizeof key), ERROR_SUCCESS);
        EXPECT_STREQ(key, expectedKeys[i]);
    }
    // "Alpha" needs 6 bytes with its zero; 5 is too small.
    char small[5];
    EXPECT_EQ(RegEnumKeyA(k.get(), 0, small, sizeof small), ERROR_MORE_DATA);
    EXPECT_EQ(RegEnumKeyA(k.get(), 3, small, sizeof small), ERROR_NO_MORE_ITEMS);
    DWORD kc = sizeof name;
    // Pre-filled so the high word shows the call wrote a time.
    FILETIME written{kUnwritten, kUnwritten};
    EXPECT_EQ(RegEnumKeyExA(k.get(), 2, name, &kc, nullptr, nullptr, nullptr, &written), ERROR_SUCCESS);
    // Index 2 is "zeta"; kc comes back as its 4 characters, without the zero.
    EXPECT_EQ(kc, 4u);
    EXPECT_NE(written.dwHighDateTime, kUnwritten);
}

TEST_F(RegistrySemantics, QueryInfoCountsAndLongestNames) {
    unique_hkey k(create(HKEY_LOCAL_MACHINE, "Software\\Info"));
    setSz(k.get(), "short", "a");
    setSz(k.get(), "a-longer-name", "0123456789");
    // The temporary closes the new subkey handle at once.
    unique_hkey(create(k.get(), "S"));
    unique_hkey(create(k.get(), "Sub-key-12"));
    DWORD subKeys = kUnwritten, maxSub = kUnwritten, values = kUnwritten, maxName = kUnwritten,
          maxData = kUnwritten, security = kUnwritten;
    ASSERT_EQ(RegQueryInfoKeyA(k.get(), nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &values,
                               &maxName, &maxData, &security, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 2u);
    // "Sub-key-12" is 10 characters; the longest value name, "a-longer-name", is 13; the largest
    // data is ten digits plus a zero, 11 bytes.
    EXPECT_EQ(maxSub, 10u);
    EXPECT_EQ(values, 2u);
    EXPECT_EQ(maxName, 13u);
    EXPECT_EQ(maxData, 11u);
    EXPECT_EQ(security, 0u);

    // S has no values or subkeys; subKeys and values still hold 2 from the first call, so zeros
    // show the call wrote them.
    unique_hkey empty(create(HKEY_LOCAL_MACHINE, "Software\\Info\\S"));
    ASSERT_EQ(RegQueryInfoKeyA(empty.get(), nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr,
                               &values, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 0u);
    EXPECT_EQ(values, 0u);
}

TEST_F(RegistrySemantics, StringsAlwaysEndInTheirZero) {
    unique_hkey k(create(HKEY_LOCAL_MACHINE, "Software\\Sz"));
    // Written without its zero, a text still reads back terminated.
    ASSERT_EQ(RegSetValueExA(k.get(), "bare", 0, REG_SZ, reinterpret_cast<const BYTE*>("abc"), 3), ERROR_SUCCESS);
    // The Windows 95 platform stops at the text's zero whatever size is given.
    const char padded[8] = "ab";
    ASSERT_EQ(RegSetValueExA(k.get(), "padded", 0, REG_SZ, reinterpret_cast<const BYTE*>(padded), 8), ERROR_SUCCESS);
    // A null pointer with size 0 stores an empty text, which reads back as one zero; null with
    // size 4 is refused.
    ASSERT_EQ(RegSetValueExA(k.get(), "null", 0, REG_SZ, nullptr, 0), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(k.get(), "bad", 0, REG_SZ, nullptr, 4), ERROR_INVALID_PARAMETER);

    // "bare" gains its zero, 4 bytes; "padded" is cut at its zero, 3 bytes of the 8 given.
    struct Row { const char* name; std::string data; } rows[] = {
        {"bare", std::string("abc\0", 4)}, {"padded", std::string("ab\0", 3)}, {"null", std::string("\0", 1)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        BYTE data[16];
        DWORD size = sizeof data;
        ASSERT_EQ(RegQueryValueExA(k.get(), r.name, nullptr, nullptr, data, &size), ERROR_SUCCESS);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), r.data);
    }
}

// Creating again in another case opens the existing key; closing k twice must fail the second
// time.
TEST_F(RegistrySemantics, CreateReportsDispositionAndHandlesCloseOnce) {
    HKEY k = kUnwritten;
    DWORD disposition = kUnwritten;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New\\Deep", 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &k, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    HKEY again = kUnwritten;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\NEW\\DEEP", 0, nullptr, 0, KEY_READ,
                              nullptr, &again, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    // Two opens of one key give two handles, each closed on its own.
    EXPECT_NE(k, again);
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(again), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS) << "a root key is never really closed";
    EXPECT_TRUE(keyExists(HKEY_USERS, ".DEFAULT\\Software\\New\\Deep"))
        << "the current user is the default user";
}

// The Windows 95 flavour ignores a leading backslash; after rebinding the same store as NT, the
// same path is refused with ERROR_BAD_PATHNAME.
TEST_F(RegistrySemantics, LeadingBackslashAsEachPlatformTakesIt) {
    unique_hkey(create(HKEY_LOCAL_MACHINE, "Software\\Lead"));
    EXPECT_TRUE(keyExists(HKEY_LOCAL_MACHINE, "\\Software\\Lead"));
    bind(RegistryFlavor::WindowsNT);
    unique_hkey k;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "\\Software\\Lead", 0, KEY_READ, k.put()), ERROR_BAD_PATHNAME);
}

TEST_F(RegistrySemantics, ValuesSurviveReopeningTheStore) {
    {
        unique_hkey k(create(HKEY_LOCAL_MACHINE, "Software\\Keep"));
        setDword(k.get(), "n", 42);
    }
    // With the store unbound every call fails with ERROR_REGISTRY_IO_FAILED; binding the same file
    // again must bring back 42, so the value was kept in the file.
    RegistryUnbind();
    unique_hkey k;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Keep", 0, KEY_READ, k.put()),
              ERROR_REGISTRY_IO_FAILED) << "nothing bound, nothing read";
    bind();
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Keep", 0, KEY_READ, k.put()), ERROR_SUCCESS);
    DWORD n = 0, size = 4;
    ASSERT_EQ(RegQueryValueExA(k.get(), "n", nullptr, nullptr, reinterpret_cast<BYTE*>(&n), &size), ERROR_SUCCESS);
    EXPECT_EQ(n, 42u);
}

TEST_F(RegistrySemantics, InvalidArguments) {
    unique_hkey k(create(HKEY_LOCAL_MACHINE, "Software\\Args"));
    BYTE data[4];
    DWORD reserved = 0;
    // A data buffer without a size, a non-null reserved pointer, a null result handle and a
    // 256-character path are each refused with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(RegQueryValueExA(k.get(), "x", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegQueryValueExA(k.get(), "x", &reserved, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, std::string(256, 'k').c_str(), 0, KEY_READ, k.put()),
              ERROR_INVALID_PARAMETER);
}

}  // namespace
