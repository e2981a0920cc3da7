#include "all_windows.h"
#include "platform/data_dir.h"
#include "platform/desktop_shell.h"
#include "platform/dialogs.h"
#include "platform/oversize_writes.h"
#include "platform/qt_dialogs.h"
#include "platform/shell.h"
#include "platform/widgets/window_registry.h"
#include "session/school.h"
#include "shell/startup/data_folder_claim.h"

#include <QApplication>

int main(int argc, char **argv)
{
    platform::failOversizeWritesInsteadOfEnding();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("岚序排课"));
    platform::installQtTranslations();
    platform::QtDialogs dialogs;
    platform::setDialogs(&dialogs);
    platform::DesktopShell desktopShell;
    platform::setShell(&desktopShell);

    // An installed program fills the user's data folder from its template on the
    // first start; without it nothing can work.
    QString error;
    if (!platform::prepareDataDir(&error)) {
        platform::dialogs().msgBox(error, platform::MsgButtons::OK, platform::MsgIcon::Critical);
        return 1;
    }

    // A second program on the same data would save its stale tables over this one's.
    const auto folderLock = shell::claimDataFolder();
    if (!folderLock)
        return 0;

    app::registerAllWindows();

    // The start-up window opens the main window; it shows nothing when the first
    // start has just installed the grid control and asked for a restart.
    if (!Windows::show(QStringLiteral("启动")))
        return 0;
    const int code = app.exec();
    // The school's files are released by their owner, once nothing uses them.
    session::school().closeDatabase();
    session::school().closeMainDb();
    return code;
}
