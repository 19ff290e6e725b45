#pragma once
// Starting programs: WinExec, ShellExecuteA and CreateProcessA. Every
// Windows command goes through the machine's program map (ProgramMap.h) to a
// host program. The started program runs on the same machine (WIN_MACHINE)
// and inherits the Windows environment of its parent (Environment.h). When
// a folder is given it starts in that folder's host folder, and finds the
// folder's Windows form in the host variable WIN_CURRENT_DIRECTORY.

#include "win/SecurityAttributes.h"
#include "win/Waitable.h"

#include <string>

namespace win {

struct STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
};

struct PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
};

inline constexpr DWORD STILL_ACTIVE = 259;

// Results of WinExec and ShellExecuteA below 32 are errors. WinExec answers
// 0 (out of memory), 2 (file not found), 3 (path not found) or 11 (not a
// program); ShellExecuteA the same, 5 (access denied) and
// SE_ERR_NOASSOC for a document whose extension the map does not know.
inline constexpr UINT SE_ERR_FNF = 2;
inline constexpr UINT SE_ERR_PNF = 3;
inline constexpr UINT SE_ERR_ACCESSDENIED = 5;
inline constexpr UINT SE_ERR_OOM = 8;
inline constexpr UINT SE_ERR_NOASSOC = 31;

// Starts the command and returns at once; above 31 on success.
UINT WinExec(LPCSTR commandLine, UINT showCommand);
// "open" (or no verb) on a program runs it with parameters; on a document
// it runs the program the map gives its extension. Above 32 on success.
HINSTANCE ShellExecuteA(HWND owner, LPCSTR operation, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                        INT showCommand);
// The program is applicationName when given, else the first part of the
// command line. On success *processInformation gets a process and a thread
// handle (close both) that WaitForSingleObject waits on.
BOOL CreateProcessA(LPCSTR applicationName, LPSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                    LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    LPVOID environment, LPCSTR currentDirectory, STARTUPINFOA* startupInfo,
                    PROCESS_INFORMATION* processInformation);
// STILL_ACTIVE while the process runs.
BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
BOOL TerminateProcess(HANDLE process, UINT exitCode);
DWORD GetCurrentProcessId();

// Why the last start of this thread failed, in words (the map entry, the
// host program, the host's error).
std::string lastProgramDiagnostic();

}  // namespace win
