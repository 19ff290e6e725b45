// Files in use: removal deferred to the restart, and the restart that
// carries out the queue in order.

#include "HostFiles.h"
#include "MachineFixture.h"

#include "win/DeferredRemoval.h"
#include "win/FileApi.h"
#include "win/FileOps.h"

#include <gmock/gmock.h>

namespace {

using win::BOOL;
using win::DWORD;
using win::FALSE;
using win::LONG;
using win::MAX_PATH;
using win::TRUE;
using win::UINT;

using testsupport::readHostFile;
using testsupport::writeHostFile;

class Deferred : public testsupport::MachineFixture {};

TEST_F(Deferred, FilesInUseAreRemovedAtTheNextRestartInOrder) {
    const auto app = driveHost('C') / "Program Files" / "App";
    writeHostFile(app / "app.exe", "exe");
    writeHostFile(app / "helper.dll", "dll");
    writeHostFile(app / "readme.txt", "txt");
    // Marking app.exe and helper.dll as in use is what blocks their deletion and their opening for
    // write below. readme.txt stays unmarked.
    ASSERT_TRUE(win::MarkFileInUse("C:\\Program Files\\App\\app.exe", TRUE));
    ASSERT_TRUE(win::MarkFileInUse("C:\\Program Files\\App\\helper.dll", TRUE));

    // A file in use cannot go now.
    EXPECT_FALSE(win::DeleteFileA("C:\\Program Files\\App\\app.exe"));
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_SHARING_VIOLATION));
    EXPECT_EQ(win::CreateFileA("C:\\Program Files\\App\\app.exe", win::GENERIC_WRITE, 0, nullptr, win::OPEN_EXISTING, 0, 0),
              win::INVALID_HANDLE_VALUE);

    // DeleteFileOrDefer removes an unused file at once and queues the removal of a file in use. A
    // missing file fails with the last error set, so each outcome points to a single cause.
    EXPECT_EQ(win::DeleteFileOrDefer("C:\\Program Files\\App\\readme.txt"), win::RemoveOutcome::Removed);
    EXPECT_EQ(win::DeleteFileOrDefer("C:\\Program Files\\App\\app.exe"), win::RemoveOutcome::Deferred);
    // The path is matched regardless of case, yet the queue below records the file as helper.dll,
    // not in the spelling passed here.
    EXPECT_EQ(win::DeleteFileOrDefer("c:\\program files\\app\\HELPER.DLL"), win::RemoveOutcome::Deferred);
    // The folder still holds files that are waiting, so it is queued after them and the restart
    // empties it before removing it.
    EXPECT_EQ(win::RemoveDirectoryOrDefer("C:\\Program Files\\App"), win::RemoveOutcome::Deferred);
    EXPECT_EQ(win::DeleteFileOrDefer("C:\\Program Files\\App\\none.txt"), win::RemoveOutcome::Failed);
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_FILE_NOT_FOUND));

    // Nothing happened yet; the queue is kept with the machine, in order.
    EXPECT_TRUE(std::filesystem::exists(app / "app.exe"));
    // The queue is a text file in the machine folder, one step per line: operation, tab, path.
    // readme.txt does not appear because it went at once, and the failed call added nothing.
    EXPECT_EQ(readHostFile(machineFolder() / "pending"),
              "DELETE\tC:\\Program Files\\App\\app.exe\n"
              "DELETE\tC:\\Program Files\\App\\helper.dll\n"
              "RMDIR\tC:\\Program Files\\App\n");

    // After the reopen, the queue is still read from the machine folder.
    reopen();  // another run of the same machine still sees the queue
    // RestartMachine carries out the steps in queue order and returns one result per step.
    auto steps = win::RestartMachine();
    ASSERT_EQ(steps.size(), 3u);
    for (const auto& s : steps) EXPECT_TRUE(s.done) << s.operation << " error " << s.error;
    EXPECT_FALSE(std::filesystem::exists(app));
    // A second restart has nothing to do because the first one consumed the queue.
    EXPECT_TRUE(win::RestartMachine().empty());  // the queue is gone
}

TEST_F(Deferred, AnOpenFileIsInUseAndItsFolderWaitsForIt) {
    writeHostFile(driveHost('C') / "Tmp" / "log.txt", "x");
    // An open handle counts as use just as MarkFileInUse does, so both the file and then its
    // folder are deferred.
    win::HANDLE h = win::CreateFileA("C:\\Tmp\\log.txt", win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING, 0, 0);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    EXPECT_EQ(win::DeleteFileOrDefer("C:\\Tmp\\log.txt"), win::RemoveOutcome::Deferred);
    EXPECT_EQ(win::RemoveDirectoryOrDefer("C:\\Tmp"), win::RemoveOutcome::Deferred);
    win::CloseHandle(h);
    // The handle was closed first. The two steps then run file first and folder second, and both
    // succeed.
    auto steps = win::RestartMachine();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(steps[0].done && steps[1].done);
    EXPECT_FALSE(std::filesystem::exists(driveHost('C') / "Tmp"));
    // A folder with an ordinary file in it is simply not empty.
    writeHostFile(driveHost('C') / "Full" / "f.txt", "x");
    // With nothing in use there is nothing to defer. A folder holding an ordinary file fails at
    // once with ERROR_DIR_NOT_EMPTY instead of being queued.
    EXPECT_EQ(win::RemoveDirectoryOrDefer("C:\\Full"), win::RemoveOutcome::Failed);
    EXPECT_EQ(win::GetLastError(), static_cast<DWORD>(win::ERROR_DIR_NOT_EMPTY));
}

TEST_F(Deferred, RestartDeletesReadOnlyQueuedFilesAndReportsFailures) {
    writeHostFile(driveHost('C') / "lib.dll", "x");
    // The read-only attribute does not stop the queued delete at restart: steps[0] for lib.dll
    // still succeeds.
    ASSERT_TRUE(win::SetFileAttributesA("C:\\lib.dll", win::FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(win::MarkFileInUse("C:\\lib.dll", TRUE));
    ASSERT_EQ(win::DeleteFileOrDefer("C:\\lib.dll"), win::RemoveOutcome::Deferred);
    writeHostFile(driveHost('C') / "gone.dll", "x");
    ASSERT_TRUE(win::MarkFileInUse("C:\\gone.dll", TRUE));
    ASSERT_EQ(win::DeleteFileOrDefer("C:\\gone.dll"), win::RemoveOutcome::Deferred);
    // The queued step now points at a file that no longer exists.
    std::filesystem::remove(driveHost('C') / "gone.dll");  // removed behind the machine's back

    // The restart reports that step as not done with ERROR_FILE_NOT_FOUND, still returns both
    // results, and removes lib.dll.
    auto steps = win::RestartMachine();
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(steps[0].done);
    EXPECT_FALSE(steps[1].done);
    EXPECT_EQ(steps[1].error, static_cast<DWORD>(win::ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(std::filesystem::exists(driveHost('C') / "lib.dll"));
}

TEST_F(Deferred, RestartEndsEveryUseAndMovesQueuedByMoveFileEx) {
    setProfile("System", "platform", "nt");
    writeHostFile(driveHost('C') / "new.dll", "new");
    writeHostFile(driveHost('C') / "old.dll", "old");
    ASSERT_TRUE(win::MarkFileInUse("C:\\old.dll", TRUE));
    // With MOVEFILE_DELAY_UNTIL_REBOOT the move is only queued. old.dll keeps its content until
    // the restart, where the single queued step replaces it with new.dll's.
    ASSERT_TRUE(win::MoveFileExA("C:\\new.dll", "C:\\old.dll", win::MOVEFILE_DELAY_UNTIL_REBOOT));
    EXPECT_EQ(readHostFile(driveHost('C') / "old.dll"), "old");
    auto steps = win::RestartMachine();
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_TRUE(steps[0].done) << steps[0].error;
    EXPECT_EQ(readHostFile(driveHost('C') / "old.dll"), "new");
    // The restart also ended the in-use mark on old.dll, so an ordinary delete now succeeds.
    EXPECT_TRUE(win::DeleteFileA("C:\\old.dll"));  // no longer in use
}

}  // namespace
