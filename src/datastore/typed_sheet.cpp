/*
 * Turns an import sheet into rows of storable values, all or nothing. readSheet walks the rows
 * under the header, and readCell checks each cell against its SheetColumn with the readers of
 * typed_value.h. A refused cell does not stop the walk, so one reading can report many cells; a
 * single refusal is enough to drop the rows at the end. catalogueColumns makes the column
 * descriptions from the table catalogue, which is how its bounds and required marks reach the
 * cells.
 */
#include "typed_sheet.h"

#include "datastore/catalogue/tables.h"
#include "platform/workbook/workbook_reader.h"

namespace typed {

namespace {

bool endsData(const platform::CellValue &first)
{
    const QString text = first.toText().trimmed();
    return first.isEmpty() || text.isEmpty() || text == QStringLiteral("结束");
}

// Looks only at the imported columns, so notes to the right of them do not count as data.
bool rowHoldsData(const platform::WorkbookSheet &sheet, int row, int firstColumn, int columns)
{
    for (int c = firstColumn; c < firstColumn + columns; ++c)
        if (!sheet.cell(row, c).toText().trimmed().isEmpty())
            return true;
    return false;
}

// What a refused cell is told; empty when the cell is read. `out` gets the value to store.
QString readCell(const platform::CellValue &cell, const SheetColumn &column, QVariant &out)
{
    // Cleared first: a blank or refused cell leaves a null value, and the row keeps one value per
    // column.
    out = QVariant();
    if (cell.isError())
        return QStringLiteral("是错误值 %1，请在表格程序中改正这一格后保存").arg(cell.text);
    if (cell.isUncomputedFormula())
        return QStringLiteral("的公式没有保存结果，请在表格程序中重新计算后保存");
    const QString text = cell.toText();
    if (text.trimmed().isEmpty())
        return column.required ? QStringLiteral("不能为空，请填写") : QString();
    const QVariant value = cell.isText() ? QVariant(cell.text) : cell.toVariant();
    const QString shown = QStringLiteral("“%1”").arg(visible(text));
    switch (column.kind) {
    case Kind::Whole:
        if (const std::optional<qint64> n = readWhole(value)) {
            if (QString outside = rangeProblem(double(*n), text, column.least, column.most, true); !outside.isEmpty())
                return outside;
            out = QVariant(qlonglong(*n));
            return {};
        }
        return shown + QStringLiteral("不是整数，请只填写整数");
    case Kind::Mark:
        // Tested before the number: 缺考 leaves `out` null without a problem, while 85 falls through
        // to be read and bounded as a Number.
        if (cell.isText() && isAbsentMark(text))
            return {};
        [[fallthrough]];
    case Kind::Number:
        if (const std::optional<double> n = readNumber(value)) {
            if (QString outside = rangeProblem(*n, text, column.least, column.most, false); !outside.isEmpty())
                return outside;
            out = QVariant(*n);
            return {};
        }
        return shown + (column.kind == Kind::Mark ? QStringLiteral("不是分数，请只填写数字（缺考的格留空或写“缺考”）")
                                                  : QStringLiteral("不是数，请只填写数字"));
    case Kind::Time:
        if (const std::optional<QTime> t = readTime(value)) {
            out = QVariant(timeText(*t));
            return {};
        }
        return shown + QStringLiteral("不是时间，请写成 8:00 这样的时间");
    case Kind::Date:
        if (const std::optional<QDate> d = readDate(value)) {
            out = QVariant(dateText(*d));
            return {};
        }
        // Reached only when readDate gave nothing, as it does for a text without a year. 6月1日 is
        // then stored as typed, less the blanks around it.
        if (cell.isText() && isMonthAndDay(text)) {
            out = QVariant(readName(text));
            return {};
        }
        return shown + QStringLiteral("不是日期，请写成 2027-01-10 或 6月1日 这样的日期");
    case Kind::Text: {
        const QString name = readName(text);
        if (const QString problem = nameProblem(name, column.use); !problem.isEmpty())
            return problem;
        out = QVariant(name);
        return {};
    }
    }
    return {};
}

} // namespace

std::vector<SheetColumn> catalogueColumns(const char *table, const std::vector<Kind> &kinds)
{
    std::vector<SheetColumn> out;
    const catalogue::Table *t = catalogue::find(table);
    if (!t)
        return out;
    // Pairing is by position and stops at the shorter list, so `kinds` must follow the stored
    // column order; a column without a kind is left out.
    for (std::size_t c = 0; c < t->columns.size() && c < kinds.size(); ++c) {
        const catalogue::Column &column = t->columns[c];
        SheetColumn read{QString::fromUtf8(column.label), kinds[c], bool(column.checks & catalogue::Required)};
        if (const std::optional<catalogue::Bounds> b = catalogue::bounds(column)) {
            read.least = b->least;
            read.most = b->most;
        }
        out.push_back(read);
    }
    return out;
}

bool isAbsentMark(const QString &text)
{
    const QString word = readName(text);
    return word == QStringLiteral("缺考") || word == QStringLiteral("缺") || word == QStringLiteral("缺席");
}

SheetReading readSheet(const platform::WorkbookSheet &sheet, const QString &sheetName,
                       const std::vector<SheetColumn> &columns, int maxRows)
{
    SheetReading out;
    const platform::CellRange used = sheet.usedRange();
    if (used.isEmpty())
        return out;
    const int width = int(columns.size());
    const QString where = QStringLiteral("《%1》").arg(sheetName);
    for (int row = used.firstRow + 1; row <= used.lastRow; ++row) {
        const platform::CellValue first = sheet.cell(row, used.firstColumn);
        // An error or an uncomputed formula in the first cell must not pass for the end of the
        // data; it goes on to readCell, which refuses it.
        if (!first.isError() && !first.isUncomputedFormula() && endsData(first)) {
            // After 结束 nothing below is looked at. After a blank first cell the first lower row
            // with data is enough to refuse the sheet.
            if (first.toText().trimmed() != QStringLiteral("结束"))
                for (int below = row + 1; below <= used.lastRow; ++below)
                    if (rowHoldsData(sheet, below, used.firstColumn, width)) {
                        out.refused << where
                                + QStringLiteral("第 %1 行第一格是空的，导入到此为止，下面各行的数据不会导入。"
                                                 "请删去空行或填上这一格；如要在此结束，请填上“结束”。")
                                      .arg(row);
                        break;
                    }
            break;
        }
        // Tested before the row is read, so exactly `maxRows` rows pass: with 2 allowed, the third
        // data row is refused.
        if (int(out.rows.size()) == maxRows) {
            out.refused << where + QStringLiteral("数据超过 %1 行。").arg(maxRows);
            break;
        }
        QVariantList values;
        for (int c = 0; c < width; ++c) {
            QVariant value;
            const QString why = readCell(sheet.cell(row, used.firstColumn + c), columns[size_t(c)], value);
            // The messages for error values and formulas begin with 是 or 的 and have no subject, so
            // 这一格 is put before them. A new message in readCell that begins with either gets it
            // too.
            if (!why.isEmpty())
                out.refused << where
                        + QStringLiteral("第 %1 行“%2”（第 %3 列）：%4。")
                              .arg(row)
                              .arg(columns[size_t(c)].label)
                              .arg(used.firstColumn + c)
                              .arg(why.startsWith(u'是') || why.startsWith(u'的') ? QStringLiteral("这一格") + why : why);
            values.append(value);
        }
        out.rows.push_back(std::move(values));
        out.rowNumbers.push_back(row);
    }
    // Done last, since a refusal may follow good rows. Both lists are cleared together because
    // they are matched by index.
    if (!out.refused.isEmpty()) {
        out.rows.clear();
        out.rowNumbers.clear();
    }
    return out;
}

} // namespace typed
