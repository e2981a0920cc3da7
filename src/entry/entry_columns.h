#pragma once
// Column and list definitions that several entry windows share.

#include "table_save.h"

#include <vector>

namespace entry {

// Every column of a catalogue table, in stored order, under its label.
std::vector<GridColumn> catalogueColumns(const char *table);

// The distinct values of one column of 教师课程, in name order.
inline QString teachingAssignmentValues(const QString &column)
{
    return QStringLiteral("Select %1 from 教师课程 group by %1 order by %1 COLLATE ZH").arg(column);
}

} // namespace entry
