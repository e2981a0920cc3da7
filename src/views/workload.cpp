/*
 * Gathers each teacher's stored lessons into cells keyed by grid column. The table's size is read
 * first, because the keys depend on the number of periods.
 */
#include "workload.h"

#include "session/timetable_store.h"
#include "view_support.h"

namespace views {

Workload teacherWorkload(bool withSubject)
{
    Workload w;
    // An empty timetable returns with days at 0, which drawWorkload() tests before it lays out
    // anything.
    if (stored(session::timetableStore().weekSize()).days == 0)
        return w;
    w.days = largestInTimetable(QStringLiteral("星期"));
    w.periods = largestInTimetable(QStringLiteral("节数"));
    const session::TimetableStore &store = session::timetableStore();
    for (const session::TeacherOrder &teacher : stored(store.teachersBySubjectOrder())) {
        TeacherWorkload tw;
        tw.teacher = teacher.teacher;
        const auto lessons = stored(store.teacherWeek(tw.teacher));
        // Every class of a combined lesson stands in its period's cell.
        for (const session::LessonsAtTime &t : session::groupedByTime(lessons)) {
            const session::StoredLesson &first = t.lessons.front();
            QStringList lines;
            if (!withSubject || t.oneSubject())
                lines << t.classes(CrLf) + (withSubject ? CrLf + first.subject : QString());
            else
                for (const session::StoredLesson &l : t.lessons)
                    lines << l.cls + CrLf + l.subject;
            // With 8 periods, day 3 period 2 gets key 2 * 8 + 2 = 18. The first lesson's status
            // decides for the whole cell.
            tw.cells[(t.day - 1) * w.periods + t.period] = {lines.join(CrLf), first.status == FixedStatus};
        }
        // Counts stored rows, not cells: a combined lesson of two classes adds 2.
        tw.lessons = int(lessons.size());
        w.teachers.push_back(std::move(tw));
    }
    return w;
}

} // namespace views
