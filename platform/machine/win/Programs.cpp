/*
 * Starts host programs for WinExec, ShellExecuteA and CreateProcessA. Each entry point works out a
 * program name and its argument text and hands them to start. start maps them through the program
 * map, resolves an optional Windows folder under the machine lock, builds the host variables that
 * carry the machine and the Windows environment, and starts the host process. A failure comes back
 * as a Windows error, which the two older calls turn into their small numbers with oldStyleError;
 * the failure is also kept in words per thread for lastProgramDiagnostic. CreateProcessA wraps one
 * HostProcess in two kernel objects, which GetExitCodeProcess and TerminateProcess later find by
 * handle.
 */
#include "win/Programs.h"

#include "win/CommandLine.h"
#include "win/Environment.h"
#include "win/HostProcess.h"
#include "win/Machine.h"
#include "win/PathResolver.h"
#include "win/ProgramMap.h"
#include "win/errors.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace win {
namespace {

// What WinExec and ShellExecuteA answer on success: any value above 32
// will do, and these are the ones the platform gives.
constexpr UINT kWinExecSuccess = 33;
constexpr UINT kShellExecuteSuccess = 42;
// The old error answer for "not a program".
constexpr UINT kBadFormat = 11;
constexpr LONG kErrorBadFormat = 11;

// Each thread's account of its last failed start. start clears it on entry, so after a successful
// start it is empty.
thread_local std::string diagnostic;

// A waitable handle over a shared HostProcess. The process and thread handles of one
// CreateProcessA share the same HostProcess, so waiting on either one waits for the same exit;
// only kind() tells them apart.
class ProcessObject : public WaitableObject {
public:
    ProcessObject(std::shared_ptr<HostProcess> process, const char* kindName)
        : process_(std::move(process)), kind_(kindName) {}
    const char* kind() const override { return kind_; }
    // Signalled once the host process has exited within the timeout, otherwise WAIT_TIMEOUT.
    DWORD wait(DWORD timeoutMs) override { return process_->waitForExit(timeoutMs) ? WAIT_OBJECT_0 : WAIT_TIMEOUT; }
    HostProcess& process() { return *process_; }

private:
    std::shared_ptr<HostProcess> process_;
    const char* kind_;
};

// Turns the errno of a failed host start into a Windows error; any errno not listed becomes
// ERROR_GEN_FAILURE. For example ENOEXEC gives 11, which oldStyleError then answers as kBadFormat.
DWORD errnoToError(int e) {
    switch (e) {
    case ENOENT: return static_cast<DWORD>(ERROR_FILE_NOT_FOUND);
    case ENOTDIR: return static_cast<DWORD>(ERROR_PATH_NOT_FOUND);
    case EACCES:
    case EPERM: return static_cast<DWORD>(ERROR_ACCESS_DENIED);
    case ENOEXEC: return static_cast<DWORD>(kErrorBadFormat);
    case ENOMEM:
    case EAGAIN: return static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY);
    default: return static_cast<DWORD>(ERROR_GEN_FAILURE);
    }
}

// The environment block of CreateProcessA: "NAME=value\0...\0\0".
std::vector<std::pair<std::string, std::string>> decodeBlock(const char* block) {
    std::vector<std::pair<std::string, std::string>> out;
    // The loop stops at the empty entry that ends the block; each step skips one entry and its
    // terminating NUL.
    for (const char* p = block; *p; p += std::strlen(p) + 1) {
        std::string_view entry(p);
        // The search for '=' starts at index 1, so a name that begins with '=' keeps that '='. An
        // entry with no further '=' is dropped.
        auto eq = entry.find('=', 1);
        if (eq != std::string_view::npos)
            out.emplace_back(std::string(entry.substr(0, eq)), std::string(entry.substr(eq + 1)));
    }
    return out;
}

struct Started {
    std::shared_ptr<HostProcess> process;
    DWORD error = 0;
};

// Maps and starts a program (or, for ShellExecuteA, a document).
Started start(std::string_view program, std::string_view arguments, LPCSTR directory, const char* environment,
              bool document) {
    Started result;
    diagnostic.clear();
    DWORD error = 0;
    // On failure the mapper sets error, which the caller receives unchanged.
    auto command = document ? mapDocument(program, arguments, &error) : mapProgram(program, arguments, &error);
    if (!command) {
        diagnostic = std::string(program) + ": no program of the machine's map or build answers to it";
        result.error = error;
        return result;
    }

    Machine& machine = Machine::current();
    std::filesystem::path hostDir;
    std::string windowsDir;
    // With no folder, or an empty one, the child starts in the host's current folder and gets no
    // WIN_CURRENT_DIRECTORY.
    if (directory && *directory) {
        std::lock_guard lock(machine.mutex());
        auto resolved = resolvePath(machine, directory, &error);
        if (!resolved || !resolved->exists || !resolved->isDirectory) {
            diagnostic = std::string(directory) + ": no such folder";
            // An unresolvable, missing or non-folder path all give ERROR_DIRECTORY; oldStyleError
            // answers that as SE_ERR_PNF.
            result.error = static_cast<DWORD>(ERROR_DIRECTORY);
            return result;
        }
        hostDir = resolved->host;  // empty on a disc: the child starts where we are
        windowsDir = resolved->path.full();
    }

    // When a block is given, the child sees exactly those variables; otherwise it sees this
    // process's Windows environment. Either way they travel encoded in one host variable, beside
    // the machine folder, so the child joins the same machine.
    auto variables = environment ? decodeBlock(environment) : environmentVariables();
    std::vector<std::pair<std::string, std::string>> host{
        {"WIN_MACHINE", machine.folder().string()},
        {kChildEnvironmentVariable, encodeEnvironment(variables)},
        {kChildEnvironmentMachineVariable, machine.folder().string()},
    };
    if (!windowsDir.empty()) host.emplace_back("WIN_CURRENT_DIRECTORY", windowsDir);

    int hostError = 0;
    // On failure hostError holds the host errno that errnoToError translates.
    result.process = HostProcess::start(command->program, command->arguments, hostDir, host, &hostError);
    if (!result.process) {
        diagnostic = command->program.string() + ": " + std::strerror(hostError);
        result.error = errnoToError(hostError);
    }
    return result;
}

// Any error not listed answers SE_ERR_FNF; running out of memory answers 0.
UINT oldStyleError(DWORD error) {
    switch (static_cast<LONG>(error)) {
    case ERROR_FILE_NOT_FOUND: return SE_ERR_FNF;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY: return SE_ERR_PNF;
    case ERROR_ACCESS_DENIED: return SE_ERR_ACCESSDENIED;
    case kErrorBadFormat: return kBadFormat;
    case ERROR_NO_ASSOCIATION: return SE_ERR_NOASSOC;
    case ERROR_NOT_ENOUGH_MEMORY: return 0;
    default: return SE_ERR_FNF;
    }
}

}  // namespace

UINT WinExec(LPCSTR commandLine, UINT) {
    if (!commandLine) return SE_ERR_FNF;
    auto split = splitProgram(commandLine);
    // WinExec passes no folder and no environment, and ignores the show command.
    auto started = start(split.program, split.rest, nullptr, nullptr, false);
    if (!started.process) {
        SetLastError(started.error);
        return oldStyleError(started.error);
    }
    return kWinExecSuccess;
}

HINSTANCE ShellExecuteA(HWND, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT) {
    if (!file || !*file) return SE_ERR_FNF;
    std::string verb = operation ? operation : "open";
    // A name with EXE, COM, BAT or PIF, or with no extension, is started as a program; any other
    // name goes through the document map.
    bool document = !isProgramName(file);
    // A null verb has become "open" above, and an empty verb is accepted too. "print" is accepted
    // only for a document, and any other verb returns 31 without starting anything; for example
    // "print" on "A:\TOOL.EXE" answers 31.
    if (!verb.empty() && verb != "open" && !(verb == "print" && document)) return SE_ERR_NOASSOC;
    auto started = start(file, parameters ? parameters : "", directory, nullptr, document);
    if (!started.process) {
        SetLastError(started.error);
        return oldStyleError(started.error);
    }
    return kShellExecuteSuccess;
}

BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES, BOOL,
                    DWORD, LPVOID environment, LPCSTR currentDirectory, STARTUPINFOA*,
                    PROCESS_INFORMATION* info) {
    // The program must come from one of the two names, and info must be given.
    if ((!applicationName && !commandLine) || !info) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        return FALSE;
    }
    std::string program;
    std::string arguments;
    if (applicationName) {
        // The command line then holds the program's own name first, which
        // the program skips as its argv[0].
        program = applicationName;
        arguments = commandLine ? splitProgram(commandLine).rest : "";
    } else {
        auto split = splitProgram(commandLine);
        program = split.program;
        arguments = split.rest;
    }
    auto started = start(program, arguments, currentDirectory, static_cast<const char*>(environment), false);
    if (!started.process) {
        SetLastError(started.error);
        return FALSE;
    }
    // Both handles share one process, and both ids below are the host pid.
    info->hProcess = addKernelObject(std::make_shared<ProcessObject>(started.process, "process"));
    info->hThread = addKernelObject(std::make_shared<ProcessObject>(started.process, "thread"));
    info->dwProcessId = static_cast<DWORD>(started.process->pid());
    info->dwThreadId = static_cast<DWORD>(started.process->pid());
    return TRUE;
}

BOOL GetExitCodeProcess(HANDLE handle, LPDWORD exitCode) {
    auto object = kernelObjectAs<ProcessObject>(handle);
    // A handle that is not a process object gives ERROR_INVALID_HANDLE; a valid handle with a null
    // exitCode gives ERROR_INVALID_PARAMETER. While the process runs, the answer is STILL_ACTIVE.
    if (!object || !exitCode) {
        SetLastError(static_cast<DWORD>(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE));
        return FALSE;
    }
    *exitCode = object->process().exitCode().value_or(STILL_ACTIVE);
    return TRUE;
}

BOOL TerminateProcess(HANDLE handle, UINT exitCode) {
    auto object = kernelObjectAs<ProcessObject>(handle);
    if (!object) {
        SetLastError(static_cast<DWORD>(ERROR_INVALID_HANDLE));
        return FALSE;
    }
    // Any refusal by the host is reported as ERROR_ACCESS_DENIED.
    if (!object->process().terminate(exitCode)) {
        SetLastError(static_cast<DWORD>(ERROR_ACCESS_DENIED));
        return FALSE;
    }
    return TRUE;
}

// The host pid, the same kind of number CreateProcessA gives its children as dwProcessId.
DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

std::string lastProgramDiagnostic() { return diagnostic; }

}  // namespace win
