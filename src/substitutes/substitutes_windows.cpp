/*
 * Ties the window name E代课 to a factory that creates the window for its owner.
 */
#include "substitutes_windows.h"

#include "substitutes_window.h"

#include "platform/widgets/window_registry.h"

namespace substitutes {

void registerWindows()
{
    Windows::registerWindow(QStringLiteral("E代课"), [](QWidget *owner) { return new E代课(owner); });
}

} // namespace substitutes
