#pragma once
// A list too long for a message box, said whole: its first lines stand in the box and
// every line in the box's details area (Dialogs::msgBoxDetails), so that no line past
// the cut is named nowhere.

#include <QString>
#include <QStringList>

namespace platform {

struct LongList {
    QString text;        // the first lines, then how many more (when there are more)
    QStringList details; // every line when `text` names only the first ones, else none
};

// `more` says how many lines the box leaves out, its %1 being that number.
inline LongList longList(const QStringList &lines, const QString &more, int shown = 10)
{
    if (lines.size() <= shown)
        return {lines.join(u'\n'), {}};
    return {(lines.mid(0, shown) << more.arg(lines.size() - shown)).join(u'\n'), lines};
}

} // namespace platform
