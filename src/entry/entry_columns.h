#pragma once
// Column and list definitions that several entry windows share.

#include "table_save.h"

#include <vector>

namespace entry {

inline GridColumn idColumn() { return {QStringLiteral("编号"), QStringLiteral("ID"), true, nullptr}; }
inline GridColumn textColumn(const QString &name) { return {name, name, false, nullptr}; }
inline GridColumn numberColumn(const QString &name) { return {name, name, true, nullptr}; }

// The block of the week of the rule tables: 星期几, 至星期几, 第几节, 至几节.
inline std::vector<GridColumn> weekBlockColumns()
{
    return {numberColumn(QStringLiteral("星期几")), numberColumn(QStringLiteral("至星期几")),
            numberColumn(QStringLiteral("第几节")), numberColumn(QStringLiteral("至几节"))};
}

// The distinct values of one column of 教师课程, in name order.
inline QString teachingAssignmentValues(const QString &column)
{
    return QStringLiteral("Select %1 from 教师课程 group by %1 order by %1 COLLATE ZH").arg(column);
}

} // namespace entry
