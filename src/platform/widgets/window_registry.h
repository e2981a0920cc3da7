#pragma once
// Windows of different subsystems open each other by name through this registry:
// each window subsystem registers its windows at start, so none includes another's
// headers. A window is shown once: asking again raises the open one.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace Windows {

using Factory = std::function<QWidget *(QWidget *owner)>;

// Registers (or replaces) the factory of a window name.
void registerWindow(const QString &name, Factory factory);
bool isRegistered(const QString &name);

// Shows the window modeless with the given owner, creating it when it is not open
// (owned by the owner, centred on it and wholly on the screen), raising it otherwise. nullptr when no window of that name is registered.
QWidget *show(const QString &name, QWidget *owner = nullptr);

// The open window of that name, or nullptr.
QWidget *find(const QString &name);

// Closes every open window but the named ones and opens each again with its owner,
// so that it reads its data afresh. A window that refuses to close stays as it is.
void reopenAllExcept(const QStringList &keep);

// Forgets every registration (tests).
void clearRegistry();

} // namespace Windows
