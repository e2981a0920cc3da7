// Teacher exclusions (教师互斥): two teachers who may not both teach in one slot of a
// range. Each row is stored under both teachers.

#include "numbered_keys.h"
#include "rule_load.h"
#include "rule_set.h"

namespace rules {

void ExclusionTable::load(ruleload::Loader &loader)
{
    loader.run([&] {
        auto rs = loader.query(QStringLiteral(
            "SELECT 教师1,教师2,星期几,至星期几,第几节,至几节 from 教师互斥 order by 教师1 COLLATE ZH, rowid"));
        map.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r) {
            const QString t1 = rs->TextAt(r, 0), t2 = rs->TextAt(r, 1);
            // A teacher is never excluded from themself: such a row would make each of
            // their lessons clash with itself (the check names it).
            if (t1 == t2)
                continue;
            const QString range =
                ruleload::joined({rs->TextAt(r, 2), rs->TextAt(r, 3), rs->TextAt(r, 4), rs->TextAt(r, 5)});
            numbered::add(map, t1, t2 + QLatin1Char('_') + range);
            numbered::add(map, t2, t1 + QLatin1Char('_') + range);
        }
    });
    byTeacher.clear();
    for (const auto &kv : map)
        byTeacher[names::part(kv.first, 0).toString()].push_back(
            {names::part(kv.second, 0).toString(), OpenRange::parse(kv.second, 1)});
}

} // namespace rules

bool datastore::RuleSet::ViolatesTeacherExclusion(const datastore::Timetable &grid, const QString &teacher, int day, int period) const
{
    auto it = exclusions_.byTeacher.constFind(teacher);
    if (it == exclusions_.byTeacher.constEnd())
        return false;
    for (const rules::ExclusionTable::Exclusion &e : it.value()) {
        if (!e.range.covers(day, period))
            continue;
        const std::vector<datastore::ClassRef> *partnerClasses = ClassesOfTeacher(e.partner);
        if (!partnerClasses)
            continue;
        for (const datastore::ClassRef &cls : *partnerClasses) {
            const QString *value = grid.Cell(cls.id, day, period);
            if (value && !value->isEmpty() && names::part(*value, 1) == e.partner)
                return true;
        }
    }
    return false;
}

bool datastore::RuleSet::ViolatesTeacherExclusionInWeek(const datastore::Timetable &grid, const QString &teacher,
                                                        int day, int period) const
{
    auto it = exclusions_.byTeacher.constFind(teacher);
    if (it == exclusions_.byTeacher.constEnd())
        return false;
    for (const rules::ExclusionTable::Exclusion &e : it.value())
        if (e.range.covers(day, period) && grid.TeacherHasLesson(e.partner, day, period))
            return true;
    return false;
}
