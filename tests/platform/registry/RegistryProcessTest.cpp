// Several processes on one store: writers that run at the same time both get
// everything they write, and a writer killed in the middle of its work loses
// nothing it had been told was stored and leaves a sound database.

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "RegistryFixture.h"
#include "win/RegistryApi.h"

using namespace win;

namespace {

// The children write through their own binding, made after fork: a SQLite
// connection must never cross a fork.
[[noreturn]] void childWrites(const std::filesystem::path& db, int id, int count, int ackFd) {
    std::string error;
    if (!RegistryBind(db, RegistryFlavor::Windows95, &error)) _exit(10);
    for (int i = 0; i < count; ++i) {
        HKEY k = 0;
        if (RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Shared", &k) != ERROR_SUCCESS) _exit(11);
        std::string name = "p" + std::to_string(id) + "_" + std::to_string(i);
        DWORD value = static_cast<DWORD>(i);
        LONG rc = RegSetValueExA(k, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
        RegCloseKey(k);
        if (rc != ERROR_SUCCESS) _exit(12);
        if (ackFd >= 0) {
            // Told only after the call returned, so every acknowledged value
            // was committed.
            int n = i;
            if (write(ackFd, &n, sizeof n) != sizeof n) _exit(13);
        }
    }
    RegistryUnbind();
    _exit(0);
}

std::string integrityCheck(const std::filesystem::path& db) {
    sqlite3* conn = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(db.c_str(), &conn, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(conn, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(conn);
    return result;
}

bool hasValue(const char* name, DWORD expected) {
    unique_hkey k;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Shared", 0, KEY_READ, k.put()) != ERROR_SUCCESS) return false;
    DWORD v = 0xdeadbeef, size = 4;
    return RegQueryValueExA(k.get(), name, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS &&
           v == expected;
}

class RegistryProcesses : public regtest::RegistryTest {
protected:
    // The parent keeps no connection open while children run.
    void SetUp() override {}
};

TEST_F(RegistryProcesses, TwoWritersAtOnceBothKeepEverything) {
    constexpr int kCount = 150;
    pid_t children[2];
    for (int id = 0; id < 2; ++id) {
        children[id] = fork();
        ASSERT_GE(children[id], 0);
        if (children[id] == 0) childWrites(dbFile(), id, kCount, -1);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    bind();
    for (int id = 0; id < 2; ++id) {
        for (int i = 0; i < kCount; ++i) {
            std::string name = "p" + std::to_string(id) + "_" + std::to_string(i);
            ASSERT_TRUE(hasValue(name.c_str(), static_cast<DWORD>(i))) << name;
        }
    }
    EXPECT_EQ(integrityCheck(dbFile()), "ok");
}

TEST_F(RegistryProcesses, KilledWriterLosesNothingItCommitted) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        childWrites(dbFile(), 7, 1000000, fds[1]);
    }
    close(fds[1]);
    // Let it get well into its work, then kill it without warning.
    int last = -1, n = 0;
    while (last < 60 && read(fds[0], &n, sizeof n) == sizeof n) last = n;
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    close(fds[0]);
    ASSERT_GE(last, 60);

    EXPECT_EQ(integrityCheck(dbFile()), "ok");
    bind();
    for (int i = 0; i <= last; ++i) {
        std::string name = "p7_" + std::to_string(i);
        ASSERT_TRUE(hasValue(name.c_str(), static_cast<DWORD>(i))) << name;
    }
    // The store still takes writes after its writer died.
    unique_hkey k;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\After", k.put()), ERROR_SUCCESS);
    DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(k.get(), "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);
}

}  // namespace
