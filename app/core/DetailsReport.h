#pragma once
// The test details report: the plain-text account of a finished run, written
// line by line to a LineSink (details list, text log file or printer).

#include "core/LineSink.h"
#include "core/ReportContext.h"

namespace spindrel {

void WriteDetailsReport(const ReportContext& context, bool IncludeTesterInfo, const LineSink& sink);

}  // namespace spindrel
