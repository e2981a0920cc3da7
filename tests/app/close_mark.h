#pragma once
// Clicks the main window's close mark inside the event loop, so that ending the
// program ends the loop: the loop's exit code, 0 when the program ended.

#include "controls/image/png_control.h"
#include "shell/main_window/main_window.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

namespace apptest {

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

} // namespace apptest
