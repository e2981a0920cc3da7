#pragma once
// The teacher and class lists of E代课 hold each name as the item's data beside its
// label: what is picked is read from the data, never from the text on show.

#include <QComboBox>
#include <QStringList>

namespace substitutes {

inline void addNames(QComboBox *combo, const QStringList &names)
{
    for (const QString &name : names)
        combo->addItem(name, name);
}

// The picked item's name; empty when no item is picked.
inline QString pickedItem(const QComboBox *combo)
{
    return combo->currentIndex() >= 0 ? combo->itemData(combo->currentIndex()).toString() : QString();
}

// The picked item's name while its own text is on show, otherwise the text typed in.
inline QString pickedOrTyped(const QComboBox *combo)
{
    const int at = combo->currentIndex();
    return at >= 0 && combo->itemText(at) == combo->currentText() ? combo->itemData(at).toString()
                                                                   : combo->currentText();
}

} // namespace substitutes
