// Overrides of drive presets by name, for the machine profile.

#include "sim/DriveModel.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace sim {
namespace {

// Folds ASCII A–Z on both sides, so "udma 2" matches "UDMA 2"; other bytes must match exactly.
bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// from_chars must consume the whole text, so "1.5x" and " 2" are refused; !(v >= 0) rejects
// negative values and NaN.
std::optional<double> number(std::string_view text) {
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !(v >= 0)) return std::nullopt;
    return v;
}

// The whole text must be the digits of a 32-bit unsigned value; empty text, a sign or anything
// above 4,294,967,295 fails.
std::optional<std::uint32_t> whole(std::string_view text) {
    std::uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

struct Mode {
    const char* name;
    double mbps;
};
// Rates in MB/s, looked up by interfaceRate with names compared without regard to case.
constexpr Mode kModes[] = {
    {"PIO 0", 3.3},   {"PIO 1", 5.2},   {"PIO 2", 8.3},   {"PIO 3", 11.1},  {"PIO 4", 16.6},
    {"UDMA 0", 16.7}, {"UDMA 1", 25.0}, {"UDMA 2", 33.3}, {"UDMA 3", 44.4}, {"UDMA 4", 66.7},
    {"UDMA 5", 100.0}, {"UDMA 6", 133.0}, {"SATA 150", 150.0},
};

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

}  // namespace

std::optional<double> interfaceRate(std::string_view modeName) {
    for (const auto& m : kModes)
        if (sameNoCase(m.name, modeName)) return m.mbps;
    return std::nullopt;
}

std::vector<std::string> modelParameterNames() {
    return {"speedRating", "profile", "spinUpSeconds", "spinDownSeconds", "seekMinMs",
            "seekThirdMs", "seekFullMs", "commandOverheadMs", "cacheKB", "readAhead",
            "interfaceMBps", "interface", "errorBlocks"};
}

// Tries the numeric keys first and then the special ones; keys are compared without regard to
// case, so "SEEKFULLMS" is accepted.
bool setModelParameter(DriveModel& m, std::string_view key, std::string_view value,
                       std::string* error) {
    // Built once up front, so every rejected value gives the same message.
    const std::string bad = std::string(key) + "=" + std::string(value) + ": not a valid value";
    struct Number {
        const char* key;
        double DriveModel::*field;
    };
    const Number numbers[] = {
        {"speedRating", &DriveModel::speedRating},       {"spinUpSeconds", &DriveModel::spinUpSeconds},
        {"spinDownSeconds", &DriveModel::spinDownSeconds}, {"seekMinMs", &DriveModel::seekMinMs},
        {"seekThirdMs", &DriveModel::seekThirdMs},       {"seekFullMs", &DriveModel::seekFullMs},
        {"commandOverheadMs", &DriveModel::commandOverheadMs},
        {"interfaceMBps", &DriveModel::interfaceMBps},
    };
    for (const auto& n : numbers) {
        if (!sameNoCase(key, n.key)) continue;
        const auto v = number(value);
        // Only speedRating must be above zero, because mediaSeconds divides by the rate derived
        // from it; the other numbers may be 0.
        if (!v || (n.field == &DriveModel::speedRating && *v <= 0)) return fail(error, bad);
        m.*(n.field) = *v;
        return true;
    }
    if (sameNoCase(key, "cacheKB")) {
        const auto v = whole(value);
        if (!v) return fail(error, bad);
        m.cacheKB = *v;
        return true;
    }
    if (sameNoCase(key, "readAhead")) {
        // Only the exact text "0" or "1" is accepted; "true" fails.
        if (value != "0" && value != "1") return fail(error, bad);
        m.readAhead = value == "1";
        return true;
    }
    if (sameNoCase(key, "profile")) {
        if (sameNoCase(value, "CLV"))
            m.profile = SpeedProfile::CLV;
        else if (sameNoCase(value, "CAV"))
            m.profile = SpeedProfile::CAV;
        else if (sameNoCase(value, "P-CAV") || sameNoCase(value, "PCAV"))
            m.profile = SpeedProfile::PCAV;
        else
            return fail(error, bad);
        return true;
    }
    if (sameNoCase(key, "interface")) {
        const auto rate = interfaceRate(value);
        if (!rate) return fail(error, bad);
        // The name is stored exactly as given, so "udma 2" is kept in that case while its rate
        // comes from the table.
        m.interfaceName = std::string(value);
        m.interfaceMBps = *rate;
        return true;
    }
    if (sameNoCase(key, "errorBlocks")) {
        // "100-200" covers blocks 100 to 200, and "500" alone covers block 500 only. "200-100"
        // fails, and an empty side fails because whole rejects empty text.
        const auto dash = value.find('-');
        const auto first = whole(value.substr(0, dash));
        const auto last = dash == std::string_view::npos ? first : whole(value.substr(dash + 1));
        if (!first || !last || *last < *first) return fail(error, bad);
        m.errorFirstBlock = *first;
        m.errorLastBlock = *last;
        return true;
    }
    // An unknown key changes nothing, and neither does any rejected value above, since every check
    // comes before the assignment.
    return fail(error, std::string(key) + ": not a drive parameter");
}

}  // namespace sim
