// The help viewer: topics of a text help file shown in a box.
#include <string>

#include "win/FileApi.h"
#include "win/MessageBox.h"
#include "win/PathApi.h"
#include "win/Shell.h"

namespace win {

namespace {

// Reads a file of the machine; false when it cannot be opened.
bool readMachineFile(const std::string& path, std::string* text) {
    // Reads the whole file in 4096-byte chunks, stopping when ReadFile fails or reports zero bytes
    // at the end; once the file has opened the result is true with whatever was read.
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    if (f == INVALID_HANDLE_VALUE) return false;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(f, buf, sizeof buf, &got, nullptr) && got > 0) text->append(buf, got);
    CloseHandle(f);
    return true;
}

// Returns the text under the first header line "[n]" whose number equals context, or under the
// first header of any number when first is set. The text runs from the line after the header to
// just before the next line that starts with '[', with trailing line breaks removed. An empty
// result means no header matched or the topic is empty.
std::string topicOf(const std::string& text, long context, bool first) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 2 && line.front() == '[' && line.back() == ']' &&
            (first || std::strtol(line.c_str() + 1, nullptr, 10) == context)) {
            const std::size_t start = end + 1;
            std::size_t next = text.find("\n[", end);
            std::string topic = start < text.size() ? text.substr(start, next == std::string::npos ? std::string::npos : next - start) : "";
            while (!topic.empty() && (topic.back() == '\n' || topic.back() == '\r')) topic.pop_back();
            return topic;
        }
        at = end + 1;
    }
    return {};
}

}  // namespace

// HELP_QUIT does nothing and succeeds. The contents and finder commands show the file's first
// topic; any other command reads data as a topic number. A missing file or topic is reported in a
// warning box and returns FALSE; a found topic is shown in an information box captioned with the
// help file's name.
BOOL WinHelpA(HWND owner, LPCSTR helpFile, UINT command, UINT_PTR data) {
    if (command == HELP_QUIT) return TRUE;
    if (helpFile == nullptr) return FALSE;
    std::string path = helpFile;
    // A bare name is looked for in the Windows folder, where help files live.
    if (path.find('\\') == std::string::npos && path.find(':') == std::string::npos) {
        char windows[MAX_PATH];
        GetWindowsDirectoryA(windows, sizeof windows);
        path = std::string(windows) + "\\" + path;
    }
    std::string text;
    if (!readMachineFile(path, &text)) {
        MessageBoxA(owner, ("The help file \"" + std::string(helpFile) + "\" is not on this computer.").c_str(), "Help",
                    MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    const bool first = command == HELP_CONTENTS || command == HELP_FINDER;
    const std::string topic = topicOf(text, static_cast<long>(data), first);
    if (topic.empty()) {
        MessageBoxA(owner, ("The help file \"" + std::string(helpFile) + "\" has no topic " + std::to_string(data) + ".").c_str(),
                    "Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    MessageBoxA(owner, topic.c_str(), helpFile, MB_OK | MB_ICONASTERISK);
    return TRUE;
}

}  // namespace win
