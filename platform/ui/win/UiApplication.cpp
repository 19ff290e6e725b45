#include "win/UiApplication.h"

#include <memory>

#include <QApplication>

namespace win {

bool ensureUiApplication() {
    if (QCoreApplication::instance() != nullptr) return true;
    // The application object lives until the process ends; argv must outlive it.
    static int argc = 1;
    static char name[] = "win-ui";
    static char* argv[] = {name, nullptr};
    // Made once and never destroyed: the application must outlive every
    // window, and destroying it while the process exits races Qt's own
    // teardown of its input devices.
    static QApplication* app = new QApplication(argc, argv);
    return app != nullptr;
}

}  // namespace win
