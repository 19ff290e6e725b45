#pragma once
// A throw-away machine for a benchmark run: a temporary folder holding a
// fresh machine, opened as the current one, removed at the end.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <cstdint>

namespace enginebench {

class BenchMachine {
public:
    // clock: "real" or "virtual".
    explicit BenchMachine(std::string_view clock);
    ~BenchMachine();
    BenchMachine(const BenchMachine&) = delete;
    BenchMachine& operator=(const BenchMachine&) = delete;

    const std::filesystem::path& folder() const { return folder_; }
    // Sets keys of a profile section and reopens the machine.
    void set(std::string_view section, std::initializer_list<std::pair<std::string_view, std::string_view>> values);
    // Makes E: a cdrom drive on a host folder holding a test file of blocks
    // (written when missing or of another size); returns the host folder.
    std::filesystem::path hostTestDrive(std::uint32_t blocks);
    // Opens the engine's test file and reads the counter frequency, as a run does.
    bool openTestDisc();

private:
    std::filesystem::path temp_;
    std::filesystem::path folder_;
};

double median(std::vector<double> v);

}  // namespace enginebench
