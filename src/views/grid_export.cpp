// Export of whatever the timetable window's grid shows into a new workbook.

#include "grid_export.h"

#include "controls/progress_bar.h"
#include "platform/dialogs.h"
#include "platform/workbook/workbook_writer.h"
#include "sheet_export.h"
#include "timetable_window.h"

#include <QComboBox>
#include <QRadioButton>

namespace views {

namespace {

constexpr int ColumnCC = 81;
constexpr int ColumnFB = 158;

// Sheet row 2 holds the grid's header row: a weekday label stands over each of its
// periods, so equal neighbours become one cell. The scan ends at the first empty cell.
void mergeHeaderRuns(platform::SheetWriter &sheet)
{
    const int row = 2;
    int first = 2;
    QString remembered = sheet.text(row, first);
    for (int k = 2; !remembered.isEmpty(); ++k) {
        const QString text = sheet.text(row, k);
        if (text != remembered) {
            if (k - 1 > first)
                sheet.merge({row, first, row, k - 1});
            remembered = text;
            first = k;
        }
    }
}

} // namespace

void writeGridSheet(platform::SheetWriter &sheet, const std::vector<QStringList> &rows)
{
    sheet.writeRows(2, 1, rows);
    const platform::CellRange used = sheet.usedRange();
    sheet.setUsedRangeBorders();
    sheet.setFontSize(platform::SheetWriter::columns(1, ColumnCC), 10);
    // Shrinking changes nothing in an empty cell: the written cells are enough.
    if (!used.isEmpty())
        sheet.setShrinkToFit({used.firstRow, used.firstColumn, std::min(used.lastRow, 1000),
                              std::min(used.lastColumn, ColumnFB)});
    mergeHeaderRuns(sheet);
    sheet.autofitColumns();
}

} // namespace views

namespace {

QString describeView(const C2课表查询 &w)
{
    if (w.Op3->isChecked())
        return QStringLiteral("教师工作分布");
    if (w.Op2->isChecked())
        return (w.personal().showsClass() ? w.Combo1 : w.Combo2)->currentText() + QStringLiteral("课表");
    return QStringLiteral("全校总课表");
}

} // namespace

void C2课表查询::Command4_Click()
{
    const platform::FlexGrid &g = *MSFlexGrid1;
    if (g.Rows() == 0) {
        platform::dialogs().msgBox(QStringLiteral("没数据可导出!"));
        return;
    }
    ProgressBar1->setVisible(true);
    const std::vector<QStringList> rows = platform::gridTexts(g);
    // The bar counts the columns of a row, up to 80.
    ProgressBar1->SetMax(80);
    ProgressBar1->SetValue(g.Cols() - 1);
    views::exportOneSheet(describeView(*this),
                          [&](platform::SheetWriter &sheet) { views::writeGridSheet(sheet, rows); });
    ProgressBar1->setVisible(false);
}
