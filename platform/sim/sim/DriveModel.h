#pragma once
// Parameters of a simulated CD-ROM drive, chosen per drive letter in the machine
// profile by a named preset ("24x-cav", ...), optionally with overrides.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

enum class SpeedProfile { CLV, CAV, PCAV };

struct DriveModel {
    std::string name;            // preset name
    double speedRating = 24;     // the X rating (1X = 150 KB/s)
    SpeedProfile profile = SpeedProfile::CAV;
    // The remaining parameters are filled by the presets; see the .cpp file
    // for what each means and how the model uses it.
    double spinUpSeconds = 1.0;
    double spinDownSeconds = 30.0;   // idle time after which the disc stops
    double seekMinMs = 1.0;
    double seekThirdMs = 80.0;       // one-third stroke
    double seekFullMs = 150.0;
    double commandOverheadMs = 0.5;
    std::uint32_t cacheKB = 128;     // read-ahead buffer
    bool readAhead = true;           // the drive fills its buffer with the blocks that follow
    double interfaceMBps = 16.6;     // PIO 4 by default
    std::string interfaceName = "PIO 4";
    std::uint32_t errorFirstBlock = 0;  // read errors injected for [first, last]
    std::uint32_t errorLastBlock = 0;   // when last >= first and last > 0
};

std::optional<DriveModel> presetByName(std::string_view name);
std::vector<std::string> presetNames();

// Overrides of a preset, as a machine profile gives them beside the preset
// name: the keys are the field names above ("seekFullMs", "cacheKB",
// "readAhead" 0/1, "profile" CLV/CAV/P-CAV, "interface" a mode name such as
// "UDMA 2" that also sets the rate) and "errorBlocks" ("first-last", disc
// blocks). False with a message for an unknown key or a bad value.
bool setModelParameter(DriveModel& model, std::string_view key, std::string_view value,
                       std::string* error);
// The keys setModelParameter knows.
std::vector<std::string> modelParameterNames();
// Rate in MB/s of an interface mode name ("PIO 0".."PIO 4", "UDMA 0".."UDMA 6",
// "SATA 150"); nullopt when unknown.
std::optional<double> interfaceRate(std::string_view modeName);

}  // namespace sim
