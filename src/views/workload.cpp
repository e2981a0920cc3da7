#include "workload.h"

#include "view_support.h"

namespace views {

namespace {

const QString TeachersBySubjectOrder = QStringLiteral(
    " select 教师 \r\n"
    "   from ( \r\n"
    "       SELECT 教师 \r\n"
    "            , min(order_no) as min_lesson \r\n"
    "            , min(班级 COLLATE ZH) as min_class \r\n"
    "        from ( \r\n"
    "               SELECT 教师 \r\n"
    "                   , (select order_no from 科目顺序 where 科目 = m.科目)  as  order_no\r\n"
    "                   , 班级 \r\n"
    "               from 课表 m  \r\n"
    "              ) a \r\n"
    "        group by 教师 \r\n"
    "        ) b \r\n"
    " order by b.min_lesson, b.min_class COLLATE ZH, b.教师 COLLATE ZH \r\n");

} // namespace

Workload teacherWorkload(bool withSubject)
{
    Workload w;
    if (query(QStringLiteral("select * from 课表"))->RecordCount() == 0)
        return w;
    w.days = largestInTimetable(QStringLiteral("星期"));
    w.periods = largestInTimetable(QStringLiteral("节数"));
    auto teachers = query(TeachersBySubjectOrder);
    for (int t = 0; t < teachers->RecordCount(); ++t) {
        TeacherWorkload tw;
        tw.teacher = teachers->TextAt(t, 0);
        auto lessons = query(
            QStringLiteral("select 科目, 班级, 状态, 星期, 节数 from 课表 where 教师 = ? order by ID"), {tw.teacher});
        for (lessons->MoveFirst(); !lessons->Eof(); lessons->MoveNext()) {
            const int col = (lessons->Text(3).toInt() - 1) * w.periods + lessons->Text(4).toInt();
            const QString cls = lessons->Text(1);
            tw.cells[col] = {withSubject ? cls + CrLf + lessons->Text(0) : cls, lessons->Text(2) == FixedStatus};
        }
        tw.lessons = lessons->RecordCount();
        w.teachers.push_back(std::move(tw));
    }
    return w;
}

} // namespace views
