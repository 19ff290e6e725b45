#include "win/UiApplication.h"

#include <memory>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace win {

void prepareUiEnvironment() {
    if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) return;
    const QString folder = QDir::tempPath() + QStringLiteral("/win-ui-runtime-") + QString::number(::getuid());
    if (!QDir().mkpath(folder)) return;
    // Use the folder only when it is ours alone: a folder of that name made by
    // someone else in the shared temporary folder must not be trusted.
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid()) return;
    if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) return;
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder));
}

bool ensureUiApplication() {
    if (QCoreApplication::instance() != nullptr) return true;
    prepareUiEnvironment();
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
