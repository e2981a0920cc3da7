/*
 * Turns a leave request into the text rows of the grid, and compares and dates such rows.
 * listLeaveLessons first writes one row per missed lesson, then reads those rows back to find
 * candidates, so parseGridDate must understand what slashDate writes. The headers, the row
 * building and the col constants share one column order and have to change together.
 */
#include "leave_grid.h"

#include "candidates.h"
#include "lesson_plan.h"
#include "session/school.h"
#include "session/timetable_store.h"

namespace substitutes {

// The header count sets the width of every row: 12 columns for Substitute, 14 for Swap. Swap
// repeats some titles, so columns are addressed by number, not by title.
QStringList leaveHeaders(LeaveMode mode)
{
    QStringList h{QStringLiteral("编号"), QStringLiteral("年级"), QStringLiteral("班级"), QStringLiteral("星期"),
                  QStringLiteral("节数"), QStringLiteral("教师"), QStringLiteral("科目")};
    if (mode == LeaveMode::Substitute)
        h << QStringLiteral("原日期") << QStringLiteral("代课人") << QStringLiteral("代班") << QStringLiteral("代科")
          << QStringLiteral("当日课时");
    else
        h << QStringLiteral("状态") << QStringLiteral("原日期") << QStringLiteral("对调人") << QStringLiteral("科目")
          << QStringLiteral("星期") << QStringLiteral("节数") << QStringLiteral("新课日期");
    return h;
}

bool sameLessons(const GridRows &shown, const GridRows &listed, LeaveMode mode)
{
    // Row 0 is the header, so an empty table and one with headers alone both count as no lessons
    // and match.
    const size_t lessons = listed.empty() ? 0 : listed.size() - 1;
    if ((shown.empty() ? 0 : shown.size() - 1) != lessons)
        return false;
    if (lessons == 0)
        return true;
    // Compares the first 8 columns for Substitute and 9 for Swap, where the status comes before
    // the date.
    const int width = (mode == LeaveMode::Substitute ? col::SubDate : col::SwapDate) + 1;
    // The headers tell the two layouts apart.
    for (size_t r = 0; r < listed.size(); ++r) {
        if (shown[r].mid(0, width) != listed[r].mid(0, width))
            return false;
    }
    return true;
}

QString slashDate(const QDate &date) { return date.toString(QStringLiteral("yyyy/M/d")); }
QString dashDate(const QDate &date) { return date.toString(QStringLiteral("yyyy-M-d")); }

QDate parseGridDate(const QString &text)
{
    const QString t = text.trimmed();
    // Blank text fits neither format and gives an invalid date.
    for (const QString &format : {QStringLiteral("yyyy/M/d"), QStringLiteral("yyyy-M-d")}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid())
            return d;
    }
    return {};
}

QDate nextWeekday(const QDate &end, int d)
{
    const int l = end.dayOfWeek();
    // From a Wednesday (3), Friday (5) is 2 days on and Monday (1) is 5; Wednesday itself is 7,
    // never the end date.
    return end.addDays(d > l ? d - l : d - l + 7);
}

LeaveListing listLeaveLessons(const LeaveRequest &request, const LessonPlan &plan)
{
    LeaveListing out;
    const bool swap = request.mode == LeaveMode::Swap;
    const auto week = session::timetableStore().teacherWeek(request.teacher);
    if (!week) {
        out.ok = false;
        return out;
    }
    // Returns without even a header row; past this point front() is sure to have a lesson.
    if (week->empty())
        return out;

    out.rows.push_back(leaveHeaders(request.mode));
    const int width = int(out.rows.front().size());
    const int schoolDays = session::school().rules().GetPeriodInfo(week->front().grade, 1, 5);
    // An invalid start sorts before every real date and stays invalid when days are added, so
    // without the isValid test the loop might never end.
    for (QDate day = request.start; day.isValid() && day <= request.end; day = day.addDays(1)) {
        const int weekday = day.dayOfWeek();
        if (weekday > schoolDays)
            continue;
        // The lessons the teacher holds that day: covers and swaps saved before count.
        for (const PlannedLesson &lesson : plan.lessonsOf(request.teacher, day)) {
            const int p = lesson.period;
            if (p < request.firstPeriod || p > request.lastPeriod)
                continue;
            QStringList row;
            // The header is already in, so the size before the push numbers lessons from 1 and
            // equals the row's index.
            row << QString::number(out.rows.size()) << lesson.grade << lesson.cls << QString::number(weekday)
                << QString::number(p) << lesson.teacher << lesson.subject;
            if (swap)
                row << lesson.status;
            row << slashDate(day);
            // Blank proposal cells give every row full width, so any col index of this mode is
            // valid.
            while (row.size() < width)
                row << QString();
            out.rows.push_back(row);
        }
    }

    for (size_t i = 1; i < out.rows.size(); ++i) {
        const QStringList &row = out.rows[i];
        const QDate date = parseGridDate(row[swap ? col::SwapDate : col::SubDate]);
        const QString grade = row[col::Grade], cls = row[col::Class], teacher = row[col::Teacher],
                      subject = row[col::Subject];
        const int p = row[col::Period].toInt();
        // Added before any branch, so that list i - 1 belongs to row i even when nobody is found.
        RowCandidates &offered = out.candidates.emplace_back();
        if (swap) {
            // Partners are sought after the whole leave ends, not after this row's own date.
            offered.partners = swapCandidates(plan, grade, cls, date, p, teacher, subject, request.end);
            continue;
        }
        bool ok = true;
        offered.substitutes = request.sameClass
                                  ? FindClassTeachers(plan, grade, cls, teacher, date, p, request.allowMinor, &ok)
                                  : FindSubjectTeachers(plan, subject, date, p);
        // The rows are complete here, but the candidate lists stop at the failed one.
        if (!ok) {
            out.ok = false;
            return out;
        }
        sortSubstitutes(offered.substitutes);
    }
    return out;
}

} // namespace substitutes
