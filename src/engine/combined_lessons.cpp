// Combined-class lessons: every row of 合班科目 gets one common slot in which all its
// classes and the teacher are free and the first class's subject is not blocked.

#include "datastore/database.h"
#include "engine.h"
#include "grid_access.h"

using namespace engine;

namespace Module2 {

void PlaceCombinedClasses()
{
    auto rows = Module1::OpenRecordset(
        QStringLiteral("SELECT 年级,科目,合班数,合班班级 from 合班科目 order by 年级 COLLATE ZH, rowid"));
    if (!rows)
        return;
    for (int r = 0; r < rows->RecordCount(); ++r) {
        const QString grade = rows->TextAt(r, 0), subject = rows->TextAt(r, 1);
        const QStringList names = names::classList(rows->TextAt(r, 3));
        if (rows->TextAt(r, 3).isEmpty())
            continue; // no classes: this row is skipped, the others still get their lesson
        auto teacherRow = Module1::OpenRecordset(
            QStringLiteral("select 教师 from 教师课程 where 年级=? and 班级=? and 科目=? order by rowid"),
            {grade, names[0], subject});
        if (!teacherRow || teacherRow->RecordCount() == 0)
            continue; // no teacher for the first class: skipped likewise
        const QString teacher = teacherRow->TextAt(0, 0);
        std::vector<ClassRef> members{classes::ref(grade, names[0])};
        for (qsizetype i = 1; i < names.size(); ++i)
            if (!names[i].isEmpty())
                members.push_back(classes::ref(grade, names[i]));

        auto slotTaken = [&](int d, int p) {
            for (const ClassRef &c : members)
                if (!cellText(c, d, p).isEmpty())
                    return false;
            return !isBusy(subject, teacher, d, p) && !isBlocked(members[0], subject, d, p);
        };
        const int days = GetPeriodInfo(grade, 1, 5);
        bool placed = false;
        for (int d = 1; d <= days && !placed; ++d) {
            const int periods = GetPeriodInfo(grade, d, 1);
            for (int p = 1; p <= periods && !placed; ++p) {
                if (!slotTaken(d, p))
                    continue;
                for (const ClassRef &c : members) {
                    grid().SetCell(c, d, p, joinCell(subject, teacher, kCombined));
                    DecrementRemaining(grade, c.cls, subject, 1);
                }
                placed = true;
            }
        }
    }
}

} // namespace Module2
