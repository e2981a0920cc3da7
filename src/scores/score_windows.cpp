/*
 * Connects the window name 班主任报表 with a factory that builds the window for the owner it is given.
 */
#include "score_windows.h"

#include "score_window.h"

#include "platform/widgets/window_registry.h"

namespace scores {

void registerWindows()
{
    Windows::registerWindow(QStringLiteral("班主任报表"), [](QWidget *owner) { return new 班主任报表(owner); },
                            Windows::Reopen::Yes, Windows::Database::Main);
}

} // namespace scores
