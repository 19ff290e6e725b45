// cdspindrel: measures a CD-ROM drive with the test disc. Start-up runs the
// engine's drive scan first, then makes the application and its four windows,
// and shows the main window until it closes. With --headless the same flow
// runs without a display.

#include "bench.h"
#include "core/ProductText.h"
#include "headless/HeadlessOptions.h"
#include "headless/HeadlessRun.h"
#include "ustart/BenchEngine.h"
#include "ustart/MachineLogFiles.h"
#include "ustart/SpindrelApp.h"
#include "ustart/TForm1.h"

#include "sim/ClockSource.h"
#include "win/Drive.h"
#include "win/FileOps.h"
#include "win/Machine.h"
#include "win/MessageBox.h"
#include "win/Printer.h"
#include "win/UiApplication.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

namespace {

win::PrinterSettings machinePrinter()
{
    const win::Machine& machine = win::Machine::current();
    win::PrinterSettings settings;
    settings.name = machine.profile().get("Printer", "name", "PDF Printer");
    const std::filesystem::path folder = machine.profile().get("Printer", "pdfFolder", "printer");
    settings.outputFolder = folder.is_absolute() ? folder : machine.folder() / folder;
    return settings;
}

// A run on a real drive is timed by the host's clock; a slow clock source
// (hpet, acpi_pm) makes the poll loop of the processor test slow, so the
// headless report names it when the test disc sits on a host-folder drive.
void noteHostClockSource(std::ostream& err)
{
    for (const std::string& root : bench::CdDriveList) {
        win::Drive* drive = win::Machine::current().drive(root.empty() ? '\0' : root[0]);
        if (!drive || drive->isOptical())
            continue;
        const std::string testFile = root + "\\BENCHMARKS\\CDSPINDREL\\CDDEMO.DAT";
        if (win::GetFileAttributesA(testFile.c_str()) == win::INVALID_FILE_ATTRIBUTES)
            continue;
        const std::string source = sim::hostClockSource();
        err << "host clock source: " << (source.empty() ? "unknown" : source) << '\n';
        return;
    }
}

}  // namespace

int main(int argc, char** argv)
{
    std::string machineError;
    if (!win::takeMachineOption(argc, argv, &machineError)) {
        std::cerr << "cdspindrel: " << machineError << '\n';
        return 2;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    const spindrel::HeadlessOptions options = spindrel::HeadlessOptions::parse(args);
    if (options.help) {
        std::cout << spindrel::HeadlessOptions::usage();
        return 0;
    }
    if (!options.error.empty()) {
        std::cerr << "cdspindrel: " << options.error << "\n\n" << spindrel::HeadlessOptions::usage();
        return 2;
    }
    if (options.headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");

    // 1. The engine's start-up step: drive list and CD file system settings.
    bench::ScanCdDrives(options.params);

    // 2. The application and its title.
    win::prepareUiEnvironment();
    QApplication application(argc, argv);
    const bool headless = options.headless;
    bench::MessagePumpHook = [] { QCoreApplication::processEvents(); };
    bench::ReadErrorHook = [headless](std::string_view text, std::string_view caption) {
        if (headless)
            std::cerr << '\n' << text << '\n';
        else
            win::ShowMessageBox(nullptr, std::string(text), std::string(caption), win::MB_OK);
        std::exit(1);
    };

    // 3. The four windows, once for the program's life.
    spindrel::BenchEngine engine;
    spindrel::MachineLogFiles logFiles;
    spindrel::SpindrelApp app(engine, logFiles);
    win::Printer printer(machinePrinter());
    app.state().printer = &printer;
    app.state().timeFormats = {win::Machine::current().profile().longTimeFormat(),
                               win::Machine::current().profile().shortDateFormat()};

    if (headless) {
        const int status = spindrel::RunHeadless(app, options, std::cout, std::cerr);
        if (status == 0)
            noteHostClockSource(std::cerr);
        return status;
    }

    // 4. The main window until it closes.
    app.Form1().show();
    return QApplication::exec();
}
