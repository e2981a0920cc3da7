/*
 * Draws a teacher's week in two steps: the timetable store gives the grid's shape, then the
 * LessonPlan fills the cells for the actual dates of the week. Cell texts build up as lessons are
 * added, so the grid is cleared first. Column widths and row heights are settled last, because
 * spreading the days depends on both.
 */
#include "week_view.h"

#include "lesson_plan.h"

#include "platform/dialogs.h"
#include "platform/grid/flex_grid.h"
#include "platform/twips.h"
#include "session/timetable_store.h"

#include <QStyle>
#include <algorithm>

using platform::FlexGrid;

namespace substitutes {

QString FormatWeekday(int weekday)
{
    static const QString names = QStringLiteral("一二三四五六日");
    // Weekdays count from 1 while the string counts from 0, so 1 gives 周一 and 7 gives 周日; the
    // check keeps the index inside the seven characters.
    if (weekday < 1 || weekday > 7)
        return {};
    return QStringLiteral("周") + names.at(weekday - 1);
}

namespace {

void failed(const QString &description)
{
    platform::dialogs().msgBox(QStringLiteral("Error:") + description, platform::MsgButtons::OK,
                               platform::MsgIcon::Exclamation, QStringLiteral("出错啦!"));
}

// The days share the width the period column leaves, so that a class name and its
// subject are drawn at a readable size rather than shrunk into narrow columns.
void spreadDays(FlexGrid *grid)
{
    const int days = grid->Cols() - 1;
    // With only the period column there is no day to widen, and the division below would be by
    // zero.
    if (days < 1)
        return;
    // Less the grid's one-pixel border on each side.
    int room = grid->Width() - grid->ColWidth(0) - platform::pixelsToTwips(2);
    int tall = 0;
    for (int r = 0; r < grid->Rows(); ++r)
        tall += grid->RowHeight(r);
    // Rows taller than the grid bring a vertical scroll bar, whose width must come off the room
    // for the days.
    if (tall > grid->Height())
        room -= platform::pixelsToTwips(grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid));
    // Whole pixels, rounded down, so that the days never overrun the grid's width.
    const int dayWidth = platform::pixelsToTwips((room / days) / platform::TwipsPerPixel);
    // A day column is only ever widened: when the share is smaller than its present width, it
    // keeps that width.
    for (int d = 1; d <= days; ++d)
        grid->setColWidth(d, std::max(dayWidth, grid->ColWidth(d)));
}

} // namespace

WeekShown showTeacherWeek(FlexGrid *grid, const QString &teacher, WeekLayout layout, const QDate &day,
                          const LessonPlan &plan)
{
    const bool popup = layout == WeekLayout::Popup;
    WeekShown shown;
    grid->Clear();
    const auto week = session::timetableStore().teacherWeek(teacher);
    // A failed read returns with found still false and shows no message here, unlike an empty
    // week.
    if (!week)
        return shown;
    if (week->empty()) {
        platform::dialogs().msgBox(QStringLiteral("找不到此教师的信息，或者数据有误！"));
        return shown;
    }
    shown.found = true;
    shown.lastSubject = week->back().subject;

    // An unreadable week size leaves the grid's shape as it is.
    const auto size = session::timetableStore().weekSize();
    // -1 stands for an unreadable size and skips the reshaping below; 0 is a real size and still
    // sets the grid.
    const int days = size ? size->days : -1;
    // FormatWeekday has names for seven days only. On this return found is already true, but
    // periods is still 0 and no lesson is drawn.
    if (days > 7) {
        failed(QStringLiteral("星期超出范围"));
        return shown;
    }
    if (days >= 0) {
        grid->setCols(days + 1);
        for (int d = 1; d <= days; ++d)
            grid->setTextMatrix(0, d, popup ? FormatWeekday(d).right(1) : FormatWeekday(d));
    }
    const int periods = size ? size->periods : -1;
    if (periods >= 0) {
        shown.periods = periods;
        grid->setRows(periods + 1);
        for (int p = 1; p <= periods; ++p)
            grid->setTextMatrix(p, 0, QString::number(p));
    }
    grid->setColAlignment(-1, FlexGrid::AlignCenterCenter);

    const int lineHeight = 250;
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday (3) goes back two days and
    // a Monday stays put.
    const QDate monday = day.addDays(1 - day.dayOfWeek());
    // The limit of 7 matters when the size was unreadable: the grid then keeps its old columns,
    // and one beyond Sunday would show the next week's lessons.
    for (int d = 1; d < grid->Cols() && d <= 7; ++d) {
        for (const PlannedLesson &lesson : plan.lessonsOf(teacher, monday.addDays(d - 1))) {
            const int p = lesson.period;
            // Row 0 holds the headings, and a period beyond the last row has no cell to go in.
            if (p < 1 || p >= grid->Rows())
                continue;
            // Several lessons may share a period, so a later one is added below the text already
            // there instead of replacing it.
            const QString old = grid->TextMatrix(p, d);
            QString text;
            if (popup)
                text = old.isEmpty() ? lesson.cls : old + QStringLiteral("\r\n") + lesson.cls;
            else if (old.isEmpty())
                text = lesson.cls + QStringLiteral("\r\n") + lesson.subject;
            else
                text = old + QStringLiteral("\r\n") + lesson.cls + QLatin1Char(' ') + lesson.subject;
            grid->setTextMatrix(p, d, text);
            if (popup) {
                // Two classes have one line break between them, hence 2 lines and a height of at
                // least 500; a row already taller for another day is not shrunk.
                const int lines = int(text.count(QStringLiteral("\r\n"))) + 1;
                if (grid->RowHeight(p) < lines * lineHeight)
                    grid->setRowHeight(p, lines * lineHeight);
            }
            if (lesson.status == QStringLiteral("固定科目")) {
                // The colour goes to the current cell, so the cell must be made current first.
                grid->setRow(p);
                grid->setCol(d);
                grid->setCellForeColor(kFixedLessonColour);
            }
        }
    }
    grid->setTextMatrix(0, 0, QStringLiteral("星期"));
    grid->setFixedRows(1);
    grid->setColWidth(-1, popup ? 430 : 480);
    if (!popup) {
        // The heights must be set before spreadDays, which adds them up to tell whether a scroll
        // bar will show.
        grid->setRowHeight(-1, 400);
        spreadDays(grid);
    }
    grid->setRow(0);
    grid->setCol(0);
    return shown;
}

} // namespace substitutes
