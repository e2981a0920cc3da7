// Teacher-unavailable times (教师特定安排).

#include "numbered_keys.h"
#include "open_range.h"
#include "rule_load.h"
#include "rule_model.h"

#include <QHash>

namespace {

platform::OrderedDict<> g_times;
bool g_loaded = false;
QHash<QString, std::vector<OpenRange>> g_byTeacher;

void rebuildIndex()
{
    g_byTeacher.clear();
    for (const auto &kv : g_times)
        g_byTeacher[names::part(kv.first, 0).toString()].push_back(OpenRange::parse(kv.second, 0));
}

} // namespace

namespace Module2 {

const platform::OrderedDict<> &TeacherSpecificTimes() { return g_times; }

void LoadTeacherSpecificTimes()
{
    g_loaded = true;
    ruleload::run([] {
        auto rs = ruleload::query(QStringLiteral(
            "SELECT 教师,星期几,至星期几,第几节,至几节 from 教师特定安排 order by 教师 COLLATE ZH, rowid"));
        g_times.RemoveAll();
        for (int r = 0; r < rs->RecordCount(); ++r)
            numbered::add(g_times, rs->TextAt(r, 0),
                          ruleload::joined({rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3), rs->TextAt(r, 4)}));
    });
    rebuildIndex();
}

bool IsTeacherUnavailable(const QString &teacher, int day, int period)
{
    if (!g_loaded)
        LoadTeacherSpecificTimes();
    auto it = g_byTeacher.constFind(teacher);
    if (it == g_byTeacher.constEnd())
        return false;
    for (const OpenRange &r : it.value())
        if (r.covers(day, period))
            return true;
    return false;
}

} // namespace Module2
