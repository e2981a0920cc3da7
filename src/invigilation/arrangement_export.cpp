/*
 * Lays the table out on one sheet: the title in row 1, row 2 blank, and table row r, from 1 on, in
 * sheet row r + 2. The texts go in first because the date merging reads them back from the sheet.
 */
#include "arrangement_export.h"

using platform::CellRange;
using platform::SheetWriter;

namespace invigilation {

QString cornerText()
{
    return QString(19, QLatin1Char(' ')) + QStringLiteral("时  间") + QString(30, QLatin1Char(' '))
        + QStringLiteral("试  室");
}

namespace {

// Runs of equal adjacent texts in a row become one cell; the walk ends at the first
// empty cell.
void mergeEqualRuns(SheetWriter &sheet, int row, int firstColumn)
{
    int runStart = firstColumn;
    QString runText = sheet.text(row, firstColumn);
    for (int c = firstColumn + 1;; ++c) {
        const QString text = sheet.text(row, c);
        // An empty text also ends a run, so the last dates are merged before the walk stops. With
        // one date in columns 3 and 4 and another in 5, c = 5 merges 3 to 4.
        if (text != runText) {
            if (c - 1 > runStart)
                sheet.merge({row, runStart, row, c - 1});
            runStart = c;
            runText = text;
        }
        if (text.isEmpty())
            break;
    }
}

} // namespace

void buildArrangementWorkbook(platform::WorkbookWriter &book, const std::vector<QStringList> &table)
{
    SheetWriter &sheet = book.addSheet(QStringLiteral("监考安排"));
    if (table.empty())
        return;
    const int columns = int(table.front().size());
    for (size_t r = 1; r < table.size(); ++r) {
        // value() gives an empty text where a row is shorter than the first.
        for (int c = 0; c < columns; ++c)
            sheet.setText(int(r) + 2, c + 1, table[r].value(c));
    }
    sheet.setColumnWidth(1, columns, 11);
    sheet.setUsedRangeBorders();

    sheet.setHorizontalAlignment(SheetWriter::allCells(), platform::HAlign::Center);
    sheet.setFontName(SheetWriter::allCells(), QStringLiteral("宋体"));
    sheet.setFontSize(SheetWriter::allCells(), 10);

    sheet.setText(1, 1, table.front().value(1));
    sheet.merge({1, 1, 1, columns});
    // Starting at column 2 keeps equal heads in columns 1 and 2 from merging here and overlapping
    // the corner.
    mergeEqualRuns(sheet, 3, 2);

    const CellRange corner{3, 1, 4, 2};
    sheet.merge(corner);
    sheet.setText(3, 1, cornerText());
    sheet.setWrap(corner);
    sheet.setShrinkToFit(corner, false);
    sheet.setDiagonalBorder(corner);
    sheet.setRowHeight(3, 4, 25.5);
    sheet.setPrintShape({.headerRows = 4, .titleColumns = 2, .blockStarts = {}, .pagePerBlock = false});
}

} // namespace invigilation
