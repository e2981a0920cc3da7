/*
 * Walks the grid once, tests each lesson against the two time rules, and turns the resulting list
 * into counts and short text lines. The list is a snapshot: its entries hold names, day and
 * period, so they do not follow a lesson that is moved later. Counting and describing read only
 * that list.
 */
#include "breaches.h"

#include "datastore/name_match.h"
#include "datastore/rule_set.h"
#include "engine.h"
#include "lesson_balance.h"

#include <algorithm>

namespace engine {

std::vector<Breach> findBreaches(const datastore::RuleSet &rules, const datastore::Timetable &g)
{
    std::vector<Breach> found;
    for (int pos = 0; pos < g.Count(); ++pos) {
        const datastore::Timetable::CellRef &ref = g.RefAt(pos);
        const QString &value = g.ItemAt(pos);
        // The class id is used for the class lookup and the blocked-time test below, so a cell
        // with a negative one must be skipped first.
        if (ref.classId < 0 || datastore::isFreeCell(value))
            continue;
        const QString subject = names::part(value, 0).toString(), teacher = names::part(value, 1).toString();
        auto add = [&](Breach::Kind kind) {
            const datastore::ClassRef &cls = g.classes().byId(ref.classId);
            found.push_back({kind, cls.grade, cls.cls, subject, teacher, ref.day, ref.period});
        };
        if (rules.IsTeacherUnavailable(teacher, ref.day, ref.period))
            add(Breach::Kind::TeacherUnavailable);
        if (rules.IsSlotBlocked(ref.classId, subject, ref.day, ref.period))
            add(Breach::Kind::Blocked);
    }
    return found;
}

int countOf(const std::vector<Breach> &breaches, Breach::Kind kind)
{
    return int(std::count_if(breaches.begin(), breaches.end(), [kind](const Breach &b) { return b.kind == kind; }));
}

QStringList describeBreaches(const std::vector<Breach> &breaches, int shown)
{
    QStringList lines;
    for (const auto &[kind, where] : {std::pair{Breach::Kind::TeacherUnavailable, QStringLiteral("教师不能上课的时间")},
                                      std::pair{Breach::Kind::Blocked, QStringLiteral("固定不安排的时间")}}) {
        // Taken over the whole list, not just the lessons named: with 5 of a kind and `shown` at
        // 3, the line opens with 5, names three and ends in 等.
        const int total = countOf(breaches, kind);
        if (total == 0)
            continue;
        QStringList items;
        for (const Breach &b : breaches)
            if (b.kind == kind && items.size() < shown)
                items << QStringLiteral("%1 %2 %3第%4节")
                             .arg(classDisplayName(b.grade, b.cls), b.subject, Module2::WeekdayName(b.day))
                             .arg(b.period);
        // The joined names are appended after the arg calls, so a percent sign in a name cannot be
        // taken for a placeholder here.
        QString line = QStringLiteral("%1 节课排在%2：").arg(total).arg(where) + items.join(QStringLiteral("，"));
        if (total > shown)
            line += QStringLiteral(" 等");
        lines << line;
    }
    return lines;
}

} // namespace engine
