/*
 * Asks for one of several menu items, through a replaceable chooser or, when that is empty, a
 * blocking QMenu.
 */
#include "popup_menu.h"

#include <QMenu>

namespace views {

namespace {

PopupMenuChooser &chooser()
{
    static PopupMenuChooser c;
    return c;
}

int showMenu(QWidget *owner, const QStringList &items, const QPoint &globalPos)
{
    QMenu menu(owner);
    // Numbers are counted from 1, which leaves 0 for a menu closed without a choice.
    for (int i = 0; i < items.size(); ++i)
        menu.addAction(items[i])->setData(i + 1);
    QAction *chosen = menu.exec(globalPos);
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace

int choosePopupItem(QWidget *owner, const QStringList &items, const QPoint &globalPos)
{
    return chooser() ? chooser()(owner, items, globalPos) : showMenu(owner, items, globalPos);
}

void setPopupMenuChooser(PopupMenuChooser c) { chooser() = std::move(c); }

} // namespace views
