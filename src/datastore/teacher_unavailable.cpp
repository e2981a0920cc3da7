// Teacher-unavailable times (教师特定安排).

#include "numbered_keys.h"
#include "rule_load.h"
#include "rule_tables.h"

namespace rules {

void UnavailableTable::load(ruleload::Loader &loader)
{
    loader.run([&] {
        auto rs = loader.query(QStringLiteral(
            "SELECT 教师,星期几,至星期几,第几节,至几节 from 教师特定安排 order by 教师 COLLATE ZH, rowid"));
        map.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            numbered::add(map, rs->TextAt(r, 0),
                          ruleload::joined({rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3), rs->TextAt(r, 4)}));
    });
    // Rebuilt from the map outside the guarded read, so the index matches the rows that were
    // stored even when the read stopped early.
    byTeacher.clear();
    // Part 0 of a numbered key is the teacher again, which gathers all their rows in one list.
    for (const auto &kv : map)
        byTeacher[names::part(kv.first, 0).toString()].push_back(OpenRange::parse(kv.second, 0));
}

bool UnavailableTable::unavailable(const QString &teacher, int day, int period) const
{
    auto it = byTeacher.constFind(teacher);
    if (it == byTeacher.constEnd())
        return false;
    // Ranges may overlap; one that covers the time is enough.
    for (const OpenRange &r : it.value())
        if (r.covers(day, period))
            return true;
    return false;
}

} // namespace rules
