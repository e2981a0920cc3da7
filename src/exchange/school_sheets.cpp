// The three whole-school sheets: one column per period of every day, one row (two
// on 全校课表3) per class.

#include "export_sheet_support.h"

namespace daocu {

namespace {

// Both gives each class two rows, the subject above the teacher.
enum class Shown { Subject, Teacher, Both };

// Lays out two header rows, then the classes in the order classRows returns them: the class name
// in column 1, then one column for each period of each day.
void writeSchoolSheet(platform::WorkbookWriter &book, int position, const Progress &progress, const QString &name,
                      Shown shown)
{
    platform::SheetWriter &sheet = detail::addSheet(book, position, name, progress);
    const int days = detail::largestWeekday();
    const int periods = detail::largestPeriod();

    sheet.setText(1, 1, QStringLiteral("星期"));
    sheet.setText(2, 1, QStringLiteral("节次"));
    detail::writeWeekHeader(sheet, days, periods, 2);

    // Each grade prints on a page of its own under the repeated week header.
    platform::SheetWriter::PrintShape shape{.headerRows = 2, .titleColumns = 1, .blockStarts = {}, .pagePerBlock = true};
    const std::vector<session::ClassRow> classes = detail::classRows();
    for (int k = 1; k <= int(classes.size()); ++k) {
        const session::ClassRow &cls = classes[size_t(k - 1)];
        // The header takes rows 1 and 2, so the first class starts at row 3 either way; the third
        // starts at row 7 with Both and at row 5 otherwise.
        const int row = shown == Shown::Both ? 2 * k + 1 : k + 2;
        // Compares with the class before, so a grade stays one print block only while classRows
        // keeps its classes together.
        if (k == 1 || cls.grade != classes[size_t(k - 2)].grade)
            shape.blockStarts.push_back(row);
        sheet.setText(row, 1, cls.cls);
        if (shown == Shown::Both)
            sheet.merge({row, 1, row + 1, 1});
        QSet<int> lessonColumns;
        for (const session::StoredLesson &l : detail::classWeek(cls.cls)) {
            // A lesson outside the grid would land under another day: with 6 periods, period 7 of
            // day 1 gives column 8, which is the first period of day 2.
            if (l.day < 1 || l.day > days || l.period < 1 || l.period > periods)
                continue;
            const int column = (l.day - 1) * periods + l.period + 1;
            lessonColumns.insert(column);
            sheet.setText(row, column, shown == Shown::Teacher ? l.teacher : l.subject);
            if (shown == Shown::Both)
                sheet.setText(row + 1, column, l.teacher);
        }
        // Runs after the lessons, when lessonColumns is complete, so that markAbsentPeriod is told
        // whether the period holds a lesson.
        for (int d = 1; d <= days; ++d)
            for (int p = 1; p <= periods; ++p)
                if (detail::periodAbsent(cls.grade, d, p)) {
                    const int column = (d - 1) * periods + p + 1;
                    detail::markAbsentPeriod(sheet, {row, column, shown == Shown::Both ? row + 1 : row, column},
                                             lessonColumns.contains(column));
                }
    }

    // Three classes end at row 8 with Both and at row 5 otherwise; with no classes this is row 2,
    // the header alone.
    const int lastRow = shown == Shown::Both ? 2 * int(classes.size()) + 2 : int(classes.size()) + 2;
    const platform::CellRange all{1, 1, lastRow, days * periods + 1};
    detail::finishSheet(sheet, all, all, 21);
    sheet.setPrintShape(shape);
}

} // namespace

void ExportSchoolTimetableSubjects(platform::WorkbookWriter &book, int position, const Progress &progress)
{
    writeSchoolSheet(book, position, progress, QStringLiteral("全校课表1"), Shown::Subject);
}

void ExportSchoolTimetableTeachers(platform::WorkbookWriter &book, int position, const Progress &progress)
{
    writeSchoolSheet(book, position, progress, QStringLiteral("全校课表2"), Shown::Teacher);
}

void ExportSchoolTimetableBoth(platform::WorkbookWriter &book, int position, const Progress &progress)
{
    writeSchoolSheet(book, position, progress, QStringLiteral("全校课表3"), Shown::Both);
}

} // namespace daocu
