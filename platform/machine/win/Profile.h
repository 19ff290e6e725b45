#pragma once
// The machine's profile, machine.ini: a plain INI file a person can read and
// edit. Sections and keys are case-insensitive; their order and spelling are
// kept when the file is written back, so hand edits survive.

#include "win/types.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win {

enum class PlatformKind { Windows, NT };

class Profile {
public:
    // Profile names accepted by Machine::create.
    static std::vector<std::string> knownProfiles();
    // The full default contents of a fresh machine of the named profile.
    static std::optional<Profile> makeDefault(std::string_view profileName);

    bool load(const std::filesystem::path& file, std::string* error);
    bool save(const std::filesystem::path& file, std::string* error) const;
    std::string toText() const;
    bool parse(std::string_view text, std::string* error);

    // Raw access. get() answers nullopt when the key is missing.
    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    std::string get(std::string_view section, std::string_view key, std::string_view fallback) const;
    std::int64_t getInt(std::string_view section, std::string_view key, std::int64_t fallback) const;
    double getDouble(std::string_view section, std::string_view key, double fallback) const;
    void set(std::string_view section, std::string_view key, std::string_view value);
    bool remove(std::string_view section, std::string_view key);
    void removeSection(std::string_view section);
    bool hasSection(std::string_view section) const;
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(std::string_view section) const;

    // Typed accessors of [System].
    std::string profileName() const;
    DWORD majorVersion() const;
    DWORD minorVersion() const;
    DWORD buildNumber() const;
    PlatformKind platform() const;
    std::string csdVersion() const;
    std::int64_t counterFrequency() const;
    bool virtualClock() const;
    double pollCostSeconds() const;
    std::string owner() const;
    std::string organization() const;
    std::string windowsDir() const;    // "C:\WINDOWS"
    std::string systemDir() const;     // "C:\WINDOWS\SYSTEM"
    std::string programFilesDir() const;
    std::string tempDir() const;
    std::string longTimeFormat() const;
    std::string shortDateFormat() const;

    // Checks the values a program relies on; false with a message naming the
    // key when one is out of range.
    bool validate(std::string* error) const;

    // The largest counter frequency accepted. The benchmark's burst test
    // starts its best time at 1,000,000 ticks; above this frequency that is
    // less than 10 ms, shorter than a plausible read, and the test would
    // measure nothing.
    static constexpr std::int64_t kMaxCounterFrequency = 100'000'000;

private:
    // A comment line is kept as an entry with an empty key and the line as
    // its value, so that a person's notes survive the file being rewritten.
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;

    std::vector<Section> sections_;
    std::vector<std::string> preamble_;  // comment lines before the first section
};

}  // namespace win
