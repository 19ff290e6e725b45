#pragma once
// The comma-delimited form of the results log: the content of the details
// report in the same order, as bare lines and quoted field lines.

#include "core/LineSink.h"
#include "core/ReportContext.h"

namespace spindrel {

void WriteCommaDelimitedLog(const ReportContext& context, const LineSink& sink);

}  // namespace spindrel
