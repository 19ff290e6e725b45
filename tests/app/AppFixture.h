#pragma once
// One application per test on the offscreen platform, with a scripted engine,
// host log files in a fresh temporary folder, a PDF printer writing there, and
// a message-box script that records every box. Modal windows are answered by
// handlers keyed by the window's object name.

#include "FakeEngine.h"

#include "core/LogFiles.h"
#include "ustart/SpindrelApp.h"

#include "win/MessageBoxScript.h"
#include "win/Printer.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace spindreltest {

// Calls the handler of a modal window once its modal loop runs.
class ModalResponder : public QObject {
public:
    std::map<std::string, std::function<void(QWidget*)>> handlers;
    std::map<std::string, int> shown;
    int unexpected = 0;  // modal windows that had no handler

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the application; change engine.script first when needed.
    void start();

    // A new, empty message-box script. The old one goes first, so that the
    // new one does not come back to "no script" when the old one ends.
    void freshBoxes()
    {
        boxes.reset();
        boxes = std::make_unique<win::MessageBoxScript>();
    }

    std::filesystem::path temp(const std::string& name) const { return folder_ / name; }

    FakeEngine engine;
    spindrel::HostLogFiles logFiles;
    std::unique_ptr<win::Printer> printer;
    std::unique_ptr<spindrel::SpindrelApp> app;
    std::unique_ptr<win::MessageBoxScript> boxes;
    ModalResponder modal;

private:
    std::filesystem::path folder_;
};

}  // namespace spindreltest
