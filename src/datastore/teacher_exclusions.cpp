// Teacher exclusions (教师互斥): two teachers who may not both teach in one slot of a
// range. Each row is stored under both teachers.

#include "numbered_keys.h"
#include "open_range.h"
#include "rule_index.h"
#include "rule_load.h"
#include "rule_model.h"

#include <QHash>

namespace {

struct Exclusion {
    QString partner;
    OpenRange range;
};

platform::OrderedDict<> g_exclusions;
QHash<QString, std::vector<Exclusion>> g_byTeacher;

void rebuildIndex()
{
    g_byTeacher.clear();
    for (const auto &kv : g_exclusions)
        g_byTeacher[names::part(kv.first, 0).toString()].push_back(
            {names::part(kv.second, 0).toString(), OpenRange::parse(kv.second, 1)});
}

} // namespace

namespace Module2 {

const platform::OrderedDict<> &TeacherExclusions() { return g_exclusions; }

void LoadTeacherExclusions()
{
    ruleload::run([] {
        auto rs = ruleload::query(QStringLiteral(
            "SELECT 教师1,教师2,星期几,至星期几,第几节,至几节 from 教师互斥 order by 教师1 COLLATE ZH, rowid"));
        g_exclusions.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r) {
            const QString t1 = rs->TextAt(r, 0), t2 = rs->TextAt(r, 1);
            const QString range =
                ruleload::joined({rs->TextAt(r, 2), rs->TextAt(r, 3), rs->TextAt(r, 4), rs->TextAt(r, 5)});
            numbered::add(g_exclusions, t1, t2 + QLatin1Char('_') + range);
            numbered::add(g_exclusions, t2, t1 + QLatin1Char('_') + range);
        }
    });
    rebuildIndex();
}

bool ViolatesTeacherExclusion(const QString &teacher, int day, int period)
{
    auto it = g_byTeacher.constFind(teacher);
    if (it == g_byTeacher.constEnd())
        return false;
    const GridModel &grid = ScheduleGrid();
    for (const Exclusion &e : it.value()) {
        if (!e.range.covers(day, period))
            continue;
        const std::vector<ClassRef> *partnerClasses = rules::classesOfTeacher(e.partner);
        if (!partnerClasses)
            continue;
        for (const ClassRef &cls : *partnerClasses) {
            const QString *value = grid.Cell(cls.id, day, period);
            if (value && !value->isEmpty() && names::part(*value, 1) == e.partner)
                return true;
        }
    }
    return false;
}

} // namespace Module2
