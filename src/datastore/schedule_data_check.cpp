// The check of the rule tables before a scheduling run: what the loaders and the
// engine cannot take (names that their keys would split, weekdays and periods outside
// the week, repeated keys, an empty school) and rules it cannot honour as the user
// meant them (more doubles than lessons, more fixed lessons than the week holds, a
// lesson after the day's last period, a range that runs backwards, fixed lessons that
// put a teacher in two places or contradict an exclusion or each other) stop the run
// before anything is placed, with one message. A row that cannot act (a name the
// school does not have, a list piece that names nothing) is left out by the run,
// which goes ahead and names it; a blocked range past the longest day blocks the
// periods the days have, and is named too.

#include "catalogue/row_checks.h"
#include "catalogue/rule_row_checks.h"
#include "database.h"
#include "rule_load.h"
#include "schedule_data_check.h"

#include <algorithm>
#include <iterator>

namespace {

const char *const kRuleTables[] = {"每天课时", "科目课时", "教师课程", "组合科目", "合班科目",
                                   "固定科目", "固定不安排", "教师特定安排", "教师互斥", "科目顺序"};
const char *const kBasicTables[] = {"每天课时", "科目课时", "教师课程"};

} // namespace

namespace Module2 {

QStringList ScheduleRuleTables()
{
    QStringList tables;
    for (const char *name : kRuleTables)
        tables << QString::fromUtf8(name);
    return tables;
}

bool CheckScheduleData(datastore::Database &db, QStringList *leftOut, bool *pastDayEnd)
{
    QStringList notActing;
    bool blocksPastDayEnd = false;
    QStringList problems;
    QStringList empty;
    // Read on the run's own connection, which sees what it is about to schedule.
    const platform::RecordsetPtr days = db.OpenRecordset(QStringLiteral("select 年级, 星期, 课时 from 每天课时"));
    if (!days)
        return false;
    const catalogue::PeriodLimits limits = catalogue::PeriodLimits::fromRows(*days);
    const platform::RecordsetPtr names = db.OpenRecordset(catalogue::KnownNames::query());
    if (!names)
        return false;
    catalogue::KnownNames known = catalogue::KnownNames::fromRows(*names);
    // Every table is judged here: a contradiction between fixed lessons and another
    // table is named once, on the fixed lessons.
    known.judgedAlongside = catalogue::KnownNames::FixedLessons;
    for (const char *name : kRuleTables) {
        const catalogue::Table *table = catalogue::find(name);
        QStringList columns;
        for (const catalogue::Column &c : table->columns)
            columns << QString::fromUtf8(c.name);
        // A database that cannot be read has shown its one message: nothing more to ask.
        const platform::RecordsetPtr rs = db.OpenRecordset(
            QStringLiteral("select %1 from %2 order by %3")
                .arg(columns.join(u','), QString::fromUtf8(name),
                     columns.first() == QStringLiteral("ID") ? QStringLiteral("ID, rowid") : QStringLiteral("rowid")));
        if (!rs)
            return false;
        catalogue::RowsToCheck rows{table, {}, {}, QString::fromUtf8(name) + QStringLiteral("表"), {}, &known};
        for (int r = 0; r < rs->RecordCount(); ++r) {
            QVariantList values;
            for (int c = 0; c < columns.size(); ++c)
                values << rs->ValueAt(r, c);
            rows.rows.push_back(values);
            rows.rowNumbers.push_back(r + 1);
            if (columns.first() == QStringLiteral("ID"))
                rows.ids.push_back(rs->TextAt(r, 0));
        }
        if (rows.rows.empty() && std::find(std::begin(kBasicTables), std::end(kBasicTables), name) != std::end(kBasicTables))
            empty << QString::fromUtf8(name);
        // The engine keeps classes of different grades apart; only the views need whole names.
        const catalogue::RowJudgement judged = catalogue::judgeRows(rows, limits, catalogue::SkipClassInOneGrade);
        problems += judged.refused;
        notActing += judged.leftOut;
        blocksPastDayEnd = blocksPastDayEnd || judged.pastDayEnd;
    }
    if (!empty.isEmpty()) {
        ruleload::report(QStringLiteral("%1表中没有数据，无法排课。请先录入基础数据（每天课时、科目课时和教师任课）后再排课。")
                             .arg(empty.join(QStringLiteral("、"))));
        return false;
    }
    if (!problems.isEmpty()) {
        ruleload::report(catalogue::joinProblems(problems)
                             + QStringLiteral("\n请改正以上数据后再排课，这次排课没有进行，课表保持不变。"),
                         catalogue::problemsPastShown(problems));
        return false;
    }
    if (leftOut)
        *leftOut = notActing;
    if (pastDayEnd)
        *pastDayEnd = blocksPastDayEnd;
    return true;
}

} // namespace Module2
