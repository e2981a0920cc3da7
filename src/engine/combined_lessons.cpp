// Combined-class lessons: every row of 合班科目 gets one common slot in which all its
// classes and the teacher are free and the first class's subject is not blocked.
// Names in a row that are not classes of its grade, a class named twice and classes
// not taught the subject are left out, and a row left with fewer than two classes
// places nothing (the check before the run names them in the completion text).

#include "datastore/database.h"
#include "engine.h"

#include <QSet>

namespace {

// Every class of the grid, as the class numbers of its cells.
QSet<int> classesOfGrid(const datastore::Timetable &g)
{
    QSet<int> ids;
    for (int pos = 0; pos < g.Count(); ++pos)
        ids.insert(g.RefAt(pos).classId);
    return ids;
}

// "合班科目编号 3（高一 体育）" or, for a row without a number, its place in the table.
QString rowName(datastore::Database &db, const platform::RecordsetPtr &rows, int r)
{
    QString where = rows->TextAt(r, 4);
    if (where.isEmpty()) {
        auto rank = db.OpenRecordset(QStringLiteral("select count(*) from 合班科目 where rowid<=?"),
                                     {rows->ValueAt(r, 5)});
        where = QStringLiteral("第 %1 行").arg(rank && rank->RecordCount() ? rank->TextAt(0, 0) : QStringLiteral("?"));
    } else {
        where = QStringLiteral("编号 ") + where;
    }
    return QStringLiteral("合班科目%1（%2 %3）").arg(where, rows->TextAt(r, 0), rows->TextAt(r, 1));
}

} // namespace

namespace engine {

QStringList Scheduler::PlaceCombinedClasses()
{
    datastore::Database &db = rules_.Database();
    QStringList skipped;
    auto rows = db.OpenRecordset(QStringLiteral(
        "SELECT 年级,科目,合班数,合班班级,ID,rowid from 合班科目 order by 年级 COLLATE ZH, rowid"));
    if (!rows)
        return skipped;
    const QSet<int> known = classesOfGrid(grid_);
    auto teaches = [&db](const QString &grade, const QString &cls, const QString &subject) {
        auto row = db.OpenRecordset(QStringLiteral("select 1 from 教师课程 where 年级=? and 班级=? and 科目=?"),
                                    {grade, cls, subject});
        return row && row->RecordCount() > 0;
    };
    QSet<QString> classNames; // a list is read against them: "7.1" stays one class
    for (int id : known)
        classNames.insert(grid_.classes().byId(id).cls);
    for (int r = 0; r < rows->RecordCount(); ++r) {
        const QString grade = rows->TextAt(r, 0), subject = rows->TextAt(r, 1);
        // Only classes of the row's grade take part: a typo must not become a class.
        std::vector<datastore::ClassRef> members;
        QStringList unknown;
        QSet<int> memberIds;
        for (const QString &name : names::readList(rows->TextAt(r, 3), classNames).pieces) {
            if (name.isEmpty())
                continue; // a separator typed twice
            const int id = grid_.classes().find(grade, name);
            if (id < 0 || !known.contains(id))
                unknown << QStringLiteral("“%1”").arg(name);
            else if (!memberIds.contains(id) && teaches(grade, name, subject)) {
                memberIds.insert(id);
                members.push_back(grid_.classes().byId(id));
            }
        }
        if (!unknown.isEmpty())
            skipped << rowName(db, rows, r) + QStringLiteral("：") + unknown.join(QStringLiteral("、"))
                    + QStringLiteral(" 不是%1的班级").arg(grade);
        if (members.size() < 2)
            continue; // no classes to combine: this row is skipped, the others still get their lesson
        bool lessonLeft = true; // fixed lessons may have taken the week's count already
        for (const datastore::ClassRef &c : members)
            lessonLeft = lessonLeft && GetRemainingPeriods(grade, c.cls, subject) > 0;
        if (!lessonLeft)
            continue;
        auto teacherRow = db.OpenRecordset(
            QStringLiteral("select 教师 from 教师课程 where 年级=? and 班级=? and 科目=? order by rowid"),
            {grade, members[0].cls, subject});
        if (!teacherRow || teacherRow->RecordCount() == 0)
            continue; // no teacher for the first class: skipped likewise
        const QString teacher = teacherRow->TextAt(0, 0);

        auto slotTaken = [&](int d, int p) {
            for (const datastore::ClassRef &c : members)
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
                for (const datastore::ClassRef &c : members) {
                    grid_.SetCell(c, d, p, joinCell(subject, teacher, kCombined));
                    DecrementRemaining(grade, c.cls, subject, 1);
                }
                placed = true;
            }
        }
    }
    return skipped;
}

void Scheduler::MarkCombinedLessons()
{
    for (int pos = 0; pos < grid_.Count(); ++pos) {
        const datastore::Timetable::CellRef &ref = grid_.RefAt(pos);
        const QString &value = grid_.ItemAt(pos);
        if (ref.classId < 0 || datastore::isFreeCell(value) || !names::part(value, 2).isEmpty())
            continue;
        if (rules_.SharesCombinedLesson(grid_, ref.classId, ref.day, ref.period))
            grid_.SetItemAt(pos, joinCell(names::part(value, 0).toString(), names::part(value, 1).toString(), kCombined));
    }
}

} // namespace engine
