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
    static std::unique_ptr<QApplication> app = std::make_unique<QApplication>(argc, argv);
    return app != nullptr;
}

}  // namespace win
