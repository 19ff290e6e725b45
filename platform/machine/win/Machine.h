#pragma once
// One simulated Windows computer kept in a host folder:
//
//   machine.ini   the profile (OS version, clock, drives, network, programs)
//   registry.db   the registry
//   drives/<x>/   the default host folders of the drive letters
//   pending       operations deferred to the next restart
//   shortnames    8.3 names handed out so far, so they stay the same
//   attributes    file attributes that the host file system cannot keep
//
// A process works with one current machine; every program takes
// "--machine DIR", else WIN_MACHINE, else the default machine.

#include "win/Profile.h"
#include "win/types.h"

#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace sim {
class Clock;
}

namespace win {

class Drive;
class ShortNames;
class AttributeStore;
class DeferredOps;

class Machine {
public:
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // ${XDG_DATA_HOME:-$HOME/.local/share}/win-machine
    static std::filesystem::path defaultFolder();
    // --machine DIR (when given), else WIN_MACHINE, else defaultFolder().
    static std::filesystem::path resolveFolder(const std::optional<std::filesystem::path>& cmdline);
    // Creates a machine folder with a profile ("win98", "win95", "nt4"); false
    // and a message on failure. An existing machine is left alone (false).
    static bool create(const std::filesystem::path& folder, std::string_view profile, std::string* error);
    // Makes the machine in folder the current one (creating it with win98 on
    // first use).
    static bool open(const std::filesystem::path& folder, std::string* error);
    // The current machine; opens resolveFolder(nullopt) on first use. A
    // machine that cannot be opened ends the process with a message, since
    // no Windows call could answer without one.
    static Machine& current();
    static bool hasCurrent();
    // Forgets the current machine (tests; a program's end).
    static void closeCurrent();

    const std::filesystem::path& folder() const;
    Profile& profile();
    const Profile& profile() const;
    // Writes the profile back to machine.ini.
    bool saveProfile(std::string* error);
    sim::Clock& clock();

    // Drive of a letter ('A'..'Z', any case); null when the letter has none.
    Drive* drive(char letter);
    // Re-reads the drive settings of the profile (after set-drive).
    bool reloadDrives(std::string* error);

    ShortNames& shortNames();
    AttributeStore& attributes();
    DeferredOps& deferred();

    // Current folder: one per drive, and a current drive. Paths are full
    // Windows paths without a trailing "\" except at the root ("C:\").
    char currentDrive() const;
    std::string currentDirectory(char letter) const;
    void setCurrentDirectory(char letter, std::string fullPath);
    void setCurrentDrive(char letter);

    UINT errorMode() const;
    UINT setErrorMode(UINT mode);

    // Host folder of a UNC share "\\server\share" from [Network]; nullopt when
    // the profile has no such connection.
    std::optional<std::filesystem::path> networkShare(std::string_view server, std::string_view share) const;

    // Serialises the platform's shared state (drives, current folders).
    std::recursive_mutex& mutex() const { return mutex_; }

private:
    explicit Machine(std::filesystem::path folder);
    bool load(std::string* error);

    std::filesystem::path folder_;
    Profile profile_;
    std::unique_ptr<sim::Clock> clock_;
    std::array<std::unique_ptr<Drive>, 26> drives_;
    std::unique_ptr<ShortNames> shortNames_;
    std::unique_ptr<AttributeStore> attributes_;
    std::unique_ptr<DeferredOps> deferred_;
    std::array<std::string, 26> currentDirs_;
    char currentDrive_ = 'C';
    UINT errorMode_ = 0;
    mutable std::recursive_mutex mutex_;
};

// Strips "--machine DIR" (or "--machine=DIR") from the arguments and opens
// that machine, or the resolved default. False with a message when it cannot
// be opened.
bool takeMachineOption(int& argc, char** argv, std::string* error = nullptr);

}  // namespace win
