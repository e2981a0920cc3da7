// Storing the grid model as 课表: every cell one row, IDs 1..N in grid order, all in
// one transaction so that a failure leaves the previous timetable in place.

#include "datastore/database.h"
#include "engine.h"

namespace Module2 {

bool SaveTimetable(datastore::Database &db, const datastore::Timetable &g, QString *error)
{
    // Quiet on failure: the run names what was not saved, and why, in its own result.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("无法打开数据库 %1").arg(db.Path()) : why;
        return false;
    };
    if (!db.BeginTrans())
        return fail(db.Connection().lastError());
    platform::SqlConnection &c = db.Connection();
    // One statement prepared once for all rows: the save is one pass over the grid.
    const bool ok = c.execute(QStringLiteral("delete from 课表"))
        && c.executeForRows(
                        QStringLiteral("insert into 课表 (ID,年级,班级,星期,节数,科目,教师,状态) values (?,?,?,?,?,?,?,?)"),
                        g.Count(), [&g](int i, QVariantList &row) {
                            const QString &key = g.KeyAt(i), &value = g.ItemAt(i);
                            row << i + 1 << names::part(key, 0).toString() << names::part(key, 1).toString()
                                << names::part(key, 2).toInt() << names::part(key, 3).toInt();
                            // A free cell is stored with empty texts, never NULL.
                            const auto text = [](const QString &field) {
                                return field.isNull() ? QString(QLatin1String("")) : field;
                            };
                            const datastore::LessonFields lesson = datastore::lessonFields(value);
                            row << text(lesson.subject) << text(lesson.teacher) << text(lesson.status);
                        });
    if (ok && db.CommitTrans())
        return true;
    const QString why = c.lastError();
    db.RollbackTrans();
    return fail(why);
}

} // namespace Module2
