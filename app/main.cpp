#include "platform/dialogs.h"
#include "platform/qt_dialogs.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("岚序排课"));
    platform::QtDialogs dialogs;
    platform::setDialogs(&dialogs);

    // The windows are still being built; until the start-up window exists the
    // program says so and ends.
    platform::dialogs().msgBox(QStringLiteral("岚序排课的窗口尚在建设中。"), platform::MsgButtons::OK,
                               platform::MsgIcon::Information);
    return 0;
}
