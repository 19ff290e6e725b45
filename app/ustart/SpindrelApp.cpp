/*
 * Creates the application's four windows in a fixed order and stores each one's pointer in the
 * shared state as soon as it exists. state_ is declared before the window pointers, so it is built
 * before them and outlives them.
 */
#include "ustart/SpindrelApp.h"

#include "core/ProductText.h"
#include "udetail/Tfdetail.h"
#include "ugraph/Tfgraph.h"
#include "Unit4/TForm4.h"
#include "ustart/TForm1.h"

#include <QApplication>
#include <QStyleFactory>

namespace spindrel {

SpindrelApp::SpindrelApp(DriveEngine& engine, LogFiles& logFiles) : state_(engine, logFiles)
{
    QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
    // The Windows style is used only if the style factory can create it.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
    form1_ = std::make_unique<TForm1>(state_);
    state_.Form1 = form1_.get();
    fgraph_ = std::make_unique<Tfgraph>(state_);
    state_.fgraph = fgraph_.get();
    fdetail_ = std::make_unique<Tfdetail>();
    state_.fdetail = fdetail_.get();
    form4_ = std::make_unique<TForm4>();
    state_.Form4 = form4_.get();
}

SpindrelApp::~SpindrelApp() = default;

}  // namespace spindrel
