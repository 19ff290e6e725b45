// A library that uses the platform itself, as the system's libraries do. Its
// calls must reach the program's platform state (handles, environment), not
// a second copy of its own.

#include "win/Environment.h"
#include "win/Events.h"

extern "C" {

__attribute__((visibility("default"))) int SignalFromModule(unsigned event) { return win::SetEvent(event); }

__attribute__((visibility("default"))) unsigned VariableLengthFromModule(const char* name) {
    char value[256];
    return win::GetEnvironmentVariableA(name, value, sizeof value);
}

}
