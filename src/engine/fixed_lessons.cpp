// The fixed lessons of 固定科目: written before anything else with their class's teacher
// and the status "固定科目". "全校" in the grade or the class means every class.

#include "datastore/database.h"
#include "engine.h"

namespace engine {

void Scheduler::PlaceFixedSubjects()
{
    datastore::Database &db = rules_.Database();
    auto rows = db.OpenRecordset(QStringLiteral("Select * from 固定科目 order by rowid"));
    auto teaching = db.OpenRecordset(QStringLiteral("select 年级,班级,科目,教师 from 教师课程 order by rowid"));
    auto school = db.OpenRecordset(QStringLiteral(
        "select 年级,班级 from 教师课程 group by 年级,班级 order by 年级 COLLATE ZH, 班级 COLLATE ZH"));
    if (!rows || !teaching || !school)
        return;
    // The teacher of a class and subject is the first matching 教师课程 row's.
    QHash<QString, QString> teacherOf;
    for (int r = 0; r < teaching->RecordCount(); ++r) {
        const QString key = teaching->TextAt(r, 0) + QLatin1Char('_') + teaching->TextAt(r, 1) + QLatin1Char('_')
            + teaching->TextAt(r, 2);
        if (!teacherOf.contains(key))
            teacherOf.insert(key, teaching->TextAt(r, 3));
    }
    const QString wholeSchool = QStringLiteral("全校");
    // A period named by two rows (a 全校 row and the class's own) holds the later row's
    // lesson: the lesson it replaces goes back to its subject's count.
    QHash<QString, QString> fixedSubjectAt;
    auto place = [&](const QString &grade, const QString &cls, int day, int period, const QString &subject) {
        auto t = teacherOf.constFind(grade + QLatin1Char('_') + cls + QLatin1Char('_') + subject);
        if (t != teacherOf.constEnd()) {
            grid_.SetCell(classRef(grade, cls), day, period, joinCell(subject, t.value(), kFixed));
            const QString slot = QStringList{grade, cls, QString::number(day), QString::number(period)}.join(u'_');
            auto replaced = fixedSubjectAt.find(slot);
            if (replaced != fixedSubjectAt.end()) {
                DecrementRemaining(grade, cls, replaced.value(), -1);
                replaced.value() = subject;
            } else {
                fixedSubjectAt.insert(slot, subject);
            }
        }
        DecrementRemaining(grade, cls, subject, 1);
    };
    for (rows->MoveFirst(); !rows->Eof(); rows->MoveNext()) {
        const QString grade = rows->Text(QStringLiteral("年级")), cls = rows->Text(QStringLiteral("班级"));
        const QString subject = rows->Text(QStringLiteral("科目"));
        bool dayOk = false, periodOk = false;
        const int day = rows->Text(QStringLiteral("星期")).toInt(&dayOk);
        const int period = rows->Text(QStringLiteral("节次")).toInt(&periodOk);
        if (!dayOk || !periodOk)
            continue; // not a slot: the row is skipped
        if (grade == wholeSchool || cls == wholeSchool) {
            for (int r = 0; r < school->RecordCount(); ++r)
                place(school->TextAt(r, 0), school->TextAt(r, 1), day, period, subject);
        } else {
            place(grade, cls, day, period, subject);
        }
    }
}

} // namespace engine
