#pragma once
// What the timetable sheet writers share: adding and naming a sheet, the sizes of
// the week, the class and teacher lists of 课表, and the sheet-wide format.

#include "timetable_export.h"

#include "session/timetable_store.h"
#include "platform/recordset.h"
#include "platform/workbook/workbook_writer.h"

#include <QVariant>
#include <vector>

namespace daocu::detail {

// Adds the sheet by the position rule, shows its progress text and names it.
platform::SheetWriter &addSheet(platform::WorkbookWriter &book, int position, const QString &name,
                                const Progress &progress);

// The largest 星期 (D) or 节数 (P) of 课表; 0 when there is none.
int largestWeekday();
int largestPeriod();

// Every class of 课表 with its grade, in name order.
std::vector<session::ClassRow> classRows();

struct TeacherEntry {
    QString name;
    QVariant smallestOrder; // null when none of the teacher's subjects is in 科目顺序
    QString orderSubject;   // the subject of that number
};
// Every teacher of 课表, by the smallest order number of its subjects (none
// first), then by its smallest class.
std::vector<TeacherEntry> teacherEntries();

// The lessons of a class or a teacher in the order of 课表; none when the read fails
// (the failure was already shown).
std::vector<session::StoredLesson> classWeek(const QString &cls);
std::vector<session::StoredLesson> teacherWeek(const QString &teacher);

// Runs a query on the shared connection; a failure (already shown to the user)
// reads as no rows.
platform::RecordsetPtr query(const QString &sql, const QVariantList &values = {});

// Row 1: each weekday's name merged over its P periods; row 2: the numbers 1 to P.
// Day 1 starts in `firstColumn`.
void writeWeekHeader(platform::SheetWriter &sheet, int days, int periods, int firstColumn);

// Whether the grade's day lacks the period (每天课时): such a cell is no free period,
// and a lesson standing there is outside the week.
bool periodAbsent(const QString &grade, int day, int period);
// Greys the cells of a period the day lacks; a lesson there is also crossed out in red,
// so that a printed sheet does not show it as an ordinary lesson.
void markAbsentPeriod(platform::SheetWriter &sheet, const platform::CellRange &cells, bool holdsLesson);
// Marks the cell of a teacher's time so when one of its lessons stands outside the week
// (the teacher's classes may have days of other lengths: only the lessons count).
void markLessonsOutsideWeek(platform::SheetWriter &sheet, const platform::CellRange &cell,
                            const session::LessonsAtTime &time);

// Borders and centring, then columns fitted, font size 10 and the row height.
void finishSheet(platform::SheetWriter &sheet, const platform::CellRange &bordered,
                 const platform::CellRange &centred, double rowHeight);

} // namespace daocu::detail
