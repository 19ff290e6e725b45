// A library the module tests load: plain C exports, as the system's own
// libraries export their functions, and an entry point that records what
// the loader told it.

#include <cstdint>
#include <cstdlib>

namespace {

struct EntryLog {
    std::uint32_t instance = 0;
    int attached = 0;
    int detached = 0;
};
EntryLog entryLog;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int InitWizardSystem(int a, int b) { return a * 100 + b; }
__attribute__((visibility("default"))) int Twice(int a) { return 2 * a; }

// Refuses to start when SYSMODTEST_REFUSE is set in the host environment.
__attribute__((visibility("default"))) std::int32_t DllMain(std::uint32_t instance, std::uint32_t reason, void*) {
    if (reason == 1) {
        if (std::getenv("SYSMODTEST_REFUSE")) return 0;
        entryLog.instance = instance;
        ++entryLog.attached;
    } else if (reason == 0) {
        ++entryLog.detached;
    }
    return 1;
}

__attribute__((visibility("default"))) void EntryCalls(std::uint32_t* instance, int* attached, int* detached) {
    *instance = entryLog.instance;
    *attached = entryLog.attached;
    *detached = entryLog.detached;
}

}
