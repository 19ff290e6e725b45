// Fuzzes the dialog template parser: whatever it accepts must write back to
// bytes that parse to the same template.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "win/DialogTemplate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto t = win::DialogTemplate::parse(std::span<const win::BYTE>(data, size));
    if (!t) return 0;
    const auto written = t->write();
    auto again = win::DialogTemplate::parse(written);
    if (!again || !(*again == *t)) std::abort();
    return 0;
}
