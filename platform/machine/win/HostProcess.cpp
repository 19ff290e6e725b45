/*
 * Starts host programs with posix_spawn and tracks their end. A HostProcess holds the pid, a pidfd
 * when the kernel offers one, and the exit code once collect has read it; every public call takes
 * mutex_ and goes through collect, so the status is read by waitpid at most once and then kept. A
 * process still running when its HostProcess is destroyed joins a shared orphan list, which
 * collectOrphans sweeps without blocking on each start.
 */
#include "win/HostProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace win {
namespace {

// How often a wait looks again where the host cannot report the end of a
// process through a descriptor.
constexpr auto kPollInterval = std::chrono::milliseconds(2);

// Children whose handles were all closed while they still ran.
std::mutex& orphansMutex() {
    static std::mutex m;
    return m;
}
std::vector<pid_t>& orphans() {
    static std::vector<pid_t> list;
    return list;
}

// Reaps what has ended without waiting; a pid is dropped when waitpid returns it or reports
// ECHILD, which means it is no longer a child to wait for.
void collectOrphans() {
    std::lock_guard lock(orphansMutex());
    auto& list = orphans();
    std::erase_if(list, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

int openPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    long fd = syscall(SYS_pidfd_open, pid, 0);
    return fd < 0 ? -1 : static_cast<int>(fd);
#else
    (void)pid;
    return -1;
#endif
}

}  // namespace

std::shared_ptr<HostProcess> HostProcess::start(const std::filesystem::path& program,
                                                const std::vector<std::string>& arguments,
                                                const std::filesystem::path& workingDir,
                                                const std::vector<std::pair<std::string, std::string>>& variables,
                                                int* error) {
    collectOrphans();

    // argStrings owns the text that argv points into, so it must outlive the posix_spawn call.
    std::vector<std::string> argStrings;
    argStrings.push_back(program.string());
    argStrings.insert(argStrings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : argStrings) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The host environment and the extra variables merge in a map keyed by name, so a variable
    // replaces the host entry of the same name and envp comes out sorted; host entries without '='
    // are dropped.
    std::map<std::string, std::string> env;
    for (char** e = environ; e && *e; ++e) {
        std::string_view entry(*e);
        auto eq = entry.find('=');
        if (eq != std::string_view::npos) env[std::string(entry.substr(0, eq))] = std::string(entry.substr(eq + 1));
    }
    for (const auto& [name, value] : variables) env[name] = value;
    std::vector<std::string> envStrings;
    for (const auto& [name, value] : env) envStrings.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    pid_t pid = -1;
    // The program path is used as given; posix_spawn does not search PATH.
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        *error = rc;
        return nullptr;
    }
    std::shared_ptr<HostProcess> process(new HostProcess());
    process->pid_ = pid;
    // Without a pidfd, -1 here makes waitForExit fall back to sleeping between checks.
    process->pidfd_ = openPidFd(pid);
    return process;
}

HostProcess::~HostProcess() {
    {
        std::lock_guard lock(mutex_);
        // Takes mutex_ and then the orphan lock; collectOrphans takes only the latter, so the two
        // never wait on each other in the opposite order.
        if (!exitCode_ && !collect(false) && pid_ > 0) {
            std::lock_guard orphanLock(orphansMutex());
            orphans().push_back(pid_);
        }
    }
    if (pidfd_ >= 0) ::close(pidfd_);
}

bool HostProcess::collect(bool block) {
    if (exitCode_) return true;
    int status = 0;
    pid_t r;
    do {
        // Retries when a signal interrupts the wait.
        r = waitpid(pid_, &status, block ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    if (r < 0) {
        // Someone else collected it (or it is not our child): it has ended,
        // with nothing known of how.
        exitCode_ = terminateCode_.value_or(0);
        return true;
    }
    // A code given to terminate wins over the status, so terminate(5) reports 5 and not 128 +
    // SIGKILL; a plain SIGKILL without terminate reports 137.
    if (terminateCode_) exitCode_ = *terminateCode_;
    else if (WIFEXITED(status)) exitCode_ = static_cast<DWORD>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status)) exitCode_ = static_cast<DWORD>(128 + WTERMSIG(status));
    else exitCode_ = 0;
    return true;
}

bool HostProcess::waitForExit(DWORD timeoutMs) {
    using clock = std::chrono::steady_clock;
    const bool forever = timeoutMs == 0xFFFFFFFFu;
    // With timeoutMs 0 one collect runs, then left is at most zero and the call returns false.
    const auto deadline = clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (collect(false)) return true;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
        if (!forever && left.count() <= 0) return false;
        if (pidfd_ >= 0) {
            pollfd p{pidfd_, POLLIN, 0};
            // Each poll waits at most a second, and the loop then collects again; the pidfd
            // becomes readable when the process ends.
            int ms = forever ? 1000 : static_cast<int>(std::min<long long>(left.count(), 1000));
            ::poll(&p, 1, ms);
        } else {
            std::this_thread::sleep_for(forever ? kPollInterval : std::min<clock::duration>(kPollInterval, left));
        }
    }
}

std::optional<DWORD> HostProcess::exitCode() {
    std::lock_guard lock(mutex_);
    collect(false);
    return exitCode_;
}

bool HostProcess::terminate(DWORD code) {
    std::lock_guard lock(mutex_);
    // An ended process is not killed again and false is returned.
    if (collect(false)) return false;
    // Stored before the kill so that collect, whenever it runs, reports this code.
    terminateCode_ = code;
    return ::kill(pid_, SIGKILL) == 0;
}

}  // namespace win
