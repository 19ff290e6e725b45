#pragma once
// A fresh machine for every engine test, with the engine's module state reset
// before and after, and a read-error hook that records the message and leaves
// the engine's flow by throwing (only in tests: the application's hook ends
// the program).

#include "bench.h"
#include "MachineFixture.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

struct ReadAborted {};

class EngineFixture : public testsupport::MachineFixture {
protected:
    void SetUp() override {
        MachineFixture::SetUp();
        bench::ResetEngineState();
        bench::ReadErrorHook = [this](std::string_view text, std::string_view caption) {
            readErrors.push_back(std::string(caption) + "|" + std::string(text));
            throw ReadAborted{};
        };
    }
    void TearDown() override {
        bench::ResetEngineState();
        MachineFixture::TearDown();
    }

    // Sets several keys of one profile section, then reopens the machine once.
    void setSection(std::string_view section,
                    std::initializer_list<std::pair<std::string_view, std::string_view>> values);
    // ScanCdDrives without parameters, FindTestDisc, and the counter frequency
    // as the sequencer reads it at the start of a run.
    void openTestDisc();
    // The block the test file's position is at (where the next read starts).
    static win::DWORD currentBlock();

    std::vector<std::string> readErrors;
};

}  // namespace enginetest
