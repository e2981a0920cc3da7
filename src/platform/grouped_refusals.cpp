/*
 * Builds one message from many failed items by giving each raw error a key, collecting the items
 * with equal keys and wording each group as a paragraph. No items give an empty text.
 */
#include "grouped_refusals.h"

#include "write_refusal.h"

#include <algorithm>

namespace platform {

namespace {

struct Group {
    QString key;
    QStringList items;
    QString rawError; // the first item's
};

// The prefixes keep the two sorts of key apart, so a raw text "refusal:1" cannot join a refusal
// group.
QString reasonKey(const QString &rawError)
{
    const WriteRefusal refusal = writeRefusal(rawError);
    if (refusal != WriteRefusal::None)
        return QStringLiteral("refusal:%1").arg(int(refusal));
    return QStringLiteral("text:") + rawError.trimmed();
}

} // namespace

QString groupedNotSavedMessage(const std::vector<NotSavedItem> &items, const NotSavedSentence &notSaved)
{
    std::vector<Group> groups;
    for (const NotSavedItem &item : items) {
        const QString key = reasonKey(item.rawError);
        // Searching in a list keeps first-seen order: reasons x, y, x give two groups, with items
        // 1 and 3, then 2.
        auto group = std::find_if(groups.begin(), groups.end(), [&](const Group &g) { return g.key == key; });
        if (group == groups.end())
            groups.push_back({key, {item.item}, item.rawError});
        else
            group->items << item.item;
    }
    QStringList paragraphs;
    for (const Group &group : groups)
        paragraphs << notSavedMessage(notSaved(group.items), group.rawError);
    return paragraphs.join(QStringLiteral("\n\n"));
}

} // namespace platform
