/*
 * Looks the main window up again on each call, so no pointer to it is kept.
 */
#include "main_window_link.h"

#include "platform/widgets/window_registry.h"

namespace shell {

QWidget *mainWindow() { return Windows::find(QStringLiteral("主界面")); }

QLabel *mainWindowLabel(const QString &name)
{
    QWidget *w = mainWindow();
    return w ? w->findChild<QLabel *>(name) : nullptr;
}

} // namespace shell
