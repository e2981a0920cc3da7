// Combined classes (合班科目): classes of a grade taught a subject together.

#include "numbered_keys.h"
#include "name_match.h"
#include "rule_index.h"
#include "rule_load.h"
#include "rule_model.h"

#include <QHash>

namespace {

platform::OrderedDict<> g_combined;
QHash<QString, std::vector<QStringList>> g_byGradeSubject; // grade_subject → class lists in key order

void rebuildIndex()
{
    g_byGradeSubject.clear();
    for (const auto &kv : g_combined) {
        const QString base = names::part(kv.first, 0).toString() + QLatin1Char('_') + names::part(kv.first, 1).toString();
        g_byGradeSubject[base].push_back(kv.second.isEmpty() ? QStringList() : names::classList(kv.second));
    }
}

} // namespace

namespace Module2 {

const platform::OrderedDict<> &CombinedClasses() { return g_combined; }

void LoadCombinedClasses()
{
    ruleload::run([] {
        auto rs = ruleload::query(QStringLiteral(
            "SELECT 年级,科目,合班数,合班班级 from 合班科目 order by 年级 COLLATE ZH, rowid"));
        g_combined.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            numbered::add(g_combined, rs->TextAt(r, 0) + QLatin1Char('_') + rs->TextAt(r, 1), rs->TextAt(r, 3));
    });
    rebuildIndex();
}

QStringList GetCombinedClasses(const QString &grade, const QString &subject, const QString &cls)
{
    const QStringList *list = rules::combinedClasses(grade, subject, cls);
    return list ? *list : QStringList{QStringLiteral("NULL")};
}

} // namespace Module2

namespace rules {

const QStringList *combinedClasses(const QString &grade, const QString &subject, const QString &cls)
{
    auto it = g_byGradeSubject.constFind(grade + QLatin1Char('_') + subject);
    if (it == g_byGradeSubject.constEnd())
        return nullptr;
    for (const QStringList &list : it.value())
        if (list.contains(cls))
            return &list;
    return nullptr;
}

} // namespace rules
