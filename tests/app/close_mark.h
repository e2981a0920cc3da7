#pragma once
// Clicks the close marks as the user does: the main window's inside the event loop,
// so that ending the program ends the loop; a framed window's on its title strip.

#include "controls/image/png_control.h"
#include "platform/widgets/window_registry.h"
#include "shell/chrome/framed_window.h"
#include "shell/main_window/main_window.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace apptest {

// The × of a window's own title strip: a label that takes no focus, so whatever has
// the focus keeps it until the window closes.
inline void clickCloseMark(chrome::FramedWindow *window)
{
    QTest::mouseClick(window->L5, Qt::LeftButton, {}, QPoint(2, 2));
}

// The loop's exit code, 0 when the program ended.
inline int clickCloseMark(主界面 *main)
{
    QTimer notEnded;
    notEnded.setSingleShot(true);
    QObject::connect(&notEnded, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    QTimer::singleShot(0, main, [&] {
        main->gb2->show();
        QTest::mouseClick(main->gb2, Qt::LeftButton, {}, QPoint(2, 2));
        notEnded.start(100); // a loop told to end returns before this fires
    });
    return QApplication::exec();
}

// Closes every window, letting their edits go, and forgets the registrations.
inline void closeAllWindows()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *holder = dynamic_cast<Windows::HoldsEdits *>(w))
            holder->forgetEdits();
    for (QWidget *w : QApplication::topLevelWidgets())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Windows::clearRegistry();
}

} // namespace apptest
