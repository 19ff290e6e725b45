// Registry-editor text: import of every value form, malformed lines reported
// by number and skipped, export, and export -> import -> export giving the
// same text.

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RegistryFixture.h"
#include "win/RegistryApi.h"
#include "win/RegistryText.h"

using namespace win;

namespace {

// Folder named by the REGISTRY_TEST_DATA macro; roundtrip.reg and roundtrip.expected.reg are read
// from it.
const std::filesystem::path kData = REGISTRY_TEST_DATA;

// Reads the whole file in binary mode so CRLF endings reach the comparison unchanged. A file that
// cannot be opened yields an empty string.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Outcome of readValue. rc holds the status of the first call that failed, or else of the final
// query. type and data mean something only when rc is ERROR_SUCCESS.
struct Read {
    LONG rc = 0;
    DWORD type = 0;
    std::string data;
};

// Opens path under root and reads the named value with two queries. The first passes a null buffer
// to learn the type and size, and the second fills data sized to match. data therefore holds the
// raw stored bytes, including any terminating zero, and unique_hkey releases the key on every
// return.
Read readValue(HKEY root, const char* path, const char* name) {
    Read r;
    unique_hkey k;
    r.rc = RegOpenKeyExA(root, path, 0, KEY_READ, k.put());
    if (r.rc != ERROR_SUCCESS) return r;
    DWORD size = 0;
    r.rc = RegQueryValueExA(k.get(), name, nullptr, &r.type, nullptr, &size);
    if (r.rc != ERROR_SUCCESS) return r;
    r.data.resize(size);
    r.rc = RegQueryValueExA(k.get(), name, nullptr, &r.type, reinterpret_cast<BYTE*>(r.data.data()), &size);
    return r;
}

// Reduces the import report to its line numbers, in the order the importer listed them, so a test
// can compare the whole list with one EXPECT_EQ.
std::vector<int> problemLines(const RegImportResult& r) {
    std::vector<int> lines;
    for (const auto& p : r.problems) lines.push_back(p.line);
    return lines;
}

class RegistryText : public regtest::RegistryTest {};

TEST_F(RegistryText, ImportsTheFixtureAndSkipsOnlyMalformedLines) {
    RegImportResult r = RegImportFile(kData / "roundtrip.reg");
    ASSERT_TRUE(r.readable);
    // A bad dword, a stray line, a single backslash, an unknown root and a
    // value after a key deletion.
    EXPECT_EQ(problemLines(r), (std::vector<int>{15, 18, 19, 24, 31}));

    // Expected data is the raw stored bytes. String types keep their terminating zero, so "%TEMP%"
    // is 6 characters plus one zero for size 7. The multi-string ends in two zeros, and the dword
    // is four little-endian bytes.
    struct Row {
        const char* path;
        const char* name;
        DWORD type;
        std::string data;
    } rows[] = {
        {"SOFTWARE\\Fixture", "", REG_SZ, std::string("The default\0", 12)},
        {"SOFTWARE\\Fixture", "Path", REG_SZ, std::string("C:\\Program Files\\Fixture\\\0", 26)},
        {"SOFTWARE\\Fixture", "Quote", REG_SZ, std::string("say \"hi\"\0", 9)},
        {"SOFTWARE\\Fixture", "Count", REG_DWORD, std::string("\x2a\0\0\0", 4)},
        {"SOFTWARE\\Fixture", "Expand", REG_EXPAND_SZ, std::string("%TEMP%\0", 7)},
        {"SOFTWARE\\Fixture", "Multi", REG_MULTI_SZ, std::string("a\0b\0\0", 5)},
        {"SOFTWARE\\Fixture\\Sub Key", "Name with = sign", REG_SZ, std::string("caf\xE9\0", 5)},
    };
    // SCOPED_TRACE tags failures with the value name; the default value shows as an empty name.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Read v = readValue(HKEY_LOCAL_MACHINE, row.path, row.name);
        ASSERT_EQ(v.rc, ERROR_SUCCESS);
        EXPECT_EQ(v.type, row.type);
        EXPECT_EQ(v.data, row.data);
    }
    // Blob is written as hex over two lines. 32 bytes holding 0 to 31 in order show that the
    // continuation was joined rather than read as a new line.
    Read blob = readValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Fixture", "Blob");
    ASSERT_EQ(blob.data.size(), 32u) << "the continuation line is part of the value";
    for (int i = 0; i < 32; ++i) EXPECT_EQ(blob.data[i], static_cast<char>(i));

    // Values named only on rejected or removed lines must be absent, so each lookup fails with
    // ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(readValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Fixture", "Gone").rc, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(readValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Fixture", "Bad dword").rc, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(readValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Fixture", "Lone").rc, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(readValue(HKEY_CURRENT_USER, "Software\\Fixture Old", "x").rc, ERROR_FILE_NOT_FOUND);
}

// Exports the imported tree and checks it against the stored expected text. It then imports that
// export into a fresh store and exports again, and the two exports must match byte for byte.
TEST_F(RegistryText, ExportImportExportGivesTheSameText) {
    ASSERT_TRUE(RegImportFile(kData / "roundtrip.reg").readable);
    std::string first, error;
    // The root is given in lower case here and in capitals at the second export, so root names
    // must match without regard to case.
    ASSERT_TRUE(RegExportText("hkey_local_machine\\SOFTWARE\\Fixture", &first, &error)) << error;
    EXPECT_EQ(first, readFile(kData / "roundtrip.expected.reg"));

    // Into a store of its own: nothing of the first may leak into the second.
    RegistryUnbind();
    regtest::TempFolder other;
    ASSERT_TRUE(RegistryBind(other.path() / "registry.db", RegistryFlavor::Windows95, &error)) << error;
    RegImportResult r = RegImportText(first);
    EXPECT_TRUE(r.readable);
    // gtest evaluates the streamed message only when the check fails, so front() is reached only
    // when problems holds at least one entry.
    EXPECT_TRUE(r.problems.empty()) << r.problems.front().line << ": " << r.problems.front().message;
    std::string second;
    ASSERT_TRUE(RegExportText("HKEY_LOCAL_MACHINE\\SOFTWARE\\Fixture", &second, &error)) << error;
    EXPECT_EQ(second, first);
    RegistryUnbind();
}

// One value line with its expected outcome. valueName defaults to "v" and is set only for cases
// whose line names another value.
struct LineCase {
    const char* name;
    const char* line;
    bool ok;
    DWORD type;
    std::string data;
    const char* valueName = "v";
};

// For rejected lines ok is false and type and data are unused. For example, dword:1 is padded to
// four little-endian bytes 01 00 00 00, while a nine-digit dword does not fit in 32 bits and is
// refused.
const LineCase kLineCases[] = {
    {"plain text", R"("v"="abc")", true, REG_SZ, std::string("abc\0", 4)},
    {"escaped backslash", R"("v"="a\\b")", true, REG_SZ, std::string("a\\b\0", 4)},
    {"escaped quotes", R"("v"="\"q\"")", true, REG_SZ, std::string("\"q\"\0", 4)},
    {"empty text", R"("v"="")", true, REG_SZ, std::string("\0", 1)},
    {"escapes in the name", R"("a\"b\\c"="x")", true, REG_SZ, std::string("x\0", 2), "a\"b\\c"},
    {"default value", R"(@="d")", true, REG_SZ, std::string("d\0", 2), ""},
    {"blanks around the equals sign", R"("v"  =  "x")", true, REG_SZ, std::string("x\0", 2)},
    {"short dword", R"("v"=dword:1)", true, REG_DWORD, std::string("\1\0\0\0", 4)},
    {"largest dword", R"("v"=dword:FFFFFFFF)", true, REG_DWORD, std::string("\xff\xff\xff\xff", 4)},
    {"dword prefix in capitals", R"("v"=DWORD:10)", true, REG_DWORD, std::string("\x10\0\0\0", 4)},
    {"empty binary", R"("v"=hex:)", true, REG_BINARY, ""},
    {"single-digit bytes", R"("v"=hex:1,a)", true, REG_BINARY, std::string("\x01\x0a", 2)},
    {"type none", R"("v"=hex(0):ff)", true, REG_NONE, "\xff"},
    {"dword written as hex(4)", R"("v"=hex(4):01,00,00,00)", true, REG_DWORD, std::string("\1\0\0\0", 4)},
    {"nine-digit dword", R"("v"=dword:123456789)", false, 0, ""},
    {"empty dword", R"("v"=dword:)", false, 0, ""},
    {"bad hex byte", R"("v"=hex:zz)", false, 0, ""},
    {"three-digit hex byte", R"("v"=hex:123)", false, 0, ""},
    {"bad hex type", R"("v"=hex(q):00)", false, 0, ""},
    {"missing closing quote", R"("v"="abc)", false, 0, ""},
    {"text after the closing quote", R"("v"="x" junk)", false, 0, ""},
    {"missing equals sign", R"("v" "x")", false, 0, ""},
    {"unknown data form", R"("v"=str:x)", false, 0, ""},
    {"unknown escape", R"("v"="a\tb")", false, 0, ""},
};

// Each case is imported alone into key T. A malformed line must be reported and leave T with no
// values, and a well-formed line must store exactly the expected type and bytes.
TEST_F(RegistryText, ValueLineTable) {
    for (const auto& c : kLineCases) {
        SCOPED_TRACE(c.name);
        // Removes T and any value from the previous case; the result is ignored because the key is
        // absent on the first pass.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "T");
        std::string text = std::string("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\T]\r\n") + c.line + "\r\n";
        RegImportResult r = RegImportText(text);
        ASSERT_TRUE(r.readable);
        if (!c.ok) {
            EXPECT_EQ(problemLines(r), std::vector<int>{4});
            unique_hkey k;
            ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "T", 0, KEY_READ, k.put()), ERROR_SUCCESS);
            // Starts nonzero so the zero check cannot pass if RegQueryInfoKeyA leaves it
            // unwritten.
            DWORD values = 0xdeadbeef;
            RegQueryInfoKeyA(k.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                             nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(values, 0u) << "a malformed line writes nothing";
            continue;
        }
        EXPECT_TRUE(r.problems.empty()) << r.problems.front().message;
        Read v = readValue(HKEY_LOCAL_MACHINE, "T", c.valueName);
        ASSERT_EQ(v.rc, ERROR_SUCCESS);
        EXPECT_EQ(v.type, c.type);
        EXPECT_EQ(v.data, c.data);
    }
}

// Rules for the text as a whole. A missing header makes the text unreadable and nothing is made,
// while other faults cost only their own line. keyMade says whether F exists afterwards.
TEST_F(RegistryText, FileLevelRules) {
    struct Case {
        const char* name;
        std::string text;
        bool readable;
        std::vector<int> problems;
        bool keyMade;
    } cases[] = {
        {"header required", "[HKEY_LOCAL_MACHINE\\F]\r\n\"v\"=\"x\"\r\n", false, {1}, false},
        {"header after blank lines, LF endings", "\n\nREGEDIT4\n[HKEY_LOCAL_MACHINE\\F]\n\"v\"=\"x\"\n", true, {}, true},
        {"comments and blank lines", "REGEDIT4\r\n; note\r\n   ; indented note\r\n[HKEY_LOCAL_MACHINE\\F]\r\n\r\n", true, {}, true},
        {"value before any key", "REGEDIT4\r\n\"v\"=\"x\"\r\n[HKEY_LOCAL_MACHINE\\F]\r\n", true, {2}, true},
        {"key line without bracket", "REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\F\r\n\"v\"=\"x\"\r\n", true, {2}, false},
        {"root key cannot be deleted", "REGEDIT4\r\n[-HKEY_LOCAL_MACHINE]\r\n[HKEY_LOCAL_MACHINE\\F]\r\n", true, {2}, true},
        {"short root names", "REGEDIT4\r\n[HKLM\\F]\r\n", true, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without F so keyMade reflects that case alone.
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, "F");
        RegImportResult r = RegImportText(c.text);
        EXPECT_EQ(r.readable, c.readable);
        EXPECT_EQ(problemLines(r), c.problems);
        unique_hkey k;
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "F", 0, KEY_READ, k.put()) == ERROR_SUCCESS, c.keyMade);
    }
    // After all cases, the reported "[-HKEY_LOCAL_MACHINE]" line must have removed nothing, so
    // SOFTWARE still opens.
    unique_hkey software;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, software.put()), ERROR_SUCCESS)
        << "the refused root deletion left the hive alone";
}

// On the NT flavor, an import's "[-key]" line must still remove a key that has subkeys, here D
// with E and F below it.
TEST_F(RegistryText, KeyDeletionRemovesTheTreeEvenOnNt) {
    bind(RegistryFlavor::WindowsNT);
    ASSERT_TRUE(RegImportText("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\D\\E\\F]\r\n\"v\"=\"x\"\r\n").problems.empty());
    RegImportResult r = RegImportText("REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\D]\r\n[-HKEY_CURRENT_USER\\Software\\Never]\r\n");
    EXPECT_TRUE(r.problems.empty()) << "deleting a missing key is not an error";
    unique_hkey k;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\D", 0, KEY_READ, k.put()), ERROR_FILE_NOT_FOUND);
}

// A failed export leaves out unchanged and sets error, both for a missing key and for an unknown
// root name.
TEST_F(RegistryText, ExportOfAMissingKeyFailsAndWholeExportHasBothHives) {
    std::string out = "untouched", error;
    EXPECT_FALSE(RegExportText("HKEY_LOCAL_MACHINE\\No\\Such", &out, &error));
    EXPECT_EQ(out, "untouched");
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(RegExportText("HKEY_NOWHERE\\x", &out, &error));
    ASSERT_TRUE(RegImportText("REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\W]\r\n\"v\"=dword:00000001\r\n").readable);
    // An empty path exports every hive, and the text must start with the header, a blank line and
    // HKEY_LOCAL_MACHINE.
    ASSERT_TRUE(RegExportText("", &out, &error)) << error;
    // rfind from position 0 can only match at the start, so a result of 0 means out begins with
    // that text.
    EXPECT_EQ(out.rfind("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE]\r\n", 0), 0u);
    // The value imported under HKEY_CURRENT_USER must appear in the export under
    // HKEY_USERS\.DEFAULT.
    EXPECT_NE(out.find("[HKEY_USERS\\.DEFAULT\\Software\\W]\r\n\"v\"=dword:00000001\r\n"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(RegistryText, HostileLinesAreReportedNotTrusted) {
    struct Case {
        const char* name;
        std::string body;  // lines after the header and the key line "[HKEY_LOCAL_MACHINE\H]"
        std::vector<int> problems;
    } cases[] = {
        {"continuation at the end of the file", "\"v\"=hex:01,\\", {3}},
        {"continuation onto a key line", "\"v\"=hex:01,\\\r\n[HKEY_LOCAL_MACHINE\\H2]", {3}},
        {"lone bracket", "[", {3}},
        {"empty key line", "[]", {3}},
        {"deletion of nothing", "[-]", {3}},
        {"lone at sign", "@", {3}},
        {"lone quote", "\"", {3}},
        {"key name too long", "[HKEY_LOCAL_MACHINE\\" + std::string(300, 'k') + "]", {3}},
        {"zero byte inside a text", std::string("\"v\"=\"a\0b\"", 9), {}},
        {"very long value line", "\"v\"=\"" + std::string(100000, 'x') + "\"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegImportResult r = RegImportText("REGEDIT4\r\n[HKEY_LOCAL_MACHINE\\H]\r\n" + c.body + "\r\n");
        EXPECT_TRUE(r.readable);
        EXPECT_EQ(problemLines(r), c.problems);
    }
    // The long-line case runs last, so v holds its 100000 characters plus the terminating zero,
    // replacing the earlier text with an embedded zero.
    Read v = readValue(HKEY_LOCAL_MACHINE, "H", "v");
    EXPECT_EQ(v.data.size(), 100001u) << "the whole text and its zero";
}

}  // namespace
