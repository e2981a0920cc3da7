#include "overview.h"

#include "view_support.h"

namespace views {

int pageLast(int start, int count)
{
    return start + TimetablesPerPage - 1 < count ? start + TimetablesPerPage - 1 : count;
}

bool hasNextPage(int start, int count) { return start + TimetablesPerPage - 1 < count; }

QStringList subjectTeachers(const QString &subject)
{
    auto rs = query(QStringLiteral("select 教师 from (select distinct 教师, (select min(班级 COLLATE ZH) from 课表 "
                                   "where 教师 = a.教师) as min_class from 课表 a where 科目=?) b "
                                   "order by b.min_class COLLATE ZH, b.教师 COLLATE ZH"),
                    {subject});
    QStringList teachers;
    for (int r = 0; r < rs->RecordCount(); ++r)
        teachers << rs->TextAt(r, 0);
    return teachers;
}

} // namespace views
