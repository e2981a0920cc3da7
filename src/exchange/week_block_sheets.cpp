// The class and teacher timetables: one weekly block per class or teacher, stacked
// down the sheet.

#include "export_sheet_support.h"

#include "datastore/name_match.h"

#include <algorithm>

namespace daocu {

namespace {

// Title row merged over the week, then "节次" and the weekday names.
void writeBlockHeader(platform::SheetWriter &sheet, int row, int days, const QString &title)
{
    sheet.setText(row, 1, title);
    // The title spans the period column and the days: with 5 days, columns 1 to 6.
    sheet.merge({row, 1, row, days + 1});
    sheet.setText(row + 1, 1, QStringLiteral("节次"));
    for (int d = 1; d <= days; ++d)
        sheet.setText(row + 1, d + 1, GetWeekdayText(d));
}

QString periodLabel(int p) { return QStringLiteral("第%1节").arg(p); }

// Keeps a lesson from being written outside its block: in a teacher block, period 0 would land on
// the weekday row and period periods + 1 on the next teacher's title row.
bool inWeek(int d, int p, int days, int periods) { return d >= 1 && d <= days && p >= 1 && p <= periods; }

// Blocks of `height` rows from row 1, one for each of `count`: a page never splits one.
platform::SheetWriter::PrintShape blocksOf(int height, int count)
{
    platform::SheetWriter::PrintShape shape;
    // With height 9 and count 3 the blocks start at rows 1, 10 and 19; a count of 0 leaves the
    // list empty.
    for (int k = 0; k < count; ++k)
        shape.blockStarts.push_back(height * k + 1);
    return shape;
}

} // namespace

// Stacks one block per teacher entry. The week's size is read once for the whole sheet, so the
// blocks are equally high, and both the top row of each block and the page breaks are computed
// from that height.
void ExportTeacherTimetables(platform::WorkbookWriter &book, int position, const Progress &progress)
{
    platform::SheetWriter &sheet = detail::addSheet(book, position, QStringLiteral("教师课表"), progress);
    const int days = detail::largestWeekday();
    const int periods = detail::largestPeriod();
    const std::vector<detail::TeacherEntry> teachers = detail::teacherEntries();
    for (size_t k = 0; k < teachers.size(); ++k) {
        // A block is the title, the weekday row and one row per period: with 7 periods it takes 9
        // rows, so the second teacher starts at row 10.
        const int top = (periods + 2) * int(k) + 1;
        writeBlockHeader(sheet, top, days, teachers[k].name + QStringLiteral(" 老师课表"));
        for (int p = 1; p <= periods; ++p)
            sheet.setText(top + 1 + p, 1, periodLabel(p));
        for (const session::LessonsAtTime &t : session::groupedByTime(detail::teacherWeek(teachers[k].name))) {
            if (!inWeek(t.day, t.period, days, periods))
                continue;
            // Every class of a combined lesson; a clash names each class's subject.
            QStringList lines;
            // A single subject gives the classes one per line and then the subject in brackets;
            // otherwise each lesson gets its own line, class and subject together.
            if (t.oneSubject())
                lines << t.classes(QStringLiteral("\r\n")) + QStringLiteral("\r\n(") + t.lessons.front().subject
                        + QStringLiteral(")");
            else
                for (const session::StoredLesson &l : t.lessons)
                    lines << l.cls + QStringLiteral(" (") + l.subject + QStringLiteral(")");
            // Row top + 1 is the weekday row, so period 1 falls on top + 2, beside its label in
            // column 1.
            const auto cell = platform::CellRange::cell(top + 1 + t.period, t.day + 1);
            sheet.setText(cell.firstRow, cell.firstColumn, lines.join(QStringLiteral("\r\n")));
            sheet.setWrap(cell);
            detail::markLessonsOutsideWeek(sheet, cell, t);
        }
    }
    const platform::CellRange all{1, 1, (periods + 2) * int(teachers.size()), days + 1};
    detail::finishSheet(sheet, all, all, 26);
    sheet.setPrintShape(blocksOf(periods + 2, int(teachers.size())));
}

void ExportClassTimetables(platform::WorkbookWriter &book, int position, const Progress &progress)
{
    platform::SheetWriter &sheet = detail::addSheet(book, position, QStringLiteral("各班课表"), progress);
    const int days = detail::largestWeekday();
    const int periods = detail::largestPeriod();
    const std::vector<session::ClassRow> classes = detail::classRows();
    for (int k = 0; k < int(classes.size()); ++k) {
        const QString &cls = classes[size_t(k)].cls;
        // Each period takes two rows here, subject above teacher: with 7 periods a block is 16
        // rows and the second class starts at row 17.
        const int top = (2 * periods + 2) * k + 1;
        writeBlockHeader(sheet, top, days, names::fullClassName(cls) + QStringLiteral("课程表"));
        for (int p = 1; p <= periods; ++p) {
            sheet.setText(top + 2 * p, 1, periodLabel(p));
            sheet.merge({top + 2 * p, 1, top + 2 * p + 1, 1});
        }
        // Collects the (day, period) pairs that got a lesson for the absence pass below, which
        // therefore has to run after the lessons are written.
        QSet<std::pair<int, int>> lessonAt;
        for (const session::StoredLesson &l : detail::classWeek(cls)) {
            if (!inWeek(l.day, l.period, days, periods))
                continue;
            lessonAt.insert({l.day, l.period});
            sheet.setText(top + 2 * l.period, l.day + 1, l.subject);
            sheet.setText(top + 2 * l.period + 1, l.day + 1, l.teacher);
        }
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p)
                if (detail::periodAbsent(classes[size_t(k)].grade, d, p))
                    detail::markAbsentPeriod(sheet, {top + 2 * p, d + 1, top + 2 * p + 1, d + 1},
                                             lessonAt.contains({d, p}));
    }
    const platform::CellRange all{1, 1, (2 * periods + 2) * int(classes.size()), days + 1};
    detail::finishSheet(sheet, all, all, 21);
    sheet.setPrintShape(blocksOf(2 * periods + 2, int(classes.size())));
}

} // namespace daocu
