#include "entry/entry_windows.h"
#include "exchange/exchange_windows.h"
#include "invigilation/invigilation_windows.h"
#include "scores/score_windows.h"
#include "substitutes/substitutes_windows.h"
#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/qt_dialogs.h"
#include "platform/shell.h"
#include "platform/widgets/window_registry.h"
#include "shell/shell_windows.h"
#include "views/timetable_window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("岚序排课"));
    platform::QtDialogs dialogs;
    platform::setDialogs(&dialogs);
    platform::DesktopShell desktopShell;
    platform::setShell(&desktopShell);

    // Every window subsystem registers its windows by name; they open each other
    // through the registry only.
    shell::registerWindows();
    entry::registerWindows();
    views::registerWindows();
    exchange::registerWindows();
    invigilation::registerWindows();
    scores::registerWindows();
    substitutes::registerWindows();

    // The start-up window opens the main window; it shows nothing when the first
    // start has just installed the grid control and asked for a restart.
    if (!Windows::show(QStringLiteral("启动")))
        return 0;
    return app.exec();
}
