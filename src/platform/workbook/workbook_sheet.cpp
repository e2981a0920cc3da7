// The sheet model that every decoder fills, and the error texts the decoders share. Kept
// apart from the reader so that the child program links only what decoding needs.
#include "platform/workbook/sheet_loaders.h"

#include <algorithm>

namespace platform {

namespace detail {

QString tooManyRowsError(const QString &sheet, int limit)
{
    return QStringLiteral("工作表《%1》超过 %2 行，不能读取。").arg(sheet).arg(limit);
}

QString tooManyColumnsError(const QString &sheet, int limit)
{
    return QStringLiteral("工作表《%1》超过 %2 列，不能读取。").arg(sheet).arg(limit);
}

QString tooManySheetsError(int limit)
{
    return QStringLiteral("工作簿的工作表超过 %1 个，不能读取。").arg(limit);
}

QString tooManyCellsError(qint64 limit)
{
    // The count carries its own unit and spacing, which is why the message has no space after %1:
    // 4000000 becomes "400 万", while 12345 becomes "12345 ".
    const QString count = limit % 10000 == 0 ? QString::number(limit / 10000) + QStringLiteral(" 万")
                                             : QString::number(limit) + QLatin1Char(' ');
    return QStringLiteral("工作簿太大，有数据的单元格超过 %1个，不能读取。请删去不需要导入的工作表、行或列后再试。")
        .arg(count);
}

QString damagedError() { return QStringLiteral("工作簿已损坏或无法识别，不能读取。"); }

QString damagedError(const QString &part)
{
    if (part.isEmpty())
        return damagedError();
    return QStringLiteral("工作簿已损坏（%1 有误），不能读取。").arg(part);
}

QString tooSlowError(int timeoutMs)
{
    // Whole seconds, rounded down but never below 1: 2500 ms reads as 2 and 300 ms as 1.
    return QStringLiteral("工作簿太大，%1 秒内没有读完，不能读取。请删去不需要导入的工作表、行或列后再试。")
        .arg(qMax(1, timeoutMs / 1000));
}

QString outOfMemoryError()
{
    return QStringLiteral("工作簿太大，读取它所需的内存超过了限度，不能读取。请删去不需要导入的工作表、行或列后再试。");
}

} // namespace detail

// ---- WorkbookSheet ----

CellValue WorkbookSheet::cell(int row, int column) const
{
    // A position that was never filled gives a default CellValue, so callers need no bounds check.
    return cells_.value(key(row, column));
}

void WorkbookSheet::setCell(int row, int column, const CellValue &value)
{
    // Empty values are neither stored nor counted, which keeps the used range tight. Passing one
    // does not erase a value set earlier; a non-empty value replaces it.
    if (value.isEmpty())
        return;
    cells_.insert(key(row, column), value);
    used_ = used_.including(row, column);
}

SheetTable WorkbookSheet::table(int columnLimit) const
{
    SheetTable t;
    if (used_.isEmpty())
        return t;
    t.columnCount = used_.columnCount();
    // A negative limit counts as 0, which still yields one row per data row, each without values.
    const int taken = std::clamp(columnLimit, 0, t.columnCount);
    // A column whose data cells are of more than one kind reads as text.
    std::vector<bool> asText(taken, false);
    for (int c = 0; c < taken; ++c) {
        bool seen = false;
        CellValue::Type kind = CellValue::Type::Empty;
        // Starts below the header row, so a text heading over numbers does not turn the column
        // into text. The scan ends once the column is known to be text.
        for (int r = used_.firstRow + 1; r <= used_.lastRow && !asText[c]; ++r) {
            const CellValue v = cell(r, used_.firstColumn + c);
            if (v.isEmpty() || v.isError())
                continue;
            // One text cell is enough. Without text, two different kinds also decide it, such as a
            // number followed by a date.
            if (v.isText() || (seen && v.type != kind))
                asText[c] = true;
            seen = true;
            kind = v.type;
        }
    }
    t.rows.reserve(used_.rowCount() - 1);
    // Blank rows inside the used range are kept as rows of nulls: a range over rows 2 to 6 gives
    // four rows, for 3 to 6.
    for (int r = used_.firstRow + 1; r <= used_.lastRow; ++r) {
        QVariantList row;
        row.reserve(taken);
        for (int c = 0; c < taken; ++c) {
            const CellValue v = cell(r, used_.firstColumn + c);
            row.append(v.isEmpty() || v.isError() ? QVariant() : asText[c] ? QVariant(v.toText()) : v.toVariant());
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

bool WorkbookSheet::holdsDataBelow(int row) const
{
    // The upper half of the key is the row. The hash has no row order, so the scan can stop early
    // only on a hit.
    for (auto it = cells_.cbegin(); it != cells_.cend(); ++it)
        if (int(it.key() >> 32) > row && !it.value().isEmpty() && !it.value().isError()
            && !it.value().toText().isEmpty())
            return true;
    return false;
}

} // namespace platform
