#pragma once
// The program's state that lives once for its whole life: the run's settings
// and results, the tester-form flag, the services the windows call and the
// four windows themselves (created at start-up, kept until the end).

#include "core/DriveEngine.h"
#include "core/LogFiles.h"
#include "core/ReportContext.h"
#include "core/TestResults.h"
#include "core/TestSettings.h"

#include <functional>

namespace win {
class Printer;
}

namespace spindrel {

class TForm1;
class Tfgraph;
class Tfdetail;
class TForm4;

struct AppState {
    AppState(DriveEngine& e, LogFiles& f) : engine(e), logFiles(f) {}

    DriveEngine& engine;
    LogFiles& logFiles;
    win::Printer* printer = nullptr;  // the machine's current printer
    TimeFormats timeFormats;

    TestSettings settings;
    TestResults results;
    bool TesterInfoShown = false;

    TForm1* Form1 = nullptr;
    Tfgraph* fgraph = nullptr;
    Tfdetail* fdetail = nullptr;
    TForm4* Form4 = nullptr;

    // Everything a report reads, with the tester's current texts.
    ReportContext reportContext() const;
};

}  // namespace spindrel
