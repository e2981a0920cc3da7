// Cell and row swaps, and weekday names.

#include "datastore/database.h"
#include "engine.h"

namespace Module2 {

void SwapCells(Timetable &g, const QString &grade, const QString &cls, int day1, int period1, int day2, int period2)
{
    const int id = g.classes().find(grade, cls);
    const int pos1 = g.Find(id, day1, period1), pos2 = g.Find(id, day2, period2);
    if (pos1 < 0 || pos2 < 0)
        return;
    const QString value1 = g.ItemAt(pos1);
    g.SetItemAt(pos1, g.ItemAt(pos2));
    g.SetItemAt(pos2, value1);
}

bool SwapTimetableRows(datastore::Database &db, const QString &grade, const QString &cls, int day1, int period1,
                       int day2, int period2)
{
    struct Row {
        QVariant id;
        QString subject, teacher, status;
    };
    auto read = [&](int day, int period, Row &row) {
        auto rs = db.OpenRecordset(
            QStringLiteral("select ID,科目,教师,状态 from 课表 where 年级=? and 班级=? and 星期=? and 节数=? order by ID"),
            {grade, cls, day, period});
        if (!rs || rs->RecordCount() == 0)
            return false;
        row = {rs->ValueAt(0, 0), rs->TextAt(0, 1), rs->TextAt(0, 2), rs->TextAt(0, 3)};
        return true;
    };
    Row first, second;
    if (!read(day1, period1, first) || !read(day2, period2, second))
        return false;
    const QString update = QStringLiteral("update 课表 set 科目=?,教师=?,状态=? where ID=?");
    if (!db.BeginTrans())
        return false;
    if (!db.ExecuteSql(update, {second.subject, second.teacher, second.status, first.id})
        || !db.ExecuteSql(update, {first.subject, first.teacher, first.status, second.id})
        || !db.CommitTrans()) {
        db.RollbackTrans();
        return false;
    }
    return true;
}

int WeekdayNumber(const QString &name)
{
    static const QStringList days = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    return int(days.indexOf(name)) + 1;
}

} // namespace Module2
