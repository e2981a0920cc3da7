#pragma once
// The checks of the table catalogue, run on the rows a writer is about to store: the
// entry windows on save, the import on each sheet, and its check pass on the whole
// workbook. Every problem names the table or sheet, the row and the column, and says
// what to do; a writer stores nothing of a table with a problem.

#include "known_names.h"
#include "tables.h"
#include "platform/long_list.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace platform {
class Recordset;
}

namespace catalogue {

// The most periods of a day, per grade and for the whole school, against which the
// period columns are checked. Unknown grades are checked against the school's.
class PeriodLimits {
public:
    void add(const QString &grade, int periods);
    // One weekday of a grade; the days added this way are the grade's school days.
    void add(const QString &grade, int weekday, int periods);
    // 0 when nothing is known.
    int limit(const QString &grade) const;
    // The last period of that weekday: the grade's own, for "全校" the shortest of
    // every grade's, for a grade not listed the school's longest; 0 on a day without
    // lessons; -1 when no weekdays are known.
    int dayLimit(const QString &grade, int weekday) const;
    // From 每天课时 of the Database.db file at `path` (empty when it cannot be read).
    static PeriodLimits fromDatabase(const QString &path);
    // From the rows of "select 年级, 星期, 课时 from 每天课时".
    static PeriodLimits fromRows(const platform::Recordset &rows);

private:
    QHash<QString, int> byGrade_;
    QHash<QString, QHash<int, int>> byGradeDay_;
    int school_ = 0;
};

// The rows to check, each in the table's column order, and the number the user
// knows each row by (grid row or sheet row).
struct RowsToCheck {
    const Table *table = nullptr;
    std::vector<QVariantList> rows;
    std::vector<int> rowNumbers;
    QString where; // how the messages name the table, e.g. "教师课程表" or "《教师课程》工作表"
    // The 编号 of each row, named beside its row number when given.
    std::vector<QString> ids = {};
    // The names the list cells are read against; none known when not given.
    const KnownNames *known = nullptr;
    // Rows next to each other whose empty cells of one column give one problem are
    // named in one line, from the first row to the last and without their 编号: a
    // workbook's blank rows down to its last row give a line per column, not per cell.
    bool emptyRunsAsOne = false;
};

// Checks a caller leaves out because it reports that kind of problem itself.
// SkipGradesNoClassHas leaves out the rows of 每天课时 and 科目课时 whose grade no
// 教师课程 row names: an entry window saves them and names them after (a grade renamed
// table by table passes through such a state).
enum Skip : unsigned {
    SkipNothing = 0,
    SkipUniqueKey = 1,
    SkipRequired = 2,
    SkipClassInOneGrade = 4,
    SkipGradesNoClassHas = 8
};

// How every problem names its place: the table, the row as the user counts it, its
// 编号 when known, and the column: "教师课程表第 3 行（编号 7）“班级”：…。"
QString problemLine(const RowsToCheck &rows, std::size_t row, const QString &label, const QString &what);
// Rows that give one problem together: "固定科目表第 1 行（编号 4）、第 2 行（编号 9）“科目”：…。"
QString problemLine(const RowsToCheck &rows, const std::vector<std::size_t> &together, const QString &label,
                    const QString &what);
// The row as problemLine names it: "第 3 行（编号 7）".
QString rowPlace(const RowsToCheck &rows, std::size_t row);

// The whole number of a cell; false for an empty cell or one that holds none.
bool cellWholeNumber(const QVariant &v, int &out);

// One line per problem, in row order; empty when every row passes. Writers store
// nothing of a table with a problem.
QStringList checkRows(const RowsToCheck &rows, const PeriodLimits &limits, unsigned skip = SkipNothing);

// The same problems as the scheduling run takes them: those it cannot schedule with,
// and those of rows (or pieces of rows) that cannot act, which it leaves out, and of
// blocked ranges past the longest day, which block the periods the days have.
struct RowJudgement {
    QStringList refused;
    QStringList leftOut;
    bool pastDayEnd = false; // some line of leftOut is a blocked range reaching past a day's end
};
RowJudgement judgeRows(const RowsToCheck &rows, const PeriodLimits &limits, unsigned skip = SkipNothing);

// The text a column stores for a typed cell: a name without the blanks around it, a
// list as the known names it reads as
// (unknown pieces as typed, for the check to name), joined by ";" for classes and
// "," for subjects; anything else as it stands.
QString storedText(const Column &column, const QString &typed, const KnownNames &known);

// Several problem lines as one message: at most `most` lines, then how many more.
constexpr int kProblemsShown = 10;
QString joinProblems(const QStringList &problems, int most = kProblemsShown);
// Several problem lines as a message said whole: the first kProblemsShown lines and how
// many more in the box, every line in its details area.
platform::LongList problemList(const QStringList &problems);
// The lines for the message's details area: every one when the message names only
// the first kProblemsShown, none when it names them all.
inline QStringList problemsPastShown(const QStringList &problems)
{
    return problems.size() > kProblemsShown ? problems : QStringList();
}

} // namespace catalogue
