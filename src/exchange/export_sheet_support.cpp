/*
 * Shared helpers for the sheet writers: they place a sheet in the workbook, read the timetable
 * through the session store, write the weekday header and give the sheet its final look. Store
 * reads that yield no value become empty lists or a default week size, so callers can loop over
 * the result without testing it. The finishing step belongs after the cells are filled, since it
 * fits columns and sets row heights from what the sheet then holds.
 */
#include "export_sheet_support.h"

#include "datastore/database.h"
#include "datastore/subject_order.h"
#include "session/school.h"
#include "session/timetable_store.h"

#include <algorithm>

namespace daocu {

QString GetWeekdayText(int n)
{
    // Indexed from 0 while weekdays count from 1: 3 reads index 2 and gives 星期三.
    static const QString days = QStringLiteral("一二三四五六日");
    if (n < 1 || n > 7)
        return {};
    return QStringLiteral("星期") + days.at(n - 1);
}

namespace detail {

platform::SheetWriter &addSheet(platform::WorkbookWriter &book, int position, const QString &name,
                                const Progress &progress)
{
    const int count = book.sheetCount();
    // A position of 0 or less takes the active sheet's index; a larger one is capped at the sheet
    // count, so 5 in a workbook of two sheets becomes 2.
    const int index = position <= 0 ? std::min(book.activeSheet(), count) : std::min(position, count);
    platform::SheetWriter &sheet = book.insertSheet(index, name);
    book.setActiveSheet(index); // a sheet just added is the active one
    if (progress)
        progress(QStringLiteral("正在为您导出--") + name + QStringLiteral(",请稍候..."));
    return sheet;
}

bool periodAbsent(const QString &grade, int day, int period)
{
    return !session::school().rules().DayHasPeriod(grade, day, period);
}

void markAbsentPeriod(platform::SheetWriter &sheet, const platform::CellRange &cells, bool holdsLesson)
{
    platform::CellStyle mark;
    mark.fill = 0xD9D9D9;
    // An absent period is only filled; one that still holds a lesson also gets coloured text and a
    // diagonal, so that the lesson stands out.
    if (holdsLesson) {
        mark.fontColor = 0xC00000;
        mark.diagonal = true;
    }
    sheet.applyStyle(cells, mark);
}

void markLessonsOutsideWeek(platform::SheetWriter &sheet, const platform::CellRange &cell,
                            const session::LessonsAtTime &time)
{
    // Each lesson is judged by its own grade, day and period, and a single one outside its grade's
    // week marks the whole cell.
    if (std::any_of(time.lessons.begin(), time.lessons.end(),
                    [](const session::StoredLesson &l) { return periodAbsent(l.grade, l.day, l.period); }))
        markAbsentPeriod(sheet, cell, true);
}

platform::RecordsetPtr query(const QString &sql, const QVariantList &values)
{
    platform::RecordsetPtr rs = Module1::OpenRecordset(sql, values);
    // A null result becomes an empty recordset, so to the caller it looks like a query without
    // rows.
    return rs ? rs : std::make_shared<platform::Recordset>();
}

namespace {

session::TimetableStore::WeekSize weekSize()
{
    return session::timetableStore().weekSize().value_or(session::TimetableStore::WeekSize{});
}

} // namespace

int largestWeekday() { return weekSize().days; }
int largestPeriod() { return weekSize().periods; }

std::vector<session::ClassRow> classRows()
{
    return session::timetableStore().classRows().value_or(std::vector<session::ClassRow>{});
}

std::vector<TeacherEntry> teacherEntries()
{
    // 科目顺序 read as the run judges it: the 学科 of a teacher is the subject of its number.
    std::vector<TeacherEntry> entries;
    // value_or returns the list by value, which the loop keeps alive until it ends.
    for (const session::TeacherOrder &t :
         session::timetableStore()
             .teachersBySubjectOrder(datastore::readSubjectOrder(Module1::SharedDatabase()))
             .value_or(std::vector<session::TeacherOrder>{}))
        entries.push_back({t.teacher, t.smallestOrder, t.orderSubject});
    return entries;
}

std::vector<session::StoredLesson> classWeek(const QString &cls)
{
    return session::timetableStore().classWeek(cls).value_or(std::vector<session::StoredLesson>{});
}

std::vector<session::StoredLesson> teacherWeek(const QString &teacher)
{
    return session::timetableStore().teacherWeek(teacher).value_or(std::vector<session::StoredLesson>{});
}

void writeWeekHeader(platform::SheetWriter &sheet, int days, int periods, int firstColumn)
{
    for (int d = 1; d <= days; ++d) {
        // Each day takes `periods` columns: with 8 periods and firstColumn 3, day 2 starts at
        // column 11 and its merged title spans 11 to 18.
        const int first = (d - 1) * periods + firstColumn;
        sheet.setText(1, first, GetWeekdayText(d));
        sheet.merge({1, first, 1, first + periods - 1});
        for (int p = 1; p <= periods; ++p)
            sheet.setNumber(2, first + p - 1, p);
    }
}

void finishSheet(platform::SheetWriter &sheet, const platform::CellRange &bordered,
                 const platform::CellRange &centred, double rowHeight)
{
    if (!bordered.isEmpty())
        sheet.setBorders(bordered);
    if (!centred.isEmpty())
        sheet.setHorizontalAlignment(centred, platform::HAlign::Center);
    // Fitted before the font shrinks to 10 points, as the sheets always were.
    sheet.autofitColumns();
    sheet.setFontSize(platform::SheetWriter::allCells(), 10);
    sheet.setDefaultRowHeight(rowHeight);
    const platform::CellRange used = sheet.usedRange();
    // Starts at row 1 even when the used cells begin lower, so blank rows at the top get the same
    // height.
    if (!used.isEmpty())
        sheet.setRowHeight(1, used.lastRow, rowHeight);
}

} // namespace detail
} // namespace daocu
