/*
 * Moves the marker widget beside the home entry, through an installed hook if there is one,
 * otherwise by finding the window and both widgets by name.
 */
#include "home_marker.h"

#include "platform/twips.h"
#include "platform/widgets/window_registry.h"

#include <QApplication>
#include <QWidget>

namespace scores {

namespace {

std::function<void()> &hook()
{
    static std::function<void()> h;
    return h;
}

QWidget *mainWindow()
{
    const QString name = QStringLiteral("主界面");
    if (QWidget *w = Windows::find(name))
        return w;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

} // namespace

// The function is kept until the next call, so whatever it captures must stay valid until then.
void setHomeMarkerHook(std::function<void()> h) { hook() = std::move(h); }

void moveHomeMarker()
{
    if (hook()) {
        hook()();
        return;
    }
    QWidget *main = mainWindow();
    if (!main)
        return;
    auto *marker = main->findChild<QWidget *>(QStringLiteral("pj03"));
    auto *home = main->findChild<QWidget *>(QStringLiteral("png11"));
    // The y position is kept. x() is relative to the parent widget, so the offset holds when both
    // widgets share one parent.
    if (marker && home)
        marker->move(home->x() - platform::twipsToPixels(320), marker->y());
}

} // namespace scores
