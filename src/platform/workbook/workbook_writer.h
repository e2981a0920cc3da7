#pragma once
// Builds a new .xlsx workbook. Sheets stay in memory until the workbook is saved, so
// a range can be formatted after its values are written and every cell can be read
// back. Rows and columns are counted from 1. Text is always stored as text, never as
// a formula, whatever it starts with.

#include "platform/workbook/cell_value.h"

#include <QSet>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

enum class HAlign { General, Left, Center, Right };
enum class VAlign { Bottom, Center, Top };

// How a cell looks. A field left unset takes the column's, then the sheet's, then
// the workbook's default.
struct CellStyle {
    std::optional<QString> fontName;
    std::optional<double> fontSize; // points
    std::optional<bool> bold;
    std::optional<quint32> fontColor; // 0xRRGGBB
    std::optional<quint32> fill;      // 0xRRGGBB, solid
    std::optional<HAlign> hAlign;
    std::optional<VAlign> vAlign;
    std::optional<bool> wrap;
    std::optional<bool> shrinkToFit;
    std::optional<bool> textFormat; // the "@" number format: what is typed stays text
    std::optional<bool> borders;    // thin continuous lines on all four edges
    std::optional<bool> diagonal;   // a thin line from the top-left to the bottom-right corner

    // Fields set in `over` replace these.
    void overlay(const CellStyle &over);
    bool isEmpty() const;
    // Whether an empty cell with this style shows or keeps anything (border, fill, "@").
    bool marksEmptyCell() const;
    bool operator==(const CellStyle &) const = default;
};

class SheetWriter {
public:
    static constexpr int kMaxRows = 1048576;
    static constexpr int kMaxColumns = 16384;
    // Formatting a rectangle stores every cell of it; larger rectangles are refused.
    static constexpr qint64 kMaxStyledCells = 4'000'000;

    // Every cell of the sheet, and every cell of whole columns (Range("A:Z")).
    static CellRange allCells() { return {1, 1, kMaxRows, kMaxColumns}; }
    static CellRange columns(int first, int last) { return {1, first, kMaxRows, last}; }

    explicit SheetWriter(const QString &name) : name_(name) {}

    const QString &name() const { return name_; }
    void setName(const QString &name) { name_ = name; }

    // Line breaks become LF; text past the format's 32767 characters is cut there.
    void setText(int row, int column, const QString &text);
    void setNumber(int row, int column, double value);
    // A table of texts from (firstRow, firstColumn) on. Cells of the columns listed in
    // numberColumns (counted from 0 within a row) that read as a finite number are
    // written as numbers, so that the sheet can sum them; every other cell is text
    // whatever it looks like, so a name "007", "1e3" or "Inf" stays that name.
    void writeRows(int firstRow, int firstColumn, const std::vector<QStringList> &rows,
                   const QSet<int> &numberColumns = {});
    CellValue value(int row, int column) const;
    QString text(int row, int column) const { return value(row, column).toText(); }
    // The smallest range holding every cell with a value, a style or a merge.
    CellRange usedRange() const;

    // Merges a range into one cell showing its top-left value; the other cells'
    // values are discarded. A 1x1 merge leaves a plain cell; merges that overlap the
    // new one are undone first.
    void merge(const CellRange &range);
    const std::vector<CellRange> &mergedRanges() const { return merges_; }

    // False for a range outside the sheet or a rectangle past kMaxStyledCells.
    bool applyStyle(const CellRange &range, const CellStyle &patch);
    // The style a cell shows: its own over its column's over the sheet's.
    CellStyle style(int row, int column) const;

    bool setBorders(const CellRange &range);
    bool setUsedRangeBorders() { return setBorders(usedRange()); }
    bool setHorizontalAlignment(const CellRange &range, HAlign a);
    bool setVerticalAlignment(const CellRange &range, VAlign a);
    bool setWrap(const CellRange &range, bool on = true);
    bool setShrinkToFit(const CellRange &range, bool on = true);
    bool setFontName(const CellRange &range, const QString &name);
    bool setFontSize(const CellRange &range, double points);
    bool setBold(const CellRange &range, bool on = true);
    bool setFontColor(const CellRange &range, quint32 rgb);
    bool setFill(const CellRange &range, quint32 rgb);
    bool setTextFormat(const CellRange &range);
    bool setDiagonalBorder(const CellRange &range);

    // Widths in the spreadsheet's character units; 0 for a column never set.
    void setColumnWidth(int first, int last, double width);
    double columnWidth(int column) const;
    // Fits each column to its widest text at the cell's font size, a CJK character
    // counting as two; merged cells are left out and empty columns keep their width.
    void autofitColumns(int first = 1, int last = kMaxColumns);

    // Heights in points; 0 for a row never set.
    void setRowHeight(int first, int last, double points);
    double rowHeight(int row) const;
    void setDefaultRowHeight(double points) { defaultRowHeight_ = points; }
    std::optional<double> defaultRowHeight() const { return defaultRowHeight_; }

    struct Margins { double top, bottom, left, right; }; // points
    void setMargins(const Margins &m) { margins_ = m; }
    std::optional<Margins> margins() const { return margins_; }

    // What the printed page is laid out for (print_layout.h chooses orientation,
    // scale and page breaks from it when the workbook is saved): rows 1..headerRows
    // and columns 1..titleColumns repeat on every page, and a page never splits a
    // block, each starting at one of blockStarts (rows in ascending order); with
    // pagePerBlock each block begins a page of its own.
    struct PrintShape {
        int headerRows = 0;
        int titleColumns = 0;
        std::vector<int> blockStarts;
        bool pagePerBlock = false;
    };
    void setPrintShape(const PrintShape &shape) { printShape_ = shape; }
    const PrintShape &printShape() const { return printShape_; }

    // For the saver.
    struct Cell {
        CellValue value;
        CellStyle style;
    };
    const std::map<std::pair<int, int>, Cell> &cells() const { return cells_; }
    const CellStyle &sheetStyle() const { return sheetStyle_; }
    CellStyle columnStyle(int column) const;
    const std::map<int, double> &rowHeights() const { return rowHeights_; }
    // Cells covered by a merge other than its top-left one.
    QSet<quint64> mergeCoveredCells() const;
    static quint64 cellKey(int row, int column) { return (quint64(row) << 32) | quint32(column); }

private:
    struct Column {
        double width = 0;
        CellStyle style;
    };
    static bool inSheet(int row, int column);
    Cell &cellAt(int row, int column) { return cells_[{row, column}]; }

    QString name_;
    std::map<std::pair<int, int>, Cell> cells_;
    std::map<int, Column> columns_;
    std::map<int, double> rowHeights_;
    CellStyle sheetStyle_;
    std::vector<CellRange> merges_;
    std::optional<double> defaultRowHeight_;
    std::optional<Margins> margins_;
    PrintShape printShape_;
};

class WorkbookWriter {
public:
    WorkbookWriter();
    ~WorkbookWriter();

    // A new sheet at the end, or before the sheet at `index` (0-based).
    SheetWriter &addSheet(const QString &name);
    SheetWriter &insertSheet(int index, const QString &name);
    int sheetCount() const { return int(sheets_.size()); }
    SheetWriter &sheet(int index) { return *sheets_.at(size_t(index)); }
    const SheetWriter &sheet(int index) const { return *sheets_.at(size_t(index)); }
    SheetWriter *sheet(const QString &name);
    int indexOf(const QString &name) const;

    // The font of every cell that names none: a CJK font, since the spreadsheet's own
    // default has no Chinese glyphs.
    void setDefaultFont(const QString &name) { defaultFont_ = name; }
    const QString &defaultFont() const { return defaultFont_; }

    // The sheet shown when the workbook opens (0-based).
    void setActiveSheet(int index) { active_ = index; }
    int activeSheet() const { return active_; }

    // Writes the workbook as .xlsx. False with `error` set when a sheet name is not
    // valid (empty, over 31 characters, one of []:*?/\, or repeated) or writing fails.
    bool save(const QString &path, QString *error = nullptr) const;

private:
    std::vector<std::unique_ptr<SheetWriter>> sheets_;
    int active_ = 0;
    QString defaultFont_ = QStringLiteral("宋体");
};

// Whether a sheet name can be stored: 1 to 31 characters, none of []:*?/\, no
// leading or trailing apostrophe.
bool isValidSheetName(const QString &name);

} // namespace platform
