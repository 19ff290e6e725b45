// Events and file mappings: reset modes, names, views, and the trace channel
// between two processes of one machine.

#include "MachineFixture.h"
#include "HostFiles.h"

#include "win/Machine.h"
#include "win/NamedObjects.h"
#include "win/Programs.h"
#include "win/errors.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs sysprobe as a separate process of the same machine, for tests that need a second process to
// create, hold or send through named objects.
class NamedObjectsTest : public testsupport::MachineFixture {
protected:
    // Starts sysprobe with arguments; the process handle.
    win::HANDLE startProbe(const std::string& arguments, win::DWORD* pid = nullptr) {
        // "SYSPROBE" is found through the Programs entry that SetUp adds.
        std::string command = "SYSPROBE " + arguments;
        win::STARTUPINFOA si{};
        win::PROCESS_INFORMATION pi{};
        EXPECT_TRUE(win::CreateProcessA(nullptr, command.data(), nullptr, nullptr, win::FALSE, 0, nullptr, nullptr, &si, &pi))
            << win::lastProgramDiagnostic();
        // Only the process handle is kept; the caller waits on it, reads its exit code and must
        // close it.
        win::CloseHandle(pi.hThread);
        if (pid) *pid = pi.dwProcessId;
        return pi.hProcess;
    }
    void SetUp() override {
        testsupport::MachineFixture::SetUp();
        // Maps the program name to the built probe program, so that startProbe's command lines
        // resolve.
        setProfile("Programs", "SYSPROBE", SYSPROBE_PATH);
    }
    // Waits until an event of the name exists (another process creates it).
    bool waitForEvent(const char* name) {
        // Tries up to 2000 times, 5 ms apart, which gives the other process about 10 s; each
        // handle that is found is closed at once.
        for (int i = 0; i < 2000; ++i) {
            if (win::HANDLE h = win::OpenEventA(win::SYNCHRONIZE, win::FALSE, name)) {
                win::CloseHandle(h);
                return true;
            }
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
};

TEST_F(NamedObjectsTest, AutoResetLetsOneWaiterThroughManualResetAll) {
    // The same steps run once with an auto-reset event and once with a manual-reset event.
    for (bool manual : {false, true}) {
        win::HANDLE event = win::CreateEventA(nullptr, manual, win::FALSE, nullptr);
        ASSERT_NE(event, 0u);
        EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_TIMEOUT);

        std::atomic<int> through{0};
        std::vector<std::thread> waiters;
        // Three waiters, each with a 300 ms timeout, which is longer than the 50 ms pause before
        // SetEvent.
        for (int i = 0; i < 3; ++i)
            waiters.emplace_back([&] {
                if (win::WaitForSingleObject(event, 300) == win::WAIT_OBJECT_0) ++through;
            });
        // The pause lets the waiters block first; a waiter that arrived after SetEvent would find
        // an auto event already taken.
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(win::SetEvent(event));
        for (auto& t : waiters) t.join();
        EXPECT_EQ(through.load(), manual ? 3 : 1) << (manual ? "manual" : "auto");
        // A manual event stays signalled until reset; an auto event was reset
        // by the waiter it let through.
        EXPECT_EQ(win::WaitForSingleObject(event, 0), manual ? win::WAIT_OBJECT_0 : win::WAIT_TIMEOUT);
        // Both kinds end unsignalled after ResetEvent.
        ASSERT_TRUE(win::ResetEvent(event));
        EXPECT_EQ(win::WaitForSingleObject(event, 0), win::WAIT_TIMEOUT);
        EXPECT_TRUE(win::CloseHandle(event));
    }
}

TEST_F(NamedObjectsTest, NamesOpenTheSameObjectAndKindsDoNotMix) {
    win::HANDLE a = win::CreateEventA(nullptr, win::TRUE, win::FALSE, "Vantor.Event");
    ASSERT_NE(a, 0u);
    EXPECT_EQ(win::GetLastError(), 0u);
    // A second create with an existing name opens the existing event: its own auto-reset and
    // initial-signalled arguments are ignored, and ERROR_ALREADY_EXISTS is set.
    win::HANDLE b = win::CreateEventA(nullptr, win::FALSE, win::TRUE, "Vantor.Event");
    ASSERT_NE(b, 0u);
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_ALREADY_EXISTS);
    EXPECT_EQ(win::WaitForSingleObject(b, 0), win::WAIT_TIMEOUT) << "the existing event keeps its state";
    win::SetEvent(a);
    EXPECT_EQ(win::WaitForSingleObject(b, 0), win::WAIT_OBJECT_0);
    EXPECT_EQ(win::WaitForSingleObject(b, 0), win::WAIT_OBJECT_0) << "and its manual reset";

    // Event names are matched with their case, so the lower-case name finds nothing.
    EXPECT_EQ(win::OpenEventA(win::EVENT_ALL_ACCESS, win::FALSE, "vantor.event"), 0u) << "names keep their case";
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_FILE_NOT_FOUND);
    // A name already held by an event cannot be taken by a mapping.
    EXPECT_EQ(win::CreateFileMappingA(win::INVALID_HANDLE_VALUE, nullptr, win::PAGE_READWRITE, 0, 512, "Vantor.Event"), 0u);
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_INVALID_HANDLE);

    // The "Global\" prefix is expected to name the same event as the bare name.
    win::HANDLE waitOnly = win::OpenEventA(win::SYNCHRONIZE, win::FALSE, "Global\\Vantor.Event");
    ASSERT_NE(waitOnly, 0u);
    EXPECT_FALSE(win::ResetEvent(waitOnly)) << "a handle without EVENT_MODIFY_STATE cannot change it";
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_ACCESS_DENIED);

    for (win::HANDLE h : {a, b, waitOnly}) EXPECT_TRUE(win::CloseHandle(h));
    // Once all three handles are closed, the name no longer opens anything, and a new create gives
    // a fresh, unsignalled event with error 0.
    EXPECT_EQ(win::OpenEventA(win::EVENT_ALL_ACCESS, win::FALSE, "Vantor.Event"), 0u) << "gone with its last handle";
    win::HANDLE fresh = win::CreateEventA(nullptr, win::TRUE, win::FALSE, "Vantor.Event");
    EXPECT_EQ(win::GetLastError(), 0u);
    EXPECT_EQ(win::WaitForSingleObject(fresh, 0), win::WAIT_TIMEOUT);
    win::CloseHandle(fresh);
}

TEST_F(NamedObjectsTest, MappingViewsShareMemoryAndOutliveTheirHandle) {
    // A 70000-byte mapping with no file behind it; the writer's view covers all of it because it
    // asks for 0 bytes.
    win::HANDLE m = win::CreateFileMappingA(win::INVALID_HANDLE_VALUE, nullptr, win::PAGE_READWRITE, 0, 70000, "Buf");
    ASSERT_NE(m, 0u);
    auto* writer = static_cast<char*>(win::MapViewOfFile(m, win::FILE_MAP_WRITE, 0, 0, 0));
    ASSERT_NE(writer, nullptr);
    win::HANDLE m2 = win::OpenFileMappingA(win::FILE_MAP_READ, win::FALSE, "Buf");
    ASSERT_NE(m2, 0u);
    // The reader starts at offset 65536, so writer + 65536 and reader are the same memory.
    auto* reader = static_cast<const char*>(win::MapViewOfFile(m2, win::FILE_MAP_READ, 0, 65536, 0));
    ASSERT_NE(reader, nullptr);
    std::strcpy(writer + 65536, "shared");
    EXPECT_STREQ(reader, "shared");

    struct Row {
        win::DWORD access;
        win::DWORD offset;
        win::SIZE_T bytes;
        win::LONG error;
    };
    // Refused views: write access on a handle opened to read; offset 4096, which is not a multiple
    // of 65536; 70001 bytes, one more than the mapping has; and offset 131072, past its end.
    const Row refused[] = {
        {win::FILE_MAP_WRITE, 0, 0, win::ERROR_ACCESS_DENIED},  // the handle was opened to read
        {win::FILE_MAP_READ, 4096, 0, win::ERROR_MAPPED_ALIGNMENT},
        {win::FILE_MAP_READ, 0, 70001, win::ERROR_ACCESS_DENIED},
        {win::FILE_MAP_READ, 131072, 0, win::ERROR_ACCESS_DENIED},
    };
    for (const auto& row : refused) {
        EXPECT_EQ(win::MapViewOfFile(m2, row.access, 0, row.offset, row.bytes), nullptr) << row.offset;
        EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), row.error) << row.offset;
    }

    // Both handles are closed while the views stay mapped; the data stays readable until the views
    // are unmapped.
    win::CloseHandle(m);
    win::CloseHandle(m2);
    EXPECT_STREQ(reader, "shared") << "a view keeps the mapping";
    EXPECT_TRUE(win::UnmapViewOfFile(writer));
    EXPECT_TRUE(win::UnmapViewOfFile(reader));
    // A second unmap of the same address fails with ERROR_INVALID_ADDRESS.
    EXPECT_FALSE(win::UnmapViewOfFile(reader));
    EXPECT_EQ(static_cast<win::LONG>(win::GetLastError()), win::ERROR_INVALID_ADDRESS);
    // A mapping with no file behind it needs a nonzero size, and 0x1234 is not a file handle, so
    // both calls return 0.
    EXPECT_EQ(win::CreateFileMappingA(win::INVALID_HANDLE_VALUE, nullptr, win::PAGE_READWRITE, 0, 0, nullptr), 0u);
    EXPECT_EQ(win::CreateFileMappingA(0x1234, nullptr, win::PAGE_READWRITE, 0, 10, nullptr), 0u);
}

TEST_F(NamedObjectsTest, MachinesDoNotSeeEachOthersObjects) {
    win::HANDLE here = win::CreateEventA(nullptr, win::TRUE, win::TRUE, "ZIDEVEDA_DATA_READY");
    ASSERT_NE(here, 0u);
    // A second machine is created in a temporary folder. Once it is opened, the event of the
    // fixture's machine is not visible.
    testsupport::TempFolder other;
    std::string error;
    ASSERT_TRUE(win::Machine::create(other.path() / "m", "win98", &error)) << error;
    ASSERT_TRUE(win::Machine::open(other.path() / "m", &error)) << error;
    EXPECT_EQ(win::OpenEventA(win::SYNCHRONIZE, win::FALSE, "ZIDEVEDA_DATA_READY"), 0u);
    // Back on the fixture's machine the event is still there, because "here" is still open.
    reopen();
    win::HANDLE again = win::OpenEventA(win::SYNCHRONIZE, win::FALSE, "ZIDEVEDA_DATA_READY");
    EXPECT_NE(again, 0u);
    win::CloseHandle(again);
    win::CloseHandle(here);
}

// The sender's side of the trace channel, as the setup library sends a line.
bool sendTrace(const std::string& text) {
    // The monitor creates these three objects; if any of them is missing, nothing is sent.
    win::HANDLE bufferReady = win::OpenEventA(win::EVENT_ALL_ACCESS, win::FALSE, "ZIDEVEDA_BUFFER_READY");
    win::HANDLE dataReady = win::OpenEventA(win::EVENT_ALL_ACCESS, win::FALSE, "ZIDEVEDA_DATA_READY");
    win::HANDLE buffer = win::OpenFileMappingA(win::FILE_MAP_WRITE, win::FALSE, "ZIDEVEDA_BUFFER");
    bool sent = false;
    // Waits up to 10 s until the monitor says its buffer is free.
    if (bufferReady && dataReady && buffer && win::WaitForSingleObject(bufferReady, 10000) == win::WAIT_OBJECT_0) {
        if (auto* view = static_cast<char*>(win::MapViewOfFile(buffer, win::FILE_MAP_WRITE, 0, 0, 512))) {
            win::DWORD pid = win::GetCurrentProcessId();
            // Layout of the buffer: the sender's process id in the first 4 bytes, then the text
            // and its terminating zero.
            std::memcpy(view, &pid, 4);
            std::memcpy(view + 4, text.c_str(), text.size() + 1);
            win::UnmapViewOfFile(view);
            // The data event is set only after the view is unmapped, so the monitor reads a
            // complete line.
            sent = win::SetEvent(dataReady);
        }
    }
    // Only the handles that were opened are closed.
    for (win::HANDLE h : {bufferReady, dataReady, buffer})
        if (h) win::CloseHandle(h);
    return sent;
}

TEST_F(NamedObjectsTest, TraceLinesCrossFromTwoProcessesToTheMonitor) {
    auto log = machineFolder() / "monitor.txt";
    // The monitor is expected to write each line to the log and to exit with 0 once the two lines
    // below have arrived.
    win::HANDLE monitor = startProbe("monitor 2 " + log.string());
    // The monitor creates the buffer event, so sending before it exists would fail.
    ASSERT_TRUE(waitForEvent("ZIDEVEDA_BUFFER_READY"));

    ASSERT_TRUE(sendTrace("FindPreviousVersion - VU10 key not found\r\n"));
    win::DWORD childPid = 0;
    // The second line comes from a child process, which shows the channel works across processes;
    // its id is needed for the expected log.
    win::HANDLE sender = startProbe("send \"Launching:\"", &childPid);
    EXPECT_EQ(win::WaitForSingleObject(sender, 20000), win::WAIT_OBJECT_0);
    win::DWORD code = 1;
    win::GetExitCodeProcess(sender, &code);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(win::WaitForSingleObject(monitor, 20000), win::WAIT_OBJECT_0);
    win::GetExitCodeProcess(monitor, &code);
    EXPECT_EQ(code, 0u);

    std::ostringstream expected;
    // Each log line is the sender's id, a space, the text and a "\n"; the first text already ends
    // in "\r\n", so it ends in "\r\n\n".
    expected << win::GetCurrentProcessId() << " FindPreviousVersion - VU10 key not found\r\n\n"
             << childPid << " Launching:\n";
    EXPECT_EQ(testsupport::readHostFile(log), expected.str());
    win::CloseHandle(sender);
    win::CloseHandle(monitor);

    // With the monitor gone its objects are gone too, so sendTrace fails when it opens them.
    EXPECT_FALSE(sendTrace("nobody listens")) << "with the monitor gone nothing is sent";
}

TEST_F(NamedObjectsTest, ObjectOfAKilledProcessIsGone) {
    // The probe, given "hold", creates the named event and keeps it open until it is killed.
    win::HANDLE holder = startProbe("hold Left.Behind");
    ASSERT_TRUE(waitForEvent("Left.Behind"));
    ASSERT_TRUE(win::TerminateProcess(holder, 9));
    ASSERT_EQ(win::WaitForSingleObject(holder, 20000), win::WAIT_OBJECT_0);
    win::CloseHandle(holder);

    EXPECT_EQ(win::OpenEventA(win::SYNCHRONIZE, win::FALSE, "Left.Behind"), 0u);
    win::HANDLE fresh = win::CreateEventA(nullptr, win::TRUE, win::FALSE, "Left.Behind");
    ASSERT_NE(fresh, 0u);
    // Error 0 means that killing the holder released its handles, so the name was free again.
    EXPECT_EQ(win::GetLastError(), 0u) << "a new object, not the dead process's";
    EXPECT_EQ(win::WaitForSingleObject(fresh, 0), win::WAIT_TIMEOUT);
    win::CloseHandle(fresh);
}

}  // namespace
