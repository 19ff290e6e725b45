// Feeds arbitrary file bytes to the version-information reader and queries
// the result as a program would: the fixed information, the translation and
// texts of the usual string tables.

#include "win/FileVersion.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto buffer = win::versionInfoFromBytes({data, size});
    if (buffer.empty()) return 0;
    static const char* const queries[] = {
        "\\",
        "\\VarFileInfo\\Translation",
        "\\StringFileInfo\\040904E4\\FileVersion",
        "\\StringFileInfo\\040904B0\\CompanyName",
        "\\StringFileInfo",
        "\\\\x\\",
    };
    volatile unsigned sum = 0;
    for (const char* query : queries) {
        win::LPVOID p = nullptr;
        win::UINT len = 0;
        if (win::VerQueryValueA(buffer.data(), query, &p, &len)) {
            const auto* bytes = static_cast<const unsigned char*>(p);
            for (win::UINT i = 0; i < len; ++i) sum = sum + bytes[i];
        }
    }
    return 0;
}
