#pragma once
// A term of saved cover records for the substitutes tests and benchmark: random
// lessons of the school weeks from `monday` on, each covered by a teacher who is free
// then, written into 调代课表 as the window writes them: each a leave for the period of
// its lesson. Needs the substitutes library; only its users include it.

#include "datastore/database.h"
#include "substitutes/lesson_plan.h"

#include <random>

namespace testsupport {

inline bool saveTermOfCovers(int count, const QStringList &teachers, const QDate &monday, int weeks,
                             unsigned seed = 20261217)
{
    std::optional<substitutes::LessonPlan> plan = substitutes::LessonPlan::load();
    if (!plan || teachers.isEmpty())
        return false;
    std::mt19937 rng(seed);
    platform::SqlConnection &db = Module1::DbConnection();
    if (!Module1::BeginTrans())
        return false;
    int made = 0;
    for (int tries = 0; made < count && tries < count * 20; ++tries) {
        const QDate date = monday.addDays(7 * int(rng() % unsigned(weeks)) + int(rng() % 5));
        const std::vector<substitutes::PlannedLesson> day = plan->lessonsOn(date);
        if (day.empty())
            continue;
        const substitutes::PlannedLesson lesson = day[rng() % day.size()];
        const QString cover = teachers[int(rng() % unsigned(teachers.size()))];
        if (cover == lesson.teacher || !plan->isFree(cover, date, lesson.period))
            continue;
        substitutes::SavedRecord rec;
        rec.id = made + 1;
        rec.type = QStringLiteral("代课");
        rec.grade = lesson.grade;
        rec.teacher = lesson.teacher;
        rec.cls = lesson.cls;
        rec.date = date;
        rec.period = lesson.period;
        rec.subject = lesson.subject;
        rec.cover = cover;
        rec.leaveStart = rec.leaveEnd = date;
        rec.leavePeriods = {lesson.period, lesson.period};
        plan->apply(rec);
        const QString iso = date.toString(Qt::ISODate);
        if (!db.execute(QStringLiteral("insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,"
                                       "调课科目,调课班级,调课星期,调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) "
                                       "values ('代课',?,?,?,?,?,?,?,?,'',?,?,?,?,?,?,?)"),
                        {lesson.grade, lesson.cls, date.dayOfWeek(), lesson.period, lesson.teacher, lesson.subject, iso,
                         cover, lesson.cls, date.dayOfWeek(), lesson.period, iso,
                         substitutes::storedReason(QStringLiteral("因请事假"), rec.leavePeriods), iso, iso})) {
            Module1::RollbackTrans();
            return false;
        }
        ++made;
    }
    return Module1::CommitTrans() && made == count;
}

} // namespace testsupport
