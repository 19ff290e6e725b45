#pragma once
// The run-wide destination of report lines: the details list, the log file or
// the printer page. Whoever starts a report sets it first.

#include <functional>
#include <string>

namespace spindrel {

using LineSink = std::function<void(const std::string& line)>;

}  // namespace spindrel
