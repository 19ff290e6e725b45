#pragma once
// A fresh machine for every test: a temporary folder holding a new machine,
// opened as the current one and named in WIN_MACHINE for child processes.
// The folder and the environment are restored when the test ends.

#include <gtest/gtest.h>

#include "win/Profile.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// Owns a temporary folder that is removed when it goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Use as the base of a test fixture, or as a member of one.
class MachineFixture : public ::testing::Test {
protected:
    // Profile of the machine made for each test; override before SetUp runs
    // (for example in the derived fixture's constructor).
    std::string profileName = "win98";

    void SetUp() override;
    void TearDown() override;

    // The machine's folder, and the host folder of a drive letter.
    const std::filesystem::path& machineFolder() const { return machine_; }
    std::filesystem::path driveHost(char letter) const;
    // Changes a profile value, saves machine.ini and reopens the machine so
    // the change takes effect.
    void setProfile(std::string_view section, std::string_view key, std::string_view value);
    // Several changes at once, for values that only make sense together.
    void editProfile(const std::function<void(win::Profile&)>& edit);
    // Closes and reopens the current machine from its folder.
    void reopen();

private:
    std::optional<TempFolder> temp_;
    std::filesystem::path machine_;
    std::optional<std::string> savedEnv_;
};

}  // namespace testsupport
