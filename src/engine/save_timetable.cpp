// Storing the grid model as 课表: every cell one row, IDs 1..N in grid order, all in
// one transaction so that a failure leaves the previous timetable in place.

#include "datastore/database.h"
#include "engine.h"

namespace Module2 {

bool SaveTimetable(datastore::Database &db, const Timetable &g)
{
    if (!db.BeginTrans())
        return false;
    bool ok = db.ExecuteSql(QStringLiteral("delete from 课表"));
    platform::RecordsetPtr rs;
    if (ok) {
        rs = db.OpenRecordset(QStringLiteral("select ID,年级,班级,星期,节数,科目,教师,状态 from 课表 where 1=0"));
        ok = rs != nullptr;
    }
    if (ok) {
        for (int i = 0; i < g.Count(); ++i) {
            const QString &key = g.KeyAt(i), &value = g.ItemAt(i);
            rs->AddNew();
            rs->SetField(0, i + 1);
            for (int k = 0; k < 4; ++k) {
                const QString part = names::part(key, k).toString();
                rs->SetField(1 + k, k < 2 ? QVariant(part) : QVariant(part.toInt()));
            }
            for (int v = 0; v < 3; ++v)
                rs->SetField(5 + v, value.isEmpty() ? QString(QLatin1String("")) : names::part(value, v).toString());
        }
        ok = rs->UpdateBatch();
    }
    if (ok && db.CommitTrans())
        return true;
    db.RollbackTrans();
    return false;
}

} // namespace Module2
