/*
 * Places one widget of the main window relative to another. The target comes from the image's
 * position, not the marker's own, so repeated calls change nothing further.
 */
#include "main_marker.h"

#include "platform/twips.h"
#include "platform/widgets/window_registry.h"

#include <QWidget>

namespace substitutes {

bool moveMainMenuMarker()
{
    QWidget *main = Windows::find(QStringLiteral("主界面"));
    if (!main)
        return false;
    QWidget *marker = main->findChild<QWidget *>(QStringLiteral("pj03"));
    QWidget *image = main->findChild<QWidget *>(QStringLiteral("png11"));
    if (!marker || !image)
        return false;
    marker->move(image->x() - platform::twipsToPixels(320), marker->y());
    return true;
}

} // namespace substitutes
