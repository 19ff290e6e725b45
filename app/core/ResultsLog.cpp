/*
 * Writes a finished run's log file, using the comma-delimited form or the details report depending
 * on the file name. Every line goes through a sink that appends CR LF. The sink drops all lines
 * once the open or any write has failed.
 */
#include "core/ResultsLog.h"

#include "core/CommaDelimitedLog.h"
#include "core/DetailsReport.h"

#include "win/Codepage.h"

namespace spindrel {

bool IsCommaDelimitedLogName(const std::string& name)
{
    // The name is upper-cased first, so ".exp" in any case matches anywhere in it, including a
    // name like "a.export".
    return win::ansiUpper(name).find(".EXP") != std::string::npos;
}

void WriteResultsLogFile(const ReportContext& context, LogFiles& files)
{
    const std::string& name = context.settings.logFileName;
    auto writer = files.open(name);
    bool failed = writer == nullptr;
    const LineSink sink = [&](const std::string& line) {
        if (!failed)
            failed = !writer->write(line + "\r\n");
    };
    if (IsCommaDelimitedLogName(name))
        WriteCommaDelimitedLog(context, sink);
    else
        WriteDetailsReport(context, true, sink);
}

}  // namespace spindrel
