/*
 * Non-template helpers of the rule loaders: the message box, the query that turns a missing
 * recordset into a Failure, and the texts they share.
 */
#include "rule_load.h"

#include "database.h"
#include "platform/dialogs.h"

namespace ruleload {

void report(const QString &description, const QStringList &details)
{
    platform::dialogs().msgBoxDetails(description, details, platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                                      QStringLiteral("出错啦"));
}

platform::RecordsetPtr Loader::query(const QString &sql, const QVariantList &values) const
{
    platform::RecordsetPtr rs = db_.OpenRecordset(sql, values);
    if (!rs) {
        // Set before the throw so that later run() calls return at once; the empty description is
        // counted but not shown.
        unreadable_ = true;
        throw Failure{};
    }
    return rs;
}

QString twoRows(const QString &table, const QString &what)
{
    return QStringLiteral("%1表中%2有两行，无法读取排课规则。请打开%1，删去或改正其中一行后再试。").arg(table, what);
}

// Empty parts keep their place, so {"5", "", "x"} gives "5__x" and names::part() still finds "x"
// at index 2.
QString joined(std::initializer_list<QString> parts)
{
    QString out;
    bool first = true;
    for (const QString &p : parts) {
        if (!first)
            out += QLatin1Char('_');
        out += p;
        first = false;
    }
    return out;
}

} // namespace ruleload
