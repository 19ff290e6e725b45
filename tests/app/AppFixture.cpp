#include "AppFixture.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <unistd.h>

namespace spindreltest {

namespace fs = std::filesystem;

bool ModalResponder::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w->isWindow() && w->isModal()) {
            const std::string name = w->objectName().toStdString();
            ++shown[name];
            QTimer::singleShot(0, this, [this, w, name] {
                if (!w->isVisible())
                    return;
                const auto h = handlers.find(name);
                if (h != handlers.end()) {
                    h->second(w);
                    return;
                }
                // A window nobody expected is ended with its Ok button, so
                // that a test fails on its checks instead of waiting forever.
                ++unexpected;
                for (const char* ok : {"Button2", "Ok", "Button1"}) {
                    if (auto* b = w->findChild<QPushButton*>(QString::fromLatin1(ok)); b && b->isVisible()) {
                        b->click();
                        return;
                    }
                }
            });
        }
    }
    return false;
}

void AppFixture::SetUp()
{
    static int argc = 1;
    static char name[] = "app_test";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);  // one for the whole test program
    folder_ = fs::temp_directory_path() /
              ("spindrel_app_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // Nothing here should reach a machine; should something try, it finds
    // this test's own folder and never the user's default machine.
    ::setenv("WIN_MACHINE", (folder_ / "machine").c_str(), 1);
    boxes = std::make_unique<win::MessageBoxScript>();
    qApp->installEventFilter(&modal);
}

void AppFixture::start()
{
    app = std::make_unique<spindrel::SpindrelApp>(engine, logFiles);
    win::PrinterSettings settings;
    settings.outputFolder = folder_ / "printer";
    printer = std::make_unique<win::Printer>(settings);
    app->state().printer = printer.get();
}

void AppFixture::TearDown()
{
    qApp->removeEventFilter(&modal);
    app.reset();
    boxes.reset();
    if (!HasFailure())
        fs::remove_all(folder_);
}

}  // namespace spindreltest
