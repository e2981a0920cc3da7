#include "workload.h"

#include "session/timetable_store.h"
#include "view_support.h"

namespace views {

Workload teacherWorkload(bool withSubject)
{
    Workload w;
    if (stored(session::timetableStore().weekSize()).days == 0)
        return w;
    w.days = largestInTimetable(QStringLiteral("星期"));
    w.periods = largestInTimetable(QStringLiteral("节数"));
    const session::TimetableStore &store = session::timetableStore();
    for (const session::TeacherOrder &teacher : stored(store.teachersBySubjectOrder())) {
        TeacherWorkload tw;
        tw.teacher = teacher.teacher;
        const auto lessons = stored(store.teacherWeek(tw.teacher));
        for (const session::StoredLesson &l : lessons) {
            const int col = (l.day - 1) * w.periods + l.period;
            tw.cells[col] = {withSubject ? l.cls + CrLf + l.subject : l.cls, l.status == FixedStatus};
        }
        tw.lessons = int(lessons.size());
        w.teachers.push_back(std::move(tw));
    }
    return w;
}

} // namespace views
