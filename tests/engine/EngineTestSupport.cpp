/*
 * Helpers for engine tests. setSection writes several keys of one profile section, saves the
 * profile and reopens the machine. openTestDisc finds the test disc and fills the engine's timer
 * globals from the performance counter. currentBlock reads the test file's position as a block
 * number.
 */
#include "EngineTestSupport.h"

#include "win/FileApi.h"
#include "win/Machine.h"
#include "win/PerformanceCounter.h"

namespace enginetest {

void EngineFixture::setSection(std::string_view section,
                               std::initializer_list<std::pair<std::string_view, std::string_view>> values) {
    auto& machine = win::Machine::current();
    for (const auto& [key, value] : values) machine.profile().set(section, key, value);
    std::string error;
    // A failed save stops the test with the save's error text, before the machine is reopened.
    ASSERT_TRUE(machine.saveProfile(&error)) << error;
    reopen();
}

void EngineFixture::openTestDisc() {
    bench::ScanCdDrives(std::span<const std::string>{});
    ASSERT_EQ(bench::FindTestDisc(), 2);
    win::LARGE_INTEGER f;
    win::QueryPerformanceFrequency(&f);
    bench::TimerFrequency = f.QuadPart;
    bench::TicksPerMs = static_cast<double>(f.QuadPart) / 1000.0;
}

win::DWORD EngineFixture::currentBlock() {
    win::LONG high = 0;
    const win::DWORD low = win::SetFilePointer(bench::TestFile, 0, &high, win::FILE_CURRENT);
    // A zero move with FILE_CURRENT only reports the position. The high half arrives through
    // `high` and is joined above the low 32 bits, so positions past 4 GB divide correctly. The
    // division truncates: with 2048-byte blocks, byte 4095 is block 1.
    const std::uint64_t offset = (std::uint64_t{static_cast<win::DWORD>(high)} << 32) | low;
    return static_cast<win::DWORD>(offset / bench::kBlockSize);
}

}  // namespace enginetest
