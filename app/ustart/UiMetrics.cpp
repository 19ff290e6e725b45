#include "ustart/UiMetrics.h"

#include <QScreen>
#include <QWidget>

namespace spindrel {

QFont DialogFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    // The stand-in runs about five percent wider than the face the windows
    // were laid out for; condensing it keeps the longest check box texts
    // inside their group.
    font.setStretch(95);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QFont FixedFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(11);
    return font;
}

void CenterOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

}  // namespace spindrel
