#include "sheet_rows.h"

#include "datastore/catalogue/row_checks.h"
#include "datastore/typed_value.h"
#include "platform/recordset.h"
#include "platform/workbook/workbook_reader.h"

#include <cmath>

namespace exchange {

namespace {

bool wholeDouble(double v, QVariant &out)
{
    if (!std::isfinite(v) || v != std::trunc(v) || std::fabs(v) >= 9.0e15)
        return false;
    out = QVariant(qlonglong(v));
    return true;
}

constexpr std::uint32_t kCheckedNumber = catalogue::Weekday | catalogue::Period | catalogue::Count | catalogue::DayLength;

// A cell of the sheet as the spreadsheet program numbers it, rows and columns from 1.
QString cellPlace(int row, int column) { return QStringLiteral("第 %1 行第 %2 列").arg(row).arg(column); }

} // namespace

bool storedNumber(const QVariant &cell, QVariant &out)
{
    if (cell.isNull()) {
        out = QVariant();
        return true;
    }
    const std::optional<double> number = typed::readNumber(cell);
    return number && wholeDouble(*number, out);
}

const platform::WorkbookSheet *findSheet(const platform::WorkbookReader &book, const QString &name)
{
    if (const platform::WorkbookSheet *exact = book.sheet(name))
        return exact;
    for (int i = 0; i < book.sheetCount(); ++i)
        if (book.sheetAt(i)->name().trimmed() == name)
            return book.sheetAt(i);
    return nullptr;
}

bool replacesTable(const platform::WorkbookSheet &sheet) { return sheet.usedRange().rowCount() >= 2; }

SheetRows readSheetRows(const ImportSheet &def, const platform::WorkbookSheet &sheet,
                        const catalogue::KnownNames &known)
{
    SheetRows out;
    const int columns = int(def.columns.size());
    const platform::SheetTable table = sheet.table(columns);
    const platform::CellRange used = sheet.usedRange();
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const QVariantList &cells = table.rows[r];
        const int sheetRow = used.firstRow + 1 + int(r);
        const QVariant first = cells.value(0);
        // An error value is no data, yet it is no blank either: it is named, not taken.
        if (!sheet.cell(sheetRow, used.firstColumn).isError() && isEndMarker(platform::variantText(first), first.isNull())) {
            out.endMarkerMet = true;
            if (first.isNull() && sheet.holdsDataBelow(sheetRow))
                out.blankRowBeforeData = sheetRow;
            break;
        }
        if (table.columnCount < columns) {
            out.refused << QStringLiteral("表中只有 %1 列数据，应有 %2 列。").arg(table.columnCount).arg(columns);
            break;
        }
        QVariantList values;
        // A cell without a value (an error value, a formula without its stored result)
        // is no blank either: it is named, and its row is not taken.
        bool unread = false;
        for (int c = 0; c < columns; ++c) {
            const ImportColumn &column = def.columns[size_t(c)];
            const QVariant &cell = cells.at(c);
            if (const platform::CellValue v = sheet.cell(sheetRow, used.firstColumn + c); v.isError()) {
                out.refused << cellPlace(sheetRow, used.firstColumn + c)
                        + QStringLiteral("是错误值 %1，请在表格程序中改正这一格后保存").arg(v.text);
                unread = true;
            } else if (v.isUncomputedFormula()) {
                out.refused << cellPlace(sheetRow, used.firstColumn + c)
                        + QStringLiteral("的公式没有保存结果，请在表格程序中重新计算后保存");
                unread = true;
            } else if (!column.number) {
                values.append(cell.isNull() ? QVariant()
                                            : QVariant(catalogue::storedText(*column.spec, platform::variantText(cell), known)));
            } else if (QVariant number; storedNumber(cell, number)) {
                values.append(number);
            } else {
                // The catalogue's checks name a cell of a column they judge as a number.
                if (!(column.spec->checks & kCheckedNumber))
                    out.refused << cellPlace(sheetRow, used.firstColumn + c)
                            + QStringLiteral("“%1”不是整数。").arg(platform::variantText(cell));
                values.append(platform::variantText(cell));
            }
        }
        // A row with a number refused stays, so that the checks name its other cells
        // too; the import stores nothing of a sheet with a refused cell.
        if (unread)
            continue;
        out.rows.push_back(std::move(values));
        out.rowNumbers.push_back(sheetRow);
    }
    return out;
}

} // namespace exchange
