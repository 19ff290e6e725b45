/*
 * Assembles a report context from the run's settings and results, the engine's system readings and
 * the time formats; tester texts are added only once the tester form exists.
 */
#include "ustart/AppState.h"

#include "Unit4/TForm4.h"

namespace spindrel {

ReportContext AppState::reportContext() const
{
    ReportContext c(settings, results);
    c.os = engine.Version();
    c.readAheadSetting = engine.ReadAheadSetting();
    c.cacheSizeSetting = engine.CacheSizeSetting();
    c.timeFormats = timeFormats;
    if (Form4)
        c.tester = Form4->testerTexts();
    return c;
}

}  // namespace spindrel
