// Copy, move, delete and folders.

#include "HostFiles.h"
#include "MachineFixture.h"

#include "win/FileApi.h"
#include "win/FileOps.h"
#include "win/FindFile.h"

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

class FileOps : public testsupport::MachineFixture {};

DWORD lastError() { return win::GetLastError(); }
DWORD code(LONG e) { return static_cast<DWORD>(e); }

TEST_F(FileOps, CopyKeepsContentTimeAndAttributes) {
    // The file is created on the host side of drive C, so it reaches the machine as an ordinary
    // file with no attributes set through the API yet.
    writeHostFile(driveHost('C') / "src.txt", "payload");
    // Making the source read-only first lets the test check that CopyFileA carries attributes over
    // to the copy.
    ASSERT_TRUE(win::SetFileAttributesA("C:\\src.txt", win::FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(win::CopyFileA("C:\\src.txt", "A:\\copy.txt", TRUE));
    EXPECT_EQ(readHostFile(driveHost('A') / "copy.txt"), "payload");
    // The copy keeps READONLY from its source and also gains ARCHIVE.
    EXPECT_EQ(win::GetFileAttributesA("A:\\copy.txt"), win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_ARCHIVE);
    win::WIN32_FIND_DATAA original{}, copy{};
    // Searching for each file by its exact name fills a find record whose last-write time is
    // compared; each search handle is closed at once.
    win::FindClose(win::FindFirstFileA("C:\\src.txt", &original));
    win::FindClose(win::FindFirstFileA("A:\\copy.txt", &copy));
    EXPECT_EQ(win::CompareFileTime(&original.ftLastWriteTime, &copy.ftLastWriteTime), 0);
    // An existing target: refused when asked, and a read-only one always.
    EXPECT_FALSE(win::CopyFileA("C:\\src.txt", "A:\\copy.txt", TRUE));
    EXPECT_EQ(lastError(), code(win::ERROR_FILE_EXISTS));
    // With FALSE an overwrite is allowed in principle, but the copy made above is read-only, so
    // access is denied.
    EXPECT_FALSE(win::CopyFileA("C:\\src.txt", "A:\\copy.txt", FALSE));
    EXPECT_EQ(lastError(), code(win::ERROR_ACCESS_DENIED));
    EXPECT_FALSE(win::CopyFileA("C:\\none.txt", "A:\\x.txt", FALSE));
    EXPECT_EQ(lastError(), code(win::ERROR_FILE_NOT_FOUND));
    // The target folder is missing, which is a path error rather than a file error.
    EXPECT_FALSE(win::CopyFileA("C:\\src.txt", "C:\\NoFolder\\x.txt", FALSE));
    EXPECT_EQ(lastError(), code(win::ERROR_PATH_NOT_FOUND));
}

TEST_F(FileOps, CopyFromTheCdRomIsReadOnlyLikeItsSource) {
    // The disc content is written under the machine folder's drives/d before reopen, so the
    // reopened machine sees it on D.
    writeHostFile(machineFolder() / "drives" / "d" / "media" / "tone.wav", "RIFF");
    reopen();
    ASSERT_TRUE(win::CopyFileA("D:\\media\\tone.wav", "C:\\TEMP\\tone.wav", FALSE));
    EXPECT_EQ(readHostFile(driveHost('C') / "TEMP" / "tone.wav"), "RIFF");
    // The read-only bit the disc file carries stays on the copy, so DeleteFileA fails until the
    // attributes are cleared to 0.
    EXPECT_TRUE(win::GetFileAttributesA("C:\\TEMP\\tone.wav") & win::FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(win::DeleteFileA("C:\\TEMP\\tone.wav"));
    ASSERT_TRUE(win::SetFileAttributesA("C:\\TEMP\\tone.wav", 0));
    EXPECT_TRUE(win::DeleteFileA("C:\\TEMP\\tone.wav"));
}

TEST_F(FileOps, MoveRenamesWithinADriveAndCopiesFilesAcrossDrives) {
    writeHostFile(driveHost('C') / "Old" / "a.txt", "a");
    ASSERT_TRUE(win::SetFileAttributesA("C:\\Old\\a.txt", win::FILE_ATTRIBUTE_HIDDEN));
    // Moving a folder within one drive is a rename, and its files and their attributes go with it.
    ASSERT_TRUE(win::MoveFileA("C:\\Old", "C:\\New"));
    EXPECT_EQ(readHostFile(driveHost('C') / "New" / "a.txt"), "a");
    EXPECT_EQ(win::GetFileAttributesA("C:\\New\\a.txt"), win::FILE_ATTRIBUTE_HIDDEN);  // attributes move along
    EXPECT_EQ(win::GetFileAttributesA("C:\\Old\\a.txt"), win::INVALID_FILE_ATTRIBUTES);

    // Across drives a file move ends with the source gone from the host, as the exists check below
    // confirms.
    ASSERT_TRUE(win::MoveFileA("C:\\New\\a.txt", "A:\\a.txt"));
    EXPECT_EQ(readHostFile(driveHost('A') / "a.txt"), "a");
    EXPECT_FALSE(std::filesystem::exists(driveHost('C') / "New" / "a.txt"));

    // A folder, unlike a file, can't be moved to another drive.
    EXPECT_FALSE(win::MoveFileA("C:\\New", "A:\\New"));
    EXPECT_EQ(lastError(), code(win::ERROR_NOT_SAME_DEVICE));
    writeHostFile(driveHost('C') / "b.txt", "b");
    writeHostFile(driveHost('C') / "c.txt", "c");
    // MoveFileA does not overwrite: an existing target gives ALREADY_EXISTS.
    EXPECT_FALSE(win::MoveFileA("C:\\b.txt", "C:\\c.txt"));
    EXPECT_EQ(lastError(), code(win::ERROR_ALREADY_EXISTS));
    // Moving a folder into itself is refused with ACCESS_DENIED.
    EXPECT_FALSE(win::MoveFileA("C:\\New", "C:\\New\\Inside"));
    EXPECT_EQ(lastError(), code(win::ERROR_ACCESS_DENIED));
    // A change of case only is a rename of the same entry.
    EXPECT_TRUE(win::MoveFileA("C:\\b.txt", "C:\\B.TXT"));
    EXPECT_TRUE(std::filesystem::exists(driveHost('C') / "B.TXT"));
}

TEST_F(FileOps, MoveFileExIsAnNtCall) {
    writeHostFile(driveHost('C') / "x.txt", "x");
    // Under the default platform setting MoveFileExA fails as not implemented; setting the System
    // platform to nt makes it work.
    EXPECT_FALSE(win::MoveFileExA("C:\\x.txt", "C:\\y.txt", 0));
    EXPECT_EQ(lastError(), code(win::ERROR_CALL_NOT_IMPLEMENTED));
    setProfile("System", "platform", "nt");
    writeHostFile(driveHost('C') / "y.txt", "y");
    // With REPLACE_EXISTING the existing y.txt takes x.txt's content.
    EXPECT_TRUE(win::MoveFileExA("C:\\x.txt", "C:\\y.txt", win::MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(readHostFile(driveHost('C') / "y.txt"), "x");
}

TEST_F(FileOps, FoldersAreCreatedAndRemovedOnlyWhenEmpty) {
    EXPECT_TRUE(win::CreateDirectoryA("C:\\Dir", nullptr));
    // Folder names compare without regard to case, so "c:\DIR" collides with the folder just made.
    EXPECT_FALSE(win::CreateDirectoryA("c:\\DIR", nullptr));
    EXPECT_EQ(lastError(), code(win::ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(win::CreateDirectoryA("C:\\Missing\\Dir", nullptr));
    EXPECT_EQ(lastError(), code(win::ERROR_PATH_NOT_FOUND));
    writeHostFile(driveHost('C') / "Dir" / "f.txt", "f");
    EXPECT_FALSE(win::RemoveDirectoryA("C:\\Dir"));
    EXPECT_EQ(lastError(), code(win::ERROR_DIR_NOT_EMPTY));
    // RemoveDirectoryA on a file and DeleteFileA on a folder each fail, with different error
    // codes.
    EXPECT_FALSE(win::RemoveDirectoryA("C:\\Dir\\f.txt"));
    EXPECT_EQ(lastError(), code(win::ERROR_DIRECTORY));
    EXPECT_FALSE(win::DeleteFileA("C:\\Dir"));
    EXPECT_EQ(lastError(), code(win::ERROR_ACCESS_DENIED));
    EXPECT_TRUE(win::DeleteFileA("C:\\Dir\\f.txt"));
    EXPECT_TRUE(win::RemoveDirectoryA("C:\\Dir"));
    // The drive root can't be removed, and no folder can be created on D.
    EXPECT_FALSE(win::RemoveDirectoryA("C:\\"));
    EXPECT_FALSE(win::CreateDirectoryA("D:\\New", nullptr));
    EXPECT_EQ(lastError(), code(win::ERROR_ACCESS_DENIED));
}

TEST_F(FileOps, ANewFileOfAnOldNameDoesNotInheritItsAttributes) {
    // The name first holds a file marked SYSTEM; after it is deleted, a file created under the
    // same name starts with ARCHIVE only.
    writeHostFile(driveHost('C') / "f.txt", "1");
    ASSERT_TRUE(win::SetFileAttributesA("C:\\f.txt", win::FILE_ATTRIBUTE_SYSTEM));
    ASSERT_TRUE(win::DeleteFileA("C:\\f.txt"));
    win::HANDLE h = win::CreateFileA("C:\\f.txt", win::GENERIC_WRITE, 0, nullptr, win::CREATE_NEW, 0, 0);
    ASSERT_NE(h, win::INVALID_HANDLE_VALUE);
    win::CloseHandle(h);
    EXPECT_EQ(win::GetFileAttributesA("C:\\f.txt"), win::FILE_ATTRIBUTE_ARCHIVE);
}

}  // namespace
