// 教师工作量: one row per teacher of 课表 with the class taught in every period of the
// week, the number of lessons and a summary by subject.

#include "export_sheet_support.h"

#include "platform/dialogs.h"
#include "platform/zh_collation.h"

#include <algorithm>

namespace daocu {

namespace {

// A run of consecutive lessons of one subject.
struct SubjectGroup {
    QString subject;
    QStringList classes; // each once, in first-seen order
    int count = 0;

    // Two classes with 10 lessons of 数学 give “ 1班、2班、数学共10节次”: each class is followed by 、, the
    // last one too.
    QString text() const
    {
        QString list;
        for (const QString &c : classes)
            list += c + QStringLiteral("、");
        return QStringLiteral(" ") + list + subject + QStringLiteral("共") + QString::number(count)
            + QStringLiteral("节次");
    }
};

} // namespace

// Goes over each teacher's sorted lessons twice: grouped by time for the week cells, then one by
// one for the summary and the subjects to report.
void ExportTeacherWorkload(platform::WorkbookWriter &book, int position, const Progress &progress)
{
    platform::SheetWriter &sheet = detail::addSheet(book, position, QStringLiteral("教师工作量"), progress);
    const QStringList heads = {QStringLiteral("序号"), QStringLiteral("姓名"), QStringLiteral("学科")};
    for (int c = 1; c <= 3; ++c) {
        sheet.setText(1, c, heads[c - 1]);
        sheet.merge({1, c, 2, c});
    }
    const int days = detail::largestWeekday();
    const int periods = detail::largestPeriod();
    const std::vector<detail::TeacherEntry> teachers = detail::teacherEntries();
    detail::writeWeekHeader(sheet, days, periods, 4);
    // Columns 1 to 3 hold number, name and subject and the week begins at 4: 5 days of 8 periods
    // fill 4 to 43, so the total is column 44 and the summary 45.
    const int totalColumn = days * periods + 4;
    const int summaryColumn = totalColumn + 1;
    sheet.setText(1, totalColumn, QStringLiteral("合计"));
    sheet.merge({1, totalColumn, 2, totalColumn});
    sheet.setText(1, summaryColumn, QStringLiteral("任教班级科目"));
    sheet.merge({1, summaryColumn, 2, summaryColumn});

    QStringList unordered; // subjects of the teachers whose 学科 stays empty
    for (size_t i = 0; i < teachers.size(); ++i) {
        const int row = int(i) + 3;
        sheet.setNumber(row, 1, double(i + 1));
        sheet.setText(row, 2, teachers[i].name);
        if (!teachers[i].orderSubject.isEmpty())
            sheet.setText(row, 3, teachers[i].orderSubject);

        std::vector<session::StoredLesson> lessons = detail::teacherWeek(teachers[i].name);
        // Sorting by subject brings equal subjects together, which the grouping below relies on:
        // it compares each lesson only with the running group. Within a subject the classes come
        // in collation order.
        std::stable_sort(lessons.begin(), lessons.end(), [](const auto &a, const auto &b) {
            const int bySubject = platform::compareZh(a.subject, b.subject);
            return bySubject != 0 ? bySubject < 0 : platform::compareZh(a.cls, b.cls) < 0;
        });
        QStringList summary;
        SubjectGroup group;
        // Every class of a combined lesson stands in its period's cell.
        for (const session::LessonsAtTime &t : session::groupedByTime(lessons))
            if (t.day >= 1 && t.day <= days && t.period >= 1 && t.period <= periods) {
                // With 8 periods, day 2 period 3 is column 8 + 3 + 3 = 14; without the check
                // above, period 9 would fall on the next day's first column.
                const int column = (t.day - 1) * periods + t.period + 3;
                sheet.setText(row, column, t.classes(QStringLiteral("、")));
                detail::markLessonsOutsideWeek(sheet, platform::CellRange::cell(row, column), t);
            }
        // Runs over the ungrouped lessons, so the counts include those the week check kept out of
        // the cells, and a combined lesson counts once for each of its stored lessons.
        for (size_t r = 0; r < lessons.size(); ++r) {
            const session::StoredLesson &l = lessons[r];
            if (r == 0 || l.subject != group.subject) {
                if (r > 0)
                    summary.append(group.text());
                group = {l.subject, {}, 0};
            }
            ++group.count;
            if (!group.classes.contains(l.cls))
                group.classes.append(l.cls);
            if (teachers[i].smallestOrder.isNull() && !unordered.contains(l.subject))
                unordered.append(l.subject);
        }
        // The loop closes a group only when the next one starts, so the last is added here; a
        // teacher without lessons gets an empty summary.
        if (!lessons.empty())
            summary.append(group.text());
        sheet.setText(row, summaryColumn, summary.join(QStringLiteral("；")));
        sheet.setNumber(row, totalColumn, double(lessons.size()));
    }
    // One box for the whole sheet, naming what to add to 科目顺序.
    if (!unordered.isEmpty()) {
        std::sort(unordered.begin(), unordered.end(),
                  [](const QString &a, const QString &b) { return platform::compareZh(a, b) < 0; });
        platform::dialogs().msgBox(QStringLiteral("教师工作量表中有空数据,导出后请检查!\r\n科目顺序中没有这些科目: ")
                                   + unordered.join(QStringLiteral("、")));
    }

    const platform::CellRange used = sheet.usedRange();
    // The second range ends at the total column and so leaves the summary out; its last row is the
    // teacher count plus the two header rows.
    detail::finishSheet(sheet, used, {1, 1, int(teachers.size()) + 2, totalColumn}, 18);
    sheet.setPrintShape({.headerRows = 2, .titleColumns = 3, .blockStarts = {}, .pagePerBlock = false});
}

} // namespace daocu
