#pragma once
// A host process started for a Windows program, and its end. Several
// handles (the process and its thread) share one HostProcess; the exit
// status is collected once and kept. A process whose handles are all closed
// before it ends is collected later, so that no finished child stays behind
// as a zombie.

#include "win/types.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace win {

class HostProcess {
public:
    // Starts program with arguments (argv[0] is the program), in folder
    // workingDir when it is not empty, with extra variables added to (or
    // replacing those of) this process's host environment. Null and *error
    // (an errno value) when the host cannot start it.
    static std::shared_ptr<HostProcess> start(const std::filesystem::path& program,
                                              const std::vector<std::string>& arguments,
                                              const std::filesystem::path& workingDir,
                                              const std::vector<std::pair<std::string, std::string>>& variables,
                                              int* error);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    pid_t pid() const { return pid_; }
    // True once the process has ended; waits up to timeoutMs (0: only looks,
    // 0xFFFFFFFF: no limit).
    bool waitForExit(DWORD timeoutMs);
    // The exit code: what the process passed to exit, the code given to
    // terminate(), or 128 + the signal that ended it otherwise.
    std::optional<DWORD> exitCode();
    bool terminate(DWORD exitCode);

private:
    HostProcess() = default;
    bool collect(bool block);  // with mutex_ held

    std::mutex mutex_;
    pid_t pid_ = -1;
    int pidfd_ = -1;
    std::optional<DWORD> exitCode_;
    std::optional<DWORD> terminateCode_;
};

}  // namespace win
