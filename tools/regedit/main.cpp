// regedit: imports registry-editor files into the current machine's registry
// and exports keys from it. See usageText() for the command line.

#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "RegeditCommand.h"
#include "win/Codepage.h"
#include "win/FileApi.h"
#include "win/KernelObjects.h"
#include "win/Machine.h"
#include "win/MachineFileBytes.h"
#include "win/Registry.h"
#include "win/RegistryText.h"

namespace {

// Exit statuses, as the usage text lists them.
constexpr int kExitOk = 0;
// A status of 1 is used only when lines were skipped and the import was not silent.
constexpr int kExitLinesSkipped = 1;
constexpr int kExitUsage = 2;
constexpr int kExitFailed = 3;
// Larger registry files than this are not registry files.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// "C:\...", "C:" + name, "\\server\share\..." and "\..." are Windows paths,
// read through the machine's drives; anything else is a host path.
bool isWindowsPath(const std::string& name) {
    // Only a letter and a colon are needed, so "C:APP.REG" also counts as a Windows path.
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') return true;
    // A leading backslash covers both "\\server\share" and "\DIR"; paths that use forward slashes
    // stay host paths.
    return !name.empty() && name[0] == '\\';
}

bool readInput(const std::string& name, std::string* text, std::string* error) {
    if (isWindowsPath(name)) {
        std::vector<win::BYTE> bytes;
        std::uint64_t size = 0;
        // Reads from offset 0 and asks for at most kMaxFileBytes, which is 64 MiB.
        if (!win::readMachineFileRange(name.c_str(), 0, kMaxFileBytes, bytes, &size)) {
            *error = "cannot read (error " + std::to_string(win::GetLastError()) + ")";
            return false;
        }
        // The bytes are copied unchanged; no code-page conversion happens here.
        text->assign(bytes.begin(), bytes.end());
        return true;
    }
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        *error = "cannot open the file";
        return false;
    }
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool writeOutput(const std::string& name, const std::string& text, std::string* error) {
    if (isWindowsPath(name)) {
        win::HANDLE h = win::CreateFileA(name.c_str(), win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS,
                                         win::FILE_ATTRIBUTE_NORMAL, 0);
        if (h == win::INVALID_HANDLE_VALUE) {
            *error = "cannot create (error " + std::to_string(win::GetLastError()) + ")";
            return false;
        }
        win::DWORD written = 0;
        // Success needs WriteFile to return true and every byte of the text to be written.
        bool ok = win::WriteFile(h, text.data(), static_cast<win::DWORD>(text.size()), &written, nullptr) &&
                  written == text.size();
        if (!ok) *error = "cannot write (error " + std::to_string(win::GetLastError()) + ")";
        // The error text has already captured GetLastError, so closing the handle afterwards
        // cannot change what is reported.
        win::CloseHandle(h);
        return ok;
    }
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing the stream before the check lets a failed flush show up in the stream's state.
    out.close();
    if (!out) {
        *error = "cannot write the file";
        return false;
    }
    return true;
}

// Tries every file even after one fails. Status 3 is never lowered, and status 1 is set only while
// the status is still 0; for example, a file with skipped lines followed by an unreadable file
// gives 3.
int importFiles(const regedit::Command& c) {
    int status = kExitOk;
    for (const auto& file : c.files) {
        // Converts the name back to UTF-8 for the terminal, because the arguments were converted
        // to Windows-1252.
        const std::string shown = win::ansiToUtf8(file);
        std::string text, error;
        if (!readInput(file, &text, &error)) {
            if (!c.silent) std::cerr << "regedit: " << shown << ": " << error << "\n";
            status = kExitFailed;
            continue;
        }
        win::RegImportResult r = win::RegImportText(text);
        if (!c.silent) {
            for (const auto& p : r.problems) {
                std::cerr << "regedit: " << shown;
                if (p.line > 0) std::cerr << ": line " << p.line;
                std::cerr << ": " << win::ansiToUtf8(p.message) << "\n";
            }
        }
        // An unreadable file fails with status 3 even under /S.
        if (!r.readable) {
            status = kExitFailed;
        } else if (!r.problems.empty() && !c.silent && status == kExitOk) {
            status = kExitLinesSkipped;
        }
    }
    return status;
}

int exportKey(const regedit::Command& c) {
    std::string text, error;
    // Export errors are printed even with /S, because exportKey never checks `silent`.
    if (!win::RegExportText(c.key, &text, &error)) {
        std::cerr << "regedit: " << win::ansiToUtf8(error) << "\n";
        return kExitFailed;
    }
    // parseCommand leaves exactly one file for an export, so front() names the output.
    if (!writeOutput(c.files.front(), text, &error)) {
        std::cerr << "regedit: " << win::ansiToUtf8(c.files.front()) << ": " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> raw(argv + 1, argv + argc);
    regedit::Command command;
    std::string error;
    // --help answers before any machine is opened or created.
    for (const auto& a : raw) {
        // These help words match those in parseCommand; the check runs before any conversion and
        // before the machine option is read.
        if (a == "--help" || a == "-h" || a == "/?") {
            std::cout << regedit::usageText();
            return kExitOk;
        }
    }
    // A bad machine option exits with status 3, not the usage status 2.
    if (!win::takeMachineOption(argc, argv, &error)) {
        std::cerr << "regedit: " << error << "\n";
        return kExitFailed;
    }
    // Arguments come in the host's UTF-8; the registry speaks Windows-1252.
    std::vector<std::string> args;
    // The arguments are read from argv again after takeMachineOption, then converted from UTF-8 to
    // Windows-1252.
    for (int i = 1; i < argc; ++i) args.push_back(win::utf8ToAnsi(argv[i]));
    if (!regedit::parseCommand(args, &command, &error)) {
        std::cerr << "regedit: " << error << "\n" << regedit::usageText();
        return kExitUsage;
    }
    // Machine::current() is called only when the registry is not yet bound, and this happens
    // before any import or export touches the registry.
    if (!win::RegistryIsBound()) win::Machine::current();
    if (command.action == regedit::Command::Action::Export) return exportKey(command);
    return importFiles(command);
}
