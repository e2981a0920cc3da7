#pragma once
// The grid on show in the timetable window, copied into a workbook sheet.

#include <QStringList>
#include <vector>

namespace platform {
class SheetWriter;
}

namespace views {

// Grid cell (r, c) goes into sheet cell (r + 2, c + 1), row 1 staying empty. Every
// cell is bordered, columns A to CC get font size 10, texts within A1:FB1000 shrink
// to fit, each run of equal neighbouring texts in sheet row 2 from column B on is
// merged, and the columns are fitted.
void writeGridSheet(platform::SheetWriter &sheet, const std::vector<QStringList> &rows);

} // namespace views
