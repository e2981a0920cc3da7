#pragma once
// Reads a workbook that the user chose (.xlsx, .ods or Excel 97-2003 .xls), picked by
// the file's content, not its name. The file is read once, read-only, and never
// written; its size, unpacked size, sheets, rows and columns are bounded. Every format
// is decoded by the child program lanxu_workbook_dump (beside the running program, or
// among the installed helpers), so that a fault while decoding a damaged file cannot
// end the program.

#include "platform/workbook/cell_value.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace platform {

// Hears how far a reading has come, in percent (0 to 100), while the reader waits; a
// window passes one that shows the figure and lets its events run.
using ReadProgress = std::function<void(int percent)>;

struct WorkbookLimits {
    qint64 maxFileBytes = 32ll << 20;
    qint64 maxUnpackedBytes = 128ll << 20;
    int maxSheets = 32; // the reading model takes about 4.5 MB per sheet
    int maxRows = 65536;
    int maxColumns = 256;
    // Cells holding a value, over all sheets. Each takes about a hundred bytes once
    // read, in the child that decodes and again in the program.
    qint64 maxCells = 4'000'000;
};

// The rows of a sheet as the old spreadsheet driver gave them to an import: the first
// row of the used range is the header row and is skipped; every other row of the used
// range is a data row of columnCount values, counted from the used range's first
// column. An empty cell is a null QVariant. A column whose data cells mix kinds
// (numbers and text) is read as text, so 3 reads "3"; in other columns numbers come
// as qlonglong (whole) or double, dates as QDate or QDateTime.
struct SheetTable {
    int columnCount = 0;
    std::vector<QVariantList> rows;
};

class WorkbookSheet {
public:
    explicit WorkbookSheet(const QString &name) : name_(name) {}

    const QString &name() const { return name_; }
    // The smallest range holding every non-empty cell; empty for an empty sheet.
    const CellRange &usedRange() const { return used_; }
    CellValue cell(int row, int column) const;
    const QList<CellRange> &mergedRanges() const { return merges_; }
    // The used range's rows; each row holds at most `columnLimit` values (columnCount
    // still says the used range's width), so that a stray cell far to the right does
    // not make every row as wide as the sheet.
    SheetTable table(int columnLimit = std::numeric_limits<int>::max()) const;
    // Whether a row below `row` holds a value that reads as some text (an error value
    // or an empty text holds none). Costs one pass over the filled cells.
    bool holdsDataBelow(int row) const;

    // For the loaders.
    void setCell(int row, int column, const CellValue &value);
    void addMergedRange(const CellRange &range) { merges_.append(range); }

private:
    static quint64 key(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }

    QString name_;
    CellRange used_;
    QHash<quint64, CellValue> cells_;
    QList<CellRange> merges_;
};

class WorkbookReader {
public:
    enum class Format { Unknown, Xlsx, Ods, Xls };

    // False with errorString() set when the file cannot be read or is past a limit.
    // Reading a large workbook takes seconds: `progress`, when given, hears how far it
    // has come several times a second until it ends.
    bool open(const QString &path, const WorkbookLimits &limits = {}, const ReadProgress &progress = {});
    bool openData(const QByteArray &bytes, const WorkbookLimits &limits = {}, const ReadProgress &progress = {});

    const QString &errorString() const { return error_; }
    Format format() const { return format_; }

    QStringList sheetNames() const;
    int sheetCount() const { return int(sheets_.size()); }
    bool hasSheet(const QString &name) const { return sheet(name) != nullptr; }
    // The sheet of exactly this name, or nullptr.
    const WorkbookSheet *sheet(const QString &name) const;
    const WorkbookSheet *sheetAt(int index) const;

private:
    bool fail(const QString &error);

    QString error_;
    Format format_ = Format::Unknown;
    std::vector<WorkbookSheet> sheets_;
};

} // namespace platform
