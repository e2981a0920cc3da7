#pragma once
// Periods a class's day does not have. 课表 keeps cells up to the grade's longest day,
// but 每天课时 may give a day fewer periods: the grids grey such a period instead of
// showing it free, mark a lesson that stands there (left by a cut of 每天课时), and no
// swap puts a lesson there.

#include "platform/grid/flex_grid.h"
#include "whole_school_view.h"

#include <QString>

namespace views {

constexpr platform::ColorRef AbsentGrey = 0xD9D9D9;     // background of a period the day lacks
constexpr platform::ColorRef OutsideWeekRed = 0x0000C0; // text of a lesson standing there

// Whether the day of the grade lacks the period, by the school's 每天课时.
bool periodAbsent(const QString &grade, int day, int period);

// Greys cell (row, col) of a period the day lacks, and reddens its lesson if it holds one.
void markAbsentPeriod(platform::FlexGrid &grid, int row, int col, bool holdsLesson);

// A swap of the class's lessons at the two times that would put a lesson at a period
// its day does not have is refused, naming the period: true when refused (the user
// has been told). A lesson standing outside the week may move into it.
bool refuseSwapIntoAbsentPeriod(const QString &grade, const QString &cls, Slot from, Slot to);

} // namespace views
