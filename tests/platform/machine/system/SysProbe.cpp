// sysprobe: the other process of the system-call tests.
//
//   sysprobe record OUTFILE CODE ARGS...  writes ARGS, one a line, to the host
//                                         file OUTFILE and exits with CODE
//   sysprobe env OUTFILE NAME...          writes the Windows variables NAME
//                                         ("NAME=value" or "NAME missing")
//                                         and the host folder it runs in
//                                         ("cwd=...")
//   sysprobe sleep MS                     sleeps MS host milliseconds
//   sysprobe monitor COUNT OUTFILE        the debug monitor of the trace
//                                         channel: receives COUNT lines and
//                                         writes "pid text" for each
//   sysprobe send TEXT                    sends TEXT over the trace channel
//   sysprobe hold NAME                    creates the signalled manual event
//                                         NAME and waits to be killed

#include "win/Environment.h"
#include "win/NamedObjects.h"
#include "win/Programs.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

// The trace channel's objects and the size of its buffer.
constexpr const char* kDataReady = "ZIDEVEDA_DATA_READY";
constexpr const char* kBufferReady = "ZIDEVEDA_BUFFER_READY";
constexpr const char* kBuffer = "ZIDEVEDA_BUFFER";
constexpr win::DWORD kBufferSize = 512;
constexpr win::DWORD kSendTimeoutMs = 10000;

int record(int argc, char** argv) {
    std::ofstream out(argv[2]);
    for (int i = 4; i < argc; ++i) out << argv[i] << "\n";
    return std::atoi(argv[3]);
}

int env(int argc, char** argv) {
    std::ofstream out(argv[2]);
    for (int i = 3; i < argc; ++i) {
        char value[1024];
        win::DWORD n = win::GetEnvironmentVariableA(argv[i], value, sizeof value);
        if (n == 0 || n >= sizeof value) out << argv[i] << " missing\n";
        else out << argv[i] << "=" << value << "\n";
    }
    out << "cwd=" << std::filesystem::current_path().string() << "\n";
    return 0;
}

int monitor(int count, const char* outFile) {
    // The event senders wait for comes last, so that a sender that finds it
    // finds the other two as well.
    win::HANDLE buffer = win::CreateFileMappingA(win::INVALID_HANDLE_VALUE, nullptr, win::PAGE_READWRITE, 0,
                                                 kBufferSize, kBuffer);
    win::HANDLE dataReady = win::CreateEventA(nullptr, win::FALSE, win::FALSE, kDataReady);
    win::HANDLE bufferReady = win::CreateEventA(nullptr, win::FALSE, win::FALSE, kBufferReady);
    if (!bufferReady || !dataReady || !buffer) return 3;
    auto* view = static_cast<const char*>(win::MapViewOfFile(buffer, win::FILE_MAP_READ, 0, 0, 0));
    if (!view) return 4;
    std::ofstream out(outFile);
    for (int i = 0; i < count; ++i) {
        win::SetEvent(bufferReady);
        if (win::WaitForSingleObject(dataReady, 20000) != win::WAIT_OBJECT_0) return 5;
        std::uint32_t pid = 0;
        std::memcpy(&pid, view, sizeof pid);
        out << pid << " " << std::string(view + 4, strnlen(view + 4, kBufferSize - 4)) << "\n";
        out.flush();
    }
    win::UnmapViewOfFile(view);
    win::CloseHandle(buffer);
    win::CloseHandle(dataReady);
    win::CloseHandle(bufferReady);
    return 0;
}

// The sender's side of the trace channel.
int sendTrace(const char* text) {
    win::HANDLE bufferReady = win::OpenEventA(win::EVENT_ALL_ACCESS, win::FALSE, kBufferReady);
    win::HANDLE dataReady = win::OpenEventA(win::EVENT_ALL_ACCESS, win::FALSE, kDataReady);
    win::HANDLE buffer = win::OpenFileMappingA(win::FILE_MAP_WRITE, win::FALSE, kBuffer);
    int rc = 1;
    if (bufferReady && dataReady && buffer && win::WaitForSingleObject(bufferReady, kSendTimeoutMs) == win::WAIT_OBJECT_0) {
        if (auto* view = static_cast<char*>(win::MapViewOfFile(buffer, win::FILE_MAP_WRITE, 0, 0, 0))) {
            std::uint32_t pid = win::GetCurrentProcessId();
            std::memcpy(view, &pid, sizeof pid);
            std::size_t n = strnlen(text, kBufferSize - 5);
            std::memcpy(view + 4, text, n);
            view[4 + n] = 0;
            win::UnmapViewOfFile(view);
            win::SetEvent(dataReady);
            rc = 0;
        }
    }
    for (win::HANDLE h : {bufferReady, dataReady, buffer})
        if (h) win::CloseHandle(h);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "record" && argc >= 4) return record(argc, argv);
    if (mode == "env" && argc >= 3) return env(argc, argv);
    if (mode == "sleep" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if (mode == "monitor" && argc == 4) return monitor(std::atoi(argv[2]), argv[3]);
    if (mode == "send" && argc == 3) return sendTrace(argv[2]);
    if (mode == "hold" && argc == 3) {
        if (!win::CreateEventA(nullptr, win::TRUE, win::TRUE, argv[2])) return 3;
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::fprintf(stderr, "sysprobe: unknown mode\n");
    return 2;
}
