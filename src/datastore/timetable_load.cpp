// The empty timetable of a scheduling run, and the timetable read from 课表.

#include "database.h"
#include "rule_load.h"
#include "rule_set.h"
#include "timetable_load.h"

namespace {

QString sameClassTwice(const QString &grade, const QString &cls)
{
    if (grade.isEmpty() || cls.isEmpty())
        return QStringLiteral("教师课程中有年级或班级为空的行（年级“%1”，班级“%2”），无法排课。"
                              "请在教师课程中填写这些行的年级和班级后再排课。")
            .arg(grade, cls);
    return QStringLiteral("教师课程中年级“%1”的班级“%2”有两种写法（数字与文字），无法排课。"
                          "请在教师课程中把该班级重新输入一遍后再排课。")
        .arg(grade, cls);
}

} // namespace

namespace Module2 {

bool PrepareRun(const datastore::RuleSet &rules, datastore::Timetable &grid, QString *writeError)
{
    datastore::Database &db = rules.Database();
    // One transaction for both statements: the table is written to disk once. Quiet
    // on failure: the run says what was not saved, and why, in its own result.
    const bool own = db.BeginTrans();
    platform::SqlConnection &c = db.Connection();
    bool written = c.isOpen() && c.execute(QStringLiteral("delete from 临时课时"))
        && c.execute(QStringLiteral("insert into 临时课时 (年级,班级,科目,课时,连堂课,主副课) ")
                     + ruleload::kWeeklyCountsOfClasses);
    if (own)
        written = written && db.CommitTrans();
    const QString why = written ? QString() : c.lastError();
    if (own && !written)
        db.RollbackTrans();
    if (writeError)
        *writeError = why;
    if (!written)
        return false;
    ruleload::Loader loader(db);
    grid = datastore::Timetable(rules.SharedClasses());
    loader.run([&] {
        auto rs = loader.query(QStringLiteral(
            "select 年级,班级 from 教师课程 group by 年级,班级 order by 年级 COLLATE ZH, 班级 COLLATE ZH"));
        QString previousGrade;
        int days = 0, periods = 0;
        for (int r = 0; r < rs->RecordCount(); ++r) {
            const QString grade = rs->TextAt(r, 0);
            if (grade != previousGrade) {
                days = rules.GetPeriodInfo(grade, 0, 5);
                periods = rules.GetPeriodInfo(grade, 1, 0);
                previousGrade = grade;
            }
            const QString cls = rs->TextAt(r, 1);
            for (int day = 1; day <= days; ++day)
                for (int period = 1; period <= periods; ++period) {
                    // Rows that differ in the table but read alike (a blank cell and an
                    // empty text, or a number and the same digits as text) make one class twice.
                    const QString key = datastore::Timetable::makeKey(grade, cls, day, period);
                    if (grid.Exists(key))
                        throw ruleload::Failure{sameClassTwice(grade, cls)};
                    grid.Add(key, QString());
                }
        }
    });
    return loader.failures() == 0;
}

bool LoadTimetableGrid(datastore::Database &db, datastore::Timetable &grid)
{
    grid.RemoveAll();
    platform::RecordsetPtr rs =
        db.OpenRecordset(QStringLiteral("select 年级,班级,星期,节数,科目,教师,状态 from 课表 order by ID"));
    if (!rs)
        return false;
    for (int r = 0; r < rs->RecordCount(); ++r) {
        const QString key = ruleload::joined({rs->TextAt(r, 0), rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3)});
        if (grid.Exists(key))
            return false;
        grid.Add(key, datastore::lessonCell({rs->TextAt(r, 4), rs->TextAt(r, 5), rs->TextAt(r, 6)}));
    }
    return true;
}

} // namespace Module2
