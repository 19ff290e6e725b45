/*
 * Reads the first line of the kernel's current clock-source file and trims trailing newlines and
 * spaces; an unreadable or empty file yields an empty name.
 */
#include "sim/ClockSource.h"

#include <fstream>

namespace sim {

std::string hostClockSource() {
    std::ifstream in("/sys/devices/system/clocksource/clocksource0/current_clocksource");
    std::string name;
    if (!in || !std::getline(in, name)) return {};
    while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
    return name;
}

}  // namespace sim
