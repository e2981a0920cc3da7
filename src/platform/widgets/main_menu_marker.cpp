/*
 * Works out the home picture's position in the marker's own coordinates and moves the marker
 * horizontally only.
 */
#include "main_menu_marker.h"

#include "platform/twips.h"
#include "window_registry.h"

#include <QWidget>

namespace Windows {

void resetMainMenuMarker()
{
    QWidget *mainWindow = find(QStringLiteral("主界面"));
    if (!mainWindow)
        return;
    auto *marker = mainWindow->findChild<QWidget *>(QStringLiteral("pj03"));
    auto *home = mainWindow->findChild<QWidget *>(QStringLiteral("png11"));
    if (!marker || !home || !marker->parentWidget())
        return;
    // The two pictures may have different parents; mapTo needs the marker's parent to be an
    // ancestor of home.
    const int homeLeft = home->mapTo(marker->parentWidget(), QPoint(0, 0)).x();
    // 320 twips round to 21 pixels.
    marker->move(homeLeft - platform::twipsToPixels(320), marker->y());
}

} // namespace Windows
