#pragma once
// The shell's windows write a few labels of the main window (school name, update
// notice); they reach it through the window registry, so they work without it too.

#include <QLabel>
#include <QString>

namespace shell {

QWidget *mainWindow();                          // the open main window, or nullptr
QLabel *mainWindowLabel(const QString &name);   // one of its labels by name, or nullptr

} // namespace shell
