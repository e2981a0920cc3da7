#include "rule_load.h"

#include "database.h"
#include "platform/dialogs.h"

namespace ruleload {

void report(const QString &description)
{
    platform::dialogs().msgBox(description, platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                               QStringLiteral("出错啦"));
}

platform::RecordsetPtr Loader::query(const QString &sql, const QVariantList &values) const
{
    platform::RecordsetPtr rs = db_.OpenRecordset(sql, values);
    if (!rs)
        throw Failure{QStringLiteral("对象变量未设置")};
    return rs;
}

void addNew(platform::OrderedDict<> &map, const QString &key, const QString &value)
{
    if (map.Exists(key))
        throw Failure{QStringLiteral("此关键字已经与该集合的一个元素相关联")};
    map.Add(key, value);
}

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
