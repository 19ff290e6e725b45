// The registry of a freshly installed system: the folders, owner and version
// that setup programs read, the shell's folders of the user, the CD file
// system's read-ahead settings and the basic class registrations. It is
// written as registry-editor text and imported, so that it reads like the
// file a person would write by hand.

#include <cstdio>
#include <string>

#include "win/Registry.h"
#include "win/RegistryInternal.h"
#include "win/RegistryText.h"

namespace win {

namespace {

class Text {
public:
    // Each key adds a blank line and "[path]". Each value adds a "name=value" line. Every line
    // ends in CR LF.
    Text() { s_ = "REGEDIT4\r\n"; }
    void key(std::string_view path) { s_ += "\r\n[" + std::string(path) + "]\r\n"; }
    void str(std::string_view name, std::string_view value) {
        // An empty name writes "@", the key's default value.
        s_ += (name.empty() ? std::string("@") : RegistryQuotedText(name)) + "=" + RegistryQuotedText(value) + "\r\n";
    }
    void dword(std::string_view name, DWORD value) {
        char buf[24];
        // A value of 1 becomes "dword:00000001".
        std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(value));
        s_ += RegistryQuotedText(name) + "=" + buf + "\r\n";
    }
    // Four little-endian bytes as a binary value.
    void binary32(std::string_view name, DWORD value) {
        char buf[32];
        // 0x12345678 becomes "hex:78,56,34,12", low byte first.
        std::snprintf(buf, sizeof buf, "hex:%02x,%02x,%02x,%02x", value & 0xFF, (value >> 8) & 0xFF,
                      (value >> 16) & 0xFF, (value >> 24) & 0xFF);
        s_ += RegistryQuotedText(name) + "=" + buf + "\r\n";
    }
    const std::string& str() const { return s_; }

private:
    std::string s_;
};

std::string join(std::string_view folder, std::string_view name) {
    std::string out(folder);
    // "C:\WINDOWS" and "MEDIA" give "C:\WINDOWS\MEDIA". A folder that already ends in "\" gets no
    // second one, and an empty folder gives "\MEDIA".
    if (out.empty() || out.back() != '\\') out += '\\';
    out += name;
    return out;
}

std::string driveOf(std::string_view path) {
    // "D:\WIN" gives "D:". A path without a drive letter falls back to "C:".
    return path.size() >= 2 && path[1] == ':' ? std::string(path.substr(0, 2)) : std::string("C:");
}

constexpr std::string_view kCurrentVersion = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr std::string_view kNtCurrentVersion =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
constexpr std::string_view kUserCurrentVersion =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion";

void versionKeys(const DefaultRegistryParams& p, Text& t) {
    const bool nt = p.flavor == RegistryFlavor::WindowsNT;
    t.key(kCurrentVersion);
    t.str("ProgramFilesDir", p.programFilesDir);
    t.str("CommonFilesDir", join(p.programFilesDir, "Common Files"));
    t.str("SystemRoot", p.windowsDir);
    t.str("MediaPath", join(p.windowsDir, "MEDIA"));
    t.str("DevicePath", join(p.windowsDir, "INF"));
    // On the Windows 95 flavor the product, version and owner sit under CurrentVersion. On NT they
    // go under the Windows NT key below.
    if (!nt) {
        t.str("ProductName", p.productName);
        t.str("VersionNumber", p.versionNumber);
        t.str("RegisteredOwner", p.owner);
        t.str("RegisteredOrganization", p.organization);
    }
    // These subkeys are written empty so that programs find them present.
    for (auto sub : {"Run", "RunOnce", "RunServices", "RunServicesOnce", "App Paths", "Uninstall",
                     "SharedDLLs", "Fonts"}) {
        t.key(std::string(kCurrentVersion) + "\\" + sub);
    }
    t.key(std::string(kCurrentVersion) + "\\Setup");
    t.str("SourcePath", join(p.windowsDir, "OPTIONS\\CABS"));
    // The drive of the Windows folder with a backslash, for example "C:\".
    t.str("BootDir", driveOf(p.windowsDir) + "\\");

    if (nt) {
        // The NT platform keeps the version and owner under its own key.
        std::string version = p.versionNumber;
        std::string build;
        // "4.10.1998" gives CurrentVersion "4.10" and build "1998". A version with no dot is kept
        // whole with an empty build.
        if (auto last = version.rfind('.'); last != std::string::npos) {
            build = version.substr(last + 1);
            version.resize(last);
        }
        t.key(kNtCurrentVersion);
        t.str("ProductName", p.productName);
        t.str("CurrentVersion", version);
        t.str("CurrentBuildNumber", build);
        t.str("RegisteredOwner", p.owner);
        t.str("RegisteredOrganization", p.organization);
        t.str("SystemRoot", p.windowsDir);
    }
}

void shellFolders(const DefaultRegistryParams& p, Text& t) {
    // With no user profile folder, the user's folders fall under the Windows folder, for example
    // "C:\WINDOWS\Desktop".
    const std::string user = p.userProfileDir.empty() ? p.windowsDir : p.userProfileDir;
    const std::string startMenu = join(user, "Start Menu");
    const std::string programs = join(startMenu, "Programs");
    const std::pair<std::string_view, std::string> folders[] = {
        {"Desktop", join(user, "Desktop")},
        {"Programs", programs},
        {"Start Menu", startMenu},
        {"Startup", join(programs, "StartUp")},
        {"Fonts", join(p.windowsDir, "FONTS")},
        {"Favorites", join(user, "Favorites")},
        {"Recent", join(user, "Recent")},
        {"SendTo", join(user, "SendTo")},
        {"Templates", join(p.windowsDir, "ShellNew")},
        {"NetHood", join(user, "NetHood")},
        {"AppData", join(user, "Application Data")},
        {"Personal", driveOf(p.windowsDir) + "\\My Documents"},
    };
    // The same list is written under both keys, with the same paths.
    for (auto keyName : {"Shell Folders", "User Shell Folders"}) {
        t.key(std::string(kUserCurrentVersion) + "\\Explorer\\" + keyName);
        for (const auto& [name, folder] : folders) t.str(name, folder);
    }
    // The common folders point at the same places as the user's own.
    t.key(std::string(kCurrentVersion) + "\\Explorer\\Shell Folders");
    t.str("Common Desktop", join(user, "Desktop"));
    t.str("Common Programs", programs);
    t.str("Common Start Menu", startMenu);
    t.str("Common Startup", join(programs, "StartUp"));
    for (auto sub : {"Run", "RunOnce"}) t.key(std::string(kUserCurrentVersion) + "\\" + sub);
    t.key("HKEY_CURRENT_USER\\Environment");
    t.str("TEMP", p.tempDir);
    t.str("TMP", p.tempDir);
}

void cdfs(const DefaultRegistryParams& p, Text& t) {
    t.key("HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\FileSystem");
    // The FileSystem key is always written. Its CDFS subkey appears only when at least one setting
    // is given.
    if (!p.cdfsPrefetch && !p.cdfsCacheSize) return;
    t.key("HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\FileSystem\\CDFS");
    // The Windows 95 platform keeps these settings as four binary bytes, NT
    // as double words; a 4-byte read gets the same number from either.
    auto put = [&](std::string_view name, DWORD v) {
        // Both forms carry the same four bytes, low byte first. Only the value type written to the
        // text differs.
        if (p.flavor == RegistryFlavor::WindowsNT) {
            t.dword(name, v);
        } else {
            t.binary32(name, v);
        }
    };
    if (p.cdfsPrefetch) put("Prefetch", *p.cdfsPrefetch);
    if (p.cdfsCacheSize) put("CacheSize", *p.cdfsCacheSize);
}

void classes(const DefaultRegistryParams& p, Text& t) {
    const std::string root = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes";
    auto cls = [&](std::string_view path, std::string_view def) {
        t.key(root + "\\" + std::string(path));
        // An empty default leaves the key with no values, as for "*" and "CLSID".
        if (!def.empty()) t.str("", def);
    };
    const std::string notepad = join(p.windowsDir, "NOTEPAD.EXE") + " %1";
    cls(".txt", "txtfile");
    cls("txtfile", "Text Document");
    cls("txtfile\\shell\\open\\command", notepad);
    cls(".ini", "inifile");
    cls("inifile", "Configuration Settings");
    cls("inifile\\shell\\open\\command", notepad);
    cls(".reg", "regfile");
    cls("regfile", "Registration Entries");
    cls("regfile\\shell\\open\\command", "regedit.exe \"%1\"");
    cls(".exe", "exefile");
    cls("exefile", "Application");
    // Opening an .exe runs the file itself with the remaining arguments.
    cls("exefile\\shell\\open\\command", "\"%1\" %*");
    cls(".bat", "batfile");
    cls("batfile", "MS-DOS Batch File");
    cls(".dll", "dllfile");
    cls("dllfile", "Application Extension");
    cls("Directory", "File Folder");
    cls("Folder", "Folder");
    cls("*", "");
    cls("CLSID", "");
}

}  // namespace

bool SeedDefaultRegistry(const DefaultRegistryParams& p, std::string* error) {
    Text t;
    versionKeys(p, t);
    shellFolders(p, t);
    cdfs(p, t);
    classes(p, t);
    t.key("HKEY_USERS\\.DEFAULT\\Software");
    t.key("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer");

    // The whole text is imported in one call. Any reported problem counts as failure, even though
    // earlier lines may already have been written.
    RegImportResult r = RegImportText(t.str());
    if (!r.readable || !r.problems.empty()) {
        if (error) {
            *error = "the default registry could not be written";
            // Only the first problem's line and message are quoted.
            if (!r.problems.empty()) {
                *error += ": line " + std::to_string(r.problems.front().line) + ": " +
                          r.problems.front().message;
            }
        }
        return false;
    }
    return true;
}

}  // namespace win
