/*
 * Holds the sheets of a new workbook in memory as sparse maps of cells, columns and row heights,
 * so values, styles and merges can be set and read back in any order. Styles live on three levels,
 * sheet, column and cell, and the look of a cell is worked out on demand by laying the narrower
 * level over the wider. The single-property setters each build a one-field patch and pass it to
 * applyStyle, which picks the level to store it on. Fitting columns draws on values, resolved font
 * sizes and merges together, so it belongs after those are set.
 */
#include "workbook_writer.h"

#include "platform/line_ends.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// An unset field leaves the target alone, so a patch can switch a property to false but cannot
// return it to unset.
template <typename T>
void take(std::optional<T> &field, const std::optional<T> &over)
{
    if (over)
        field = over;
}

// Display width in character units: East Asian wide characters count as two.
double displayUnits(const QString &line)
{
    // A surrogate pair counts as two: the high half adds 2 and the low half nothing. "A中" gives 3.
    double units = 0;
    for (const QChar ch : line) {
        const char16_t u = ch.unicode();
        const bool wide = (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0xA4CF)
            || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F)
            || (u >= 0xFF00 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6) || ch.isHighSurrogate();
        if (!ch.isLowSurrogate())
            units += wide ? 2 : 1;
    }
    return units;
}

constexpr double kDefaultFontSize = 11;
constexpr int kMaxTextLength = 32767;

} // namespace

// ---- CellStyle ----

void CellStyle::overlay(const CellStyle &o)
{
    take(fontName, o.fontName);
    take(fontSize, o.fontSize);
    take(bold, o.bold);
    take(fontColor, o.fontColor);
    take(fill, o.fill);
    take(hAlign, o.hAlign);
    take(vAlign, o.vAlign);
    take(wrap, o.wrap);
    take(shrinkToFit, o.shrinkToFit);
    take(textFormat, o.textFormat);
    take(borders, o.borders);
    take(diagonal, o.diagonal);
}

// A field explicitly set to false still counts as set, so such a style is not empty.
bool CellStyle::isEmpty() const { return *this == CellStyle{}; }

bool CellStyle::marksEmptyCell() const
{
    // Any fill counts, whatever its colour, but borders, diagonal and the text format count only
    // when true.
    return borders.value_or(false) || diagonal.value_or(false) || fill.has_value() || textFormat.value_or(false);
}

// ---- SheetWriter: values ----

bool SheetWriter::inSheet(int row, int column)
{
    return row >= 1 && row <= kMaxRows && column >= 1 && column <= kMaxColumns;
}

void SheetWriter::setText(int row, int column, const QString &text)
{
    // Positions outside the sheet are dropped silently, here and in setNumber, so no out-of-range
    // key enters the cell map.
    if (!inSheet(row, column))
        return;
    QString t = withLineFeeds(text);
    // Catches carriage returns still left after withLineFeeds. Done first, it would turn each CR
    // LF pair into two line breaks.
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.size() > kMaxTextLength)
        t.truncate(kMaxTextLength);
    // Only the value is replaced; a style already on the cell stays.
    cellAt(row, column).value = CellValue::fromText(t);
}

void SheetWriter::setNumber(int row, int column, double value)
{
    if (inSheet(row, column))
        cellAt(row, column).value = CellValue::fromNumber(value);
}

void SheetWriter::writeRows(int firstRow, int firstColumn, const std::vector<QStringList> &rows,
                            const QSet<int> &numberColumns)
{
    for (size_t r = 0; r < rows.size(); ++r) {
        // Rows may differ in length; a short row leaves the cells past its end as they were.
        for (int c = 0; c < rows[r].size(); ++c) {
            const int row = firstRow + int(r), column = firstColumn + c;
            bool number = false;
            // The column set is matched against the position in the row, not the sheet column:
            // with firstColumn 3, entry 1 governs sheet column 4. There "1e3" is stored as 1000,
            // while "12 kg" fails to convert and stays text.
            const double value = numberColumns.contains(c) ? rows[r][c].toDouble(&number) : 0;
            if (number && std::isfinite(value))
                setNumber(row, column, value);
            else
                setText(row, column, rows[r][c]);
        }
    }
}

CellValue SheetWriter::value(int row, int column) const
{
    // Uses find rather than operator[], so reading a cell does not add an entry to the map.
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? CellValue{} : it->second.value;
}

CellRange SheetWriter::usedRange() const
{
    CellRange used;
    // Entries can be left with neither value nor style, for example after a merge cleared them, so
    // both are tested. Column and sheet styles do not widen the range.
    for (const auto &[pos, cell] : cells_)
        if (!cell.value.isEmpty() || !cell.style.isEmpty())
            used = used.including(pos.first, pos.second);
    for (const CellRange &m : merges_)
        used = used.including(m.firstRow, m.firstColumn).including(m.lastRow, m.lastColumn);
    return used;
}

void SheetWriter::merge(const CellRange &range)
{
    if (range.isEmpty() || !inSheet(range.firstRow, range.firstColumn) || !inSheet(range.lastRow, range.lastColumn))
        return;
    // Keeps the stored merges free of overlaps. It runs before the 1x1 test, so merging a single
    // cell undoes the merge it lies in.
    std::erase_if(merges_, [&](const CellRange &m) { return m.intersects(range); });
    if (range.rowCount() == 1 && range.columnCount() == 1)
        return;
    // The map is ordered by row, then column, so the scan starts at the top-left cell and ends
    // after the last row. It also passes cells beside the range, hence the contains() test. For
    // B2:C3 it visits E2 but leaves it alone. Styles of the cleared cells remain.
    for (auto it = cells_.lower_bound({range.firstRow, range.firstColumn});
         it != cells_.end() && it->first.first <= range.lastRow; ++it) {
        const auto [r, c] = it->first;
        if (range.contains(r, c) && !(r == range.firstRow && c == range.firstColumn))
            it->second.value = {};
    }
    merges_.push_back(range);
}

QSet<quint64> SheetWriter::mergeCoveredCells() const
{
    // One key per covered cell, so a 2x3 merge gives five. Time and memory grow with the merged
    // area: one fully merged column alone gives 1048575 keys.
    QSet<quint64> covered;
    for (const CellRange &m : merges_)
        for (int r = m.firstRow; r <= m.lastRow; ++r)
            for (int c = m.firstColumn; c <= m.lastColumn; ++c)
                if (r != m.firstRow || c != m.firstColumn)
                    covered.insert(cellKey(r, c));
    return covered;
}

// ---- SheetWriter: styles ----

bool SheetWriter::applyStyle(const CellRange &range, const CellStyle &patch)
{
    if (range.isEmpty() || !inSheet(range.firstRow, range.firstColumn) || !inSheet(range.lastRow, range.lastColumn))
        return false;
    // Stored cell by cell, a single full column would already take over a million entries.
    const bool wholeColumns = range.firstRow == 1 && range.lastRow == kMaxRows;
    if (wholeColumns) {
        // Whole columns (or the whole sheet) are kept as column and sheet styles, and
        // the cells already styled in them take the patch as well.
        if (range.firstColumn == 1 && range.lastColumn == kMaxColumns) {
            sheetStyle_.overlay(patch);
            // Column styles win over the sheet style, so an earlier column setting would hide the
            // patch unless it were applied there too. The loop over the cells below does the same
            // for cell styles.
            for (auto &[c, column] : columns_)
                column.style.overlay(patch);
        } else {
            for (int c = range.firstColumn; c <= range.lastColumn; ++c)
                columns_[c].style.overlay(patch);
        }
        for (auto &[pos, cell] : cells_)
            if (range.contains(pos.first, pos.second))
                cell.style.overlay(patch);
        return true;
    }
    // Multiplied in 64 bits because the whole sheet has 2^34 cells, too many for an int. At full
    // width, 244 rows (3997696 cells) pass and 245 (4014080) are refused, with nothing changed.
    if (qint64(range.rowCount()) * range.columnCount() > kMaxStyledCells)
        return false;
    for (int r = range.firstRow; r <= range.lastRow; ++r)
        for (int c = range.firstColumn; c <= range.lastColumn; ++c)
            cellAt(r, c).style.overlay(patch);
    return true;
}

CellStyle SheetWriter::columnStyle(int column) const
{
    // Starts from the widest level and overlays the narrower one; the reverse order would let the
    // sheet override the column.
    CellStyle s = sheetStyle_;
    const auto it = columns_.find(column);
    if (it != columns_.end())
        s.overlay(it->second.style);
    return s;
}

CellStyle SheetWriter::style(int row, int column) const
{
    // With size 10 on the sheet, bold on the column and size 12 on the cell, the result is bold at
    // size 12.
    CellStyle s = columnStyle(column);
    const auto it = cells_.find({row, column});
    if (it != cells_.end())
        s.overlay(it->second.style);
    return s;
}

namespace {

// One field of the style set on every cell of a range.
template <typename T>
bool applyField(SheetWriter &sheet, const CellRange &range, std::optional<T> CellStyle::*field, T value)
{
    // The other fields stay unset, so formatting already on the cells survives. The result is that
    // of applyStyle: false means nothing was changed.
    CellStyle patch;
    patch.*field = std::move(value);
    return sheet.applyStyle(range, patch);
}

} // namespace

bool SheetWriter::setBorders(const CellRange &range) { return applyField(*this, range, &CellStyle::borders, true); }
bool SheetWriter::setHorizontalAlignment(const CellRange &range, HAlign a)
{
    return applyField(*this, range, &CellStyle::hAlign, a);
}
bool SheetWriter::setVerticalAlignment(const CellRange &range, VAlign a)
{
    return applyField(*this, range, &CellStyle::vAlign, a);
}
bool SheetWriter::setWrap(const CellRange &range, bool on) { return applyField(*this, range, &CellStyle::wrap, on); }
bool SheetWriter::setShrinkToFit(const CellRange &range, bool on)
{
    return applyField(*this, range, &CellStyle::shrinkToFit, on);
}
bool SheetWriter::setFontName(const CellRange &range, const QString &name)
{
    return applyField(*this, range, &CellStyle::fontName, name);
}
bool SheetWriter::setFontSize(const CellRange &range, double points)
{
    return applyField(*this, range, &CellStyle::fontSize, points);
}
bool SheetWriter::setBold(const CellRange &range, bool on) { return applyField(*this, range, &CellStyle::bold, on); }
bool SheetWriter::setFontColor(const CellRange &range, quint32 rgb)
{
    // Keeps the low 24 bits, so a colour with an alpha byte such as 0xFF112233 is stored as
    // 0x112233.
    return applyField(*this, range, &CellStyle::fontColor, rgb & 0xFFFFFF);
}
bool SheetWriter::setFill(const CellRange &range, quint32 rgb)
{
    return applyField(*this, range, &CellStyle::fill, rgb & 0xFFFFFF);
}
bool SheetWriter::setTextFormat(const CellRange &range)
{
    return applyField(*this, range, &CellStyle::textFormat, true);
}
bool SheetWriter::setDiagonalBorder(const CellRange &range)
{
    return applyField(*this, range, &CellStyle::diagonal, true);
}

// ---- SheetWriter: columns and rows ----

void SheetWriter::setColumnWidth(int first, int last, double width)
{
    // Bounds are clipped to the sheet rather than refused, and a range that ends before it starts
    // changes nothing.
    first = std::max(first, 1);
    last = std::min(last, kMaxColumns);
    width = std::clamp(width, 0.0, 255.0);
    for (int c = first; c <= last; ++c)
        columns_[c].width = width;
}

double SheetWriter::columnWidth(int column) const
{
    const auto it = columns_.find(column);
    // A column entry may exist only for its style, and then its width is 0 too.
    return it == columns_.end() ? 0 : it->second.width;
}

void SheetWriter::autofitColumns(int first, int last)
{
    // The covered cells alone are not enough: the top-left cell holds the merged text, which
    // spreads over several columns, and would stretch its own column.
    QSet<quint64> inMerge = mergeCoveredCells();
    for (const CellRange &m : merges_)
        inMerge.insert(cellKey(m.firstRow, m.firstColumn));
    std::map<int, double> widest;
    for (const auto &[pos, cell] : cells_) {
        const auto [r, c] = pos;
        if (c < first || c > last || cell.value.isEmpty() || inMerge.contains(cellKey(r, c)))
            continue;
        double units = 0;
        // A cell with line breaks needs only the width of its longest line.
        for (const QString &line : cell.value.toText().split(QLatin1Char('\n')))
            units = std::max(units, displayUnits(line));
        // The resolved style is used, so a font size set on the column or sheet counts. Text of 4
        // units at size 22 needs 4 * 22 / 11 + 1 = 9.
        const double size = style(r, c).fontSize.value_or(kDefaultFontSize);
        double &w = widest[c];
        w = std::max(w, units * size / kDefaultFontSize + 1);
    }
    // Only columns with a measured cell appear here, so the others keep their width.
    // setColumnWidth caps the result at 255.
    for (const auto &[c, w] : widest)
        setColumnWidth(c, c, w);
}

void SheetWriter::setRowHeight(int first, int last, double points)
{
    first = std::max(first, 1);
    last = std::min(last, kMaxRows);
    points = std::clamp(points, 0.0, 409.0);
    // Stores one entry per row, so a long range costs memory; setDefaultRowHeight covers all rows
    // with a single value.
    for (int r = first; r <= last; ++r)
        rowHeights_[r] = points;
}

double SheetWriter::rowHeight(int row) const
{
    // Reports only heights set for this row and does not fall back to the default row height.
    const auto it = rowHeights_.find(row);
    return it == rowHeights_.end() ? 0 : it->second;
}

// ---- WorkbookWriter ----

WorkbookWriter::WorkbookWriter() = default;
WorkbookWriter::~WorkbookWriter() = default;

SheetWriter &WorkbookWriter::addSheet(const QString &name)
{
    return insertSheet(sheetCount(), name);
}

SheetWriter &WorkbookWriter::insertSheet(int index, const QString &name)
{
    // An index outside the list goes to the nearest end: -1 inserts first, and a large one
    // appends.
    index = std::clamp(index, 0, sheetCount());
    // Each sheet has its own allocation, so references and pointers handed out earlier stay valid
    // when the vector moves its elements. The name is not checked at this point.
    auto it = sheets_.insert(sheets_.begin() + index, std::make_unique<SheetWriter>(name));
    return **it;
}

SheetWriter *WorkbookWriter::sheet(const QString &name)
{
    const int i = indexOf(name);
    return i < 0 ? nullptr : sheets_[size_t(i)].get();
}

int WorkbookWriter::indexOf(const QString &name) const
{
    // Compares case-sensitively and returns the first match, since repeated names can exist until
    // saving.
    for (size_t i = 0; i < sheets_.size(); ++i)
        if (sheets_[i]->name() == name)
            return int(i);
    return -1;
}

bool isValidSheetName(const QString &name)
{
    // The length is counted in UTF-16 units, so a character outside the basic plane uses two of
    // the 31. An apostrophe inside the name is accepted.
    if (name.isEmpty() || name.size() > 31 || name.startsWith(QLatin1Char('\'')) || name.endsWith(QLatin1Char('\'')))
        return false;
    for (const QChar ch : name)
        if (QStringLiteral("[]:*?/\\").contains(ch))
            return false;
    return true;
}

} // namespace platform
