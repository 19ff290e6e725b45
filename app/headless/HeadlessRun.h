#pragma once
// A run without a display: the options are set on the main window, Run Test is
// pressed, and every modal window that comes up is answered as the options
// say (tester texts, Print, Details, Ok). Progress goes to standard error, the
// details list to standard output.

#include "headless/HeadlessOptions.h"

#include <iosfwd>

namespace spindrel {

class SpindrelApp;

// Returns the program's exit status: 0 after a complete run, 1 when a window
// refused the choices or reported an error (its text is on standard error).
int RunHeadless(SpindrelApp& app, const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace spindrel
