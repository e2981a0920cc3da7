/*
 * Finds, paints and guards the periods that a grade's day lacks, all by the rules of the session's
 * school. The swap check also reads the timetable, since only a cell that holds a lesson can put
 * one in a wrong place.
 */
#include "absent_periods.h"

#include "datastore/timetable.h"
#include "engine/outside_week.h"
#include "platform/dialogs.h"
#include "session/school.h"
#include "view_support.h"

namespace views {

bool periodAbsent(const QString &grade, int day, int period)
{
    return !session::school().rules().DayHasPeriod(grade, day, period);
}

void markAbsentPeriod(platform::FlexGrid &grid, int row, int col, bool holdsLesson)
{
    // setBack comes first because setCellForeColor takes no position and colours the current cell.
    setBack(grid, row, col, AbsentGrey);
    if (holdsLesson)
        grid.setCellForeColor(OutsideWeekRed);
}

bool refuseSwapIntoAbsentPeriod(const QString &grade, const QString &cls, Slot from, Slot to)
{
    session::School &school = session::school();
    const datastore::Timetable &model = school.timetable();
    auto holdsLesson = [&](Slot s) {
        return !datastore::isFreeCell(model.Item(datastore::Timetable::makeKey(grade, cls, s.day, s.period)));
    };
    // Each lesson lands where the other stood.
    QString why;
    if (holdsLesson(from))
        why = engine::absentPeriodText(school.rules(), grade, cls, to.day, to.period);
    // The first reason found is kept. When `to` is free, nothing moves back to `from`, so a lesson
    // may leave an absent period without being refused.
    if (why.isEmpty() && holdsLesson(to))
        why = engine::absentPeriodText(school.rules(), grade, cls, from.day, from.period);
    if (why.isEmpty())
        return false;
    platform::dialogs().msgBox(why + QStringLiteral("，不能把课调到这一节。"), platform::MsgButtons::OK,
                               platform::MsgIcon::Exclamation, QStringLiteral("提示"));
    return true;
}

} // namespace views
