#pragma once
// The grid's right-click menu goes through this service, so that a test can choose
// an item instead of answering a menu that blocks.

#include <QPoint>
#include <QStringList>
#include <functional>

class QWidget;

namespace views {

// The chosen item's number (1 for the first), 0 when nothing was chosen.
using PopupMenuChooser = std::function<int(QWidget *owner, const QStringList &items, const QPoint &globalPos)>;

int choosePopupItem(QWidget *owner, const QStringList &items, const QPoint &globalPos);
// Replaces the menu (tests); an empty chooser restores it.
void setPopupMenuChooser(PopupMenuChooser chooser);

} // namespace views
