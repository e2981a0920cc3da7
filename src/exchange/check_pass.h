#pragma once
// Checking an import workbook before the import: empty cells in seven sheets,
// repeated rows in 固定科目 and 教师特定安排, and the checks the import itself makes
// on every sheet it takes (names, weekdays, periods, repeated keys, a class in two
// grades), each problem one line of text.

#include <QString>
#include <functional>

namespace platform {
class WorkbookReader;
}

namespace exchange {

// The problem lines (each ending in CR LF), sheet by sheet; empty when the workbook
// has none. `progress` receives the check's progress values (0 to 99).
QString checkWorkbook(const platform::WorkbookReader &book, const std::function<void(int)> &progress = {});

} // namespace exchange
