#pragma once
// The teacher workload view of the timetable grid: one row per teacher, one column per
// weekday and period, and the teacher's number of lessons at the end of the row. It is
// not adjustable.

#include "platform/grid/flex_grid.h"

class QWidget;

namespace views {

// Draws the view into the grid, whose columns share the window's width; with the
// subject under each class or without. A failure shows its box.
void drawWorkload(QWidget &window, platform::FlexGrid &grid, bool withSubjects);

} // namespace views
