#pragma once
// Rows of other tables name teachers, classes, subjects and subject groups by name. A save
// that renames or deletes one leaves those rows naming what the school no longer
// has: the run leaves them out, and a later save of their own table is refused until
// they are corrected. Such a save names them first and lets the user decide.

#include "table_save.h"

#include <QStringList>
#include <vector>

namespace entry {

// The rows that still name what replacing `asRead` by `rows` in `table` takes away,
// one line each, table by table in ID order: "教师互斥表第 2 行（编号 5）：张三 李四".
// Only 教师课程 (teachers, classes, subjects), 科目课时 (subjects of a grade) and 组合科目 (group
// names) take names away that other rows use.
QStringList rowsLeftBehind(const QString &table, const std::vector<GridColumn> &columns,
                           const std::vector<GridRow> &asRead, const std::vector<GridRow> &rows);

// What stands before those lines when `action` ("保存", "清空") of `table` leaves them behind.
QString leftBehindHeading(const QString &table, const QString &action);

// Before a save of `table` that leaves rows behind: asks whether to save, naming them.
// True when it leaves none or the user says yes.
bool confirmLeavingBehind(const QString &table, const std::vector<GridColumn> &columns,
                          const std::vector<GridRow> &asRead, const std::vector<GridRow> &rows);

} // namespace entry
