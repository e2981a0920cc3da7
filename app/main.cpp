#include "platform/dialogs.h"
#include "platform/qt_dialogs.h"
#include "platform/widgets/window_registry.h"
#include "shell/run_dialog/run_dialog.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("岚序排课"));
    platform::QtDialogs dialogs;
    platform::setDialogs(&dialogs);

    shell::registerWindows();

    // The start-up and main windows are not built yet: the program opens on the
    // scheduling-run dialog, which works on the data folder's Database.db.
    if (!Windows::show(QStringLiteral("C1自动排课")))
        return 1;
    return app.exec();
}
