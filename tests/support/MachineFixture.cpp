/*
 * Gives each test a new machine. SetUp makes a temporary folder, points WIN_MACHINE at its machine
 * subfolder after saving any earlier value, and then creates and opens the machine with the chosen
 * profile. TearDown closes it, restores or removes WIN_MACHINE, and deletes the folder. The
 * profile setters save machine.ini and reopen the machine.
 */
#include "MachineFixture.h"

#include "win/Drive.h"
#include "win/Machine.h"

#include <cstdlib>
#include <random>

namespace testsupport {

TempFolder::TempFolder() {
    auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    for (;;) {
        // A random suffix; the loop retries until create_directory makes a new folder instead of
        // finding an existing one.
        auto candidate = base / ("win-machine-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            break;
        }
    }
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Read-only host files or folders must not keep the folder alive.
    std::filesystem::remove_all(path_, ec);
}

void MachineFixture::SetUp() {
    temp_.emplace();
    machine_ = temp_->path() / "machine";
    // The earlier value is kept so that TearDown can put it back.
    if (const char* env = std::getenv("WIN_MACHINE")) savedEnv_ = env;
    ::setenv("WIN_MACHINE", machine_.c_str(), 1);
    std::string error;
    ASSERT_TRUE(win::Machine::create(machine_, profileName, &error)) << error;
    // The machine is created first and then opened as the current one.
    ASSERT_TRUE(win::Machine::open(machine_, &error)) << error;
}

void MachineFixture::TearDown() {
    win::Machine::closeCurrent();
    if (savedEnv_) ::setenv("WIN_MACHINE", savedEnv_->c_str(), 1);
    else ::unsetenv("WIN_MACHINE");
    temp_.reset();
}

std::filesystem::path MachineFixture::driveHost(char letter) const {
    win::Drive* d = win::Machine::current().drive(letter);
    // An empty path when the letter has no drive.
    return d ? d->host() : std::filesystem::path{};
}

void MachineFixture::setProfile(std::string_view section, std::string_view key, std::string_view value) {
    auto& m = win::Machine::current();
    m.profile().set(section, key, value);
    std::string error;
    ASSERT_TRUE(m.saveProfile(&error)) << error;
    // The profile change takes effect only once the machine is reopened.
    reopen();
}

void MachineFixture::editProfile(const std::function<void(win::Profile&)>& edit) {
    auto& m = win::Machine::current();
    edit(m.profile());
    std::string error;
    ASSERT_TRUE(m.saveProfile(&error)) << error;
    reopen();
}

void MachineFixture::reopen() {
    win::Machine::closeCurrent();
    std::string error;
    ASSERT_TRUE(win::Machine::open(machine_, &error)) << error;
}

}  // namespace testsupport
