// Blocked times (固定不安排): a subject may not stand in a class within a rectangle of
// weekdays and periods. "全年级" names every class of the grade; a subject may name
// a subject group of 组合科目.

#include "catalogue/known_names.h"
#include "name_match.h"
#include "numbered_keys.h"
#include "rule_load.h"
#include "rule_set.h"

#include <QHash>
#include <cmath>

namespace {

// A bound as a 16-bit whole number (rounded); anything else ends the load with a
// message naming the row (in ID order, as the entry window lists it) and the column.
int bound(const QVariant &v, int row, const char *column)
{
    // An empty cell or one that is no number leaves ok false. Under the default rounding mode
    // halves go to the even neighbour, so "2.5" gives 2 and "3.5" gives 4.
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    const double rounded = std::nearbyint(d);
    if (v.isNull() || !ok || rounded < -32768 || rounded > 32767)
        throw ruleload::Failure{QStringLiteral("固定不安排表第 %1 行的“%2”%3，无法读取排课规则。"
                                               "请在固定不安排中填写 1 到 7 的星期或当天的节次。")
                                    .arg(QString::number(row), QString::fromUtf8(column),
                                         v.isNull() || v.toString().trimmed().isEmpty()
                                             ? QStringLiteral("为空")
                                             : QStringLiteral("“%1”不是合适的整数").arg(v.toString()))};
    return static_cast<int>(rounded);
}

QStringList classesOfRow(const ruleload::Loader &loader, const QString &grade, const QString &cls)
{
    // A single class goes through as typed, without a look at 教师课程. For 全年级, a grade with no rows
    // there gives an empty list, so such a row blocks nothing.
    if (cls != QStringLiteral("全年级"))
        return {cls};
    auto rs = loader.query(
        QStringLiteral("select 班级 from 教师课程 where 年级=? group by 班级 order by 班级 COLLATE ZH"), {grade});
    QStringList out;
    for (int r = 0; r < rs->RecordCount(); ++r)
        out << rs->TextAt(r, 0);
    return out;
}

QStringList subjectsOfRow(const ruleload::Loader &loader, const QString &subject, const QSet<QString> &subjects)
{
    // A name that 组合科目 does not hold counts as a plain subject. A group may be spread over several
    // rows, whose pieces are strung together in rowid order.
    auto rs = loader.query(QStringLiteral("select 科目 from 组合科目 where 组合名称=? order by rowid"), {subject});
    if (rs->RecordCount() == 0)
        return {subject};
    QStringList out;
    // Older databases hold lists typed with other separators and blanks after them.
    for (int r = 0; r < rs->RecordCount(); ++r)
        out += names::readList(rs->TextAt(r, 0), subjects).pieces;
    return out;
}

} // namespace

namespace rules {

void BlockedTable::load(ruleload::Loader &loader, datastore::ClassRegistry &classes)
{
    loader.run([&] {
        auto rs = loader.query(
            QStringLiteral("select 年级,班级,科目,星期几,至星期几,第几节,至几节 from 固定不安排 order by ID"));
        // The map is refilled from nothing, so the rectangle of a deleted row does not outlast a
        // reload.
        map.RemoveAll();
        const catalogue::KnownNames &known = loader.knownNames();
        for (int r = 0; r < rs->RecordCount(); ++r) {
            QStringList bounds;
            static const char *const columns[] = {"星期几", "至星期几", "第几节", "至几节"};
            for (int col = 3; col <= 6; ++col)
                bounds << QString::number(bound(rs->ValueAt(r, col), r + 1, columns[col - 3]));
            // The four bounds in column order: weekdays 1 to 5 and periods 3 to 4 become
            // "1_5_3_4". The sides are read back by position below, so both orders must change
            // together.
            const QString value = bounds.join(QLatin1Char('_'));
            const QString grade = rs->TextAt(r, 0);
            // One row becomes one entry for each pair of class and subject: 全年级 with 3 classes and
            // a group of 2 subjects gives 6 entries.
            const QStringList classList = classesOfRow(loader, grade, rs->TextAt(r, 1));
            const QStringList subjectList = subjectsOfRow(loader, rs->TextAt(r, 2), known.subjects);
            for (const QString &cls : classList)
                for (const QString &subject : subjectList)
                    numbered::add(map, ruleload::joined({grade, cls, subject}), value);
        }
    });
    // The table that blocked() reads is derived from the map alone, so it is built once the map is
    // full and must be rebuilt whenever the map changes.
    byClass.clear();
    for (const auto &kv : map) {
        const int id = classes.intern(names::part(kv.first, 0).toString(), names::part(kv.first, 1).toString());
        // Class ids index the vector directly: id 7 in an empty vector makes it 8 long, and
        // classes in between that have no rectangle keep an empty entry.
        if (byClass.size() <= size_t(id))
            byClass.resize(size_t(id) + 1);
        Rect r{};
        int *sides[] = {&r.dayFrom, &r.dayTo, &r.periodFrom, &r.periodTo};
        for (int i = 0; i < 4; ++i)
            *sides[i] = names::part(kv.second, i).toInt();
        byClass[size_t(id)][names::part(kv.first, 2).toString()].push_back(r);
    }
}

bool BlockedTable::blocked(int classId, const QString &subject, int day, int period) const
{
    // Classes interned after the load, or above the last one with a rectangle, lie beyond the
    // vector and have nothing blocked.
    if (classId < 0 || size_t(classId) >= byClass.size())
        return false;
    const auto &bySubject = byClass[size_t(classId)];
    auto it = bySubject.constFind(subject);
    if (it == bySubject.constEnd())
        return false;
    // Both ends count, and one matching rectangle is enough. A rectangle whose start lies after
    // its end matches no period.
    for (const Rect &r : it.value())
        if (r.dayFrom <= day && day <= r.dayTo && r.periodFrom <= period && period <= r.periodTo)
            return true;
    return false;
}

} // namespace rules

bool datastore::RuleSet::IsSlotBlocked(const QString &grade, const QString &cls, const QString &subject, int day,
                            int period) const
{
    // The id must come from the same registry that load() interned into, as byClass is indexed by
    // its numbers.
    return blocked_.blocked(classes_->find(grade, cls), subject, day, period);
}
