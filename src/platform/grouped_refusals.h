#pragma once
// One message for several items (tables, sheets) that were not saved. A full disk or
// a read-only folder refuses every table of an import alike: the items refused for
// the same reason are named together and the reason is said once, so that the message
// stays a few lines long and its button on the screen.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace platform {

struct NotSavedItem {
    QString item;     // the item's name as the message shows it, e.g. "《每天课时》"
    QString rawError; // the failure's own text
};

// Words what was not saved for a group of item names, e.g. "《甲》、《乙》表没有导入。".
using NotSavedSentence = std::function<QString(const QStringList &items)>;

// The items grouped by reason (the kind of refusal when the disk or the folder refused
// them, else the same raw text), in the order of their first item; each group as
// notSavedMessage says it, its first raw text as the detail.
QString groupedNotSavedMessage(const std::vector<NotSavedItem> &items, const NotSavedSentence &notSaved);

} // namespace platform
