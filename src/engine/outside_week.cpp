/*
 * Checks the timetable grid against the periods the rules give each grade's day and words the
 * result for the user. lessonsOutsideWeek gathers the lessons, describeOutsideWeek turns that list
 * into one message, and absentPeriodText explains a single slot. They share no state, only the
 * place wording.
 */
#include "outside_week.h"

#include "datastore/name_match.h"
#include "datastore/rule_set.h"
#include "engine.h"
#include "lesson_balance.h"

namespace engine {

namespace {

QString place(const QString &grade, const QString &cls, int day, int period)
{
    // The two-string arg fills %1 and %2 together; arg(period) then takes the lowest marker left,
    // %3.
    return QStringLiteral("%1 %2 第%3节").arg(classDisplayName(grade, cls), Module2::WeekdayName(day)).arg(period);
}

} // namespace

std::vector<LessonOutsideWeek> lessonsOutsideWeek(const datastore::RuleSet &rules, const datastore::Timetable &grid)
{
    std::vector<LessonOutsideWeek> out;
    for (int pos = 0; pos < grid.Count(); ++pos) {
        const datastore::Timetable::CellRef &ref = grid.RefAt(pos);
        const QString &value = grid.ItemAt(pos);
        // A negative classId names no class, so this test must come before byId.
        if (ref.classId < 0 || datastore::isFreeCell(value))
            continue;
        const datastore::ClassRef &cls = grid.classes().byId(ref.classId);
        if (!rules.DayHasPeriod(cls.grade, ref.day, ref.period))
            out.push_back({cls.grade, cls.cls, ref.day, ref.period, names::part(value, 0).toString(),
                           names::part(value, 1).toString()});
    }
    return out;
}

QString describeOutsideWeek(const std::vector<LessonOutsideWeek> &lessons, int shown)
{
    if (lessons.empty())
        return {};
    QStringList items;
    // With 12 lessons and shown = 10, ten are listed and the ending gives the total, 12, not the 2
    // left out.
    for (size_t i = 0; i < lessons.size() && int(i) < shown; ++i) {
        const LessonOutsideWeek &l = lessons[i];
        items << place(l.grade, l.cls, l.day, l.period) + QLatin1Char(' ') + l.subject;
    }
    QString text = QStringLiteral("课表中有 %1 节课在每天课时之外（当天没有这一节）：").arg(lessons.size())
        + items.join(QStringLiteral("，"));
    if (int(lessons.size()) > shown)
        text += QStringLiteral(" 等 %1 节").arg(lessons.size());
    return text + QStringLiteral("。课表查询中这些课标为灰底红字，请调到当天有的节次或重新排课。");
}

QString absentPeriodText(const datastore::RuleSet &rules, const QString &grade, const QString &cls, int day,
                         int period)
{
    if (rules.DayHasPeriod(grade, day, period))
        return {};
    // A count of 0 gets its own wording: the day has no lessons, rather than too few.
    const int periods = rules.GetPeriodInfo(grade, day, 1);
    const QString why = periods > 0
        ? QStringLiteral("每天课时中%1%2只有 %3 节").arg(grade, Module2::WeekdayName(day)).arg(periods)
        : QStringLiteral("每天课时中%1%2没有课").arg(grade, Module2::WeekdayName(day));
    return place(grade, cls, day, period) + QStringLiteral("不在课表之内：") + why;
}

} // namespace engine
