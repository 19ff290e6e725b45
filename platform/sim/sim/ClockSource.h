#pragma once
// The host's clock source, for the report of a run on a real drive: a slow
// clock source (hpet, acpi_pm) makes every counter reading expensive and so
// slows the benchmark's poll loop.

#include <string>

namespace sim {

// The name in /sys/devices/system/clocksource/clocksource0/current_clocksource
// ("tsc", "hpet", ...); empty when the host does not say.
std::string hostClockSource();

}  // namespace sim
