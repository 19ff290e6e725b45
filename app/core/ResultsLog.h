#pragma once
// The results log file: the comma-delimited form when the upper-cased name
// contains ".EXP" anywhere, else the text of the details report with the
// tester's descriptions. Every line ends in carriage return and line feed.

#include "core/LogFiles.h"
#include "core/ReportContext.h"

namespace spindrel {

bool IsCommaDelimitedLogName(const std::string& name);

// Writes the log of a finished run. Failures are not reported: after a failed
// open or write nothing more is written. The caller has shown the tester form.
void WriteResultsLogFile(const ReportContext& context, LogFiles& files);

}  // namespace spindrel
