#pragma once
// The grid that every table on screen uses: a table of text cells addressed from 0,
// fixed (header) rows and columns included, with sizes in twips, COLORREF colours
// on single cells, free merging of equal neighbours, editing through line edits or
// drop-down lists, and mouse and edit events in the old control's terms.
//
// Setters are named set + the property (setRows, setTextMatrix, setCellBackColor);
// the cell colour and font properties act on the current cell (Row, Col).

#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace platform {

// 0x00BBGGRR, or 0x800000nn for the system colour n (painted by platform::fromColorRef).
using ColorRef = std::uint32_t;
constexpr ColorRef SysColorWindowText = 0x80000008;
constexpr ColorRef SysColorHighlight = 0x8000000D;
constexpr ColorRef SysColorButtonFace = 0x8000000F;
constexpr ColorRef SysColorButtonText = 0x80000012;

class Recordset;
class FlexGridModel;
class FlexGridDelegate;
class FlexGridView;
class FlexGridFrozenPart;

class FlexGrid : public QWidget {
    Q_OBJECT
public:
    // Column alignment codes: 0 left-top … 4 centre-centre … 8 right-bottom, 9 general.
    static constexpr int AlignLeftCenter = 1;
    static constexpr int AlignCenterCenter = 4;
    static constexpr int AlignGeneral = 9;
    static constexpr int DefaultColWidth = 960;  // twips
    static constexpr int DefaultRowHeight = 270; // twips

    explicit FlexGrid(QWidget *parent = nullptr);
    ~FlexGrid() override;

    // Size of the table. Growing adds empty cells; shrinking drops the last ones.
    int Rows() const;
    void setRows(int rows);
    int Cols() const;
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int cols);

    // The current cell.
    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);
    int RowSel() const { return row_; } // the selection is the current cell
    // Scrolls the least needed to bring the cell into sight.
    void ShowCell(int row, int col);
    // The cell under the pointer at the last mouse event, −1 outside the cells.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }
    // True when the last mouse event was over a cell that is not fixed: a click on a
    // header acts on no cell, since the current cell is then one not clicked.
    bool MouseOnMovableCell() const;

    // Texts. An empty or absent cell reads as "".
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString &text) { setTextMatrix(row_, col_, text); }
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    // Empties every cell's text, colours and font; counts and sizes stay.
    void Clear();

    // Formats of the current cell. Reading gives back the value stored (0 when none).
    ColorRef CellForeColor() const;
    void setCellForeColor(ColorRef color);
    ColorRef CellBackColor() const;
    void setCellBackColor(ColorRef color);
    float CellFontSize() const;
    void setCellFontSize(float points);

    // Columns and rows. Sizes in twips; width or height 0 hides the column or row.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment); // col −1: every column
    int ColWidth(int col) const;
    void setColWidth(int col, int twips);         // col −1: every column
    int RowHeight(int row) const;
    void setRowHeight(int row, int twips);        // row −1: every row
    // Fits the columns col1..col2 to their widest text; hidden columns stay hidden.
    void AutoSize(int col1, int col2 = -1);
    // Shares the grid's width evenly among the shown columns col1..col2: beside the
    // other columns they fill it without a sideways scroll bar, leaving room for the
    // vertical one when the rows are taller than the grid.
    void FitColumnsToWidth(int col1, int col2);
    // Makes the shown rows row1..row2 tall enough for every unmerged cell's text to be
    // drawn whole at its column's width, wrapped where the grid wraps and in no less
    // than SmallestFontPixels; no row gets lower.
    void FitRowHeights(int row1, int row2);

    // Merging of equal neighbouring texts, in the flagged rows and columns.
    int MergeCells() const { return mergeCells_; }
    void setMergeCells(int mode);
    bool MergeRow(int row) const { return mergeRows_.count(row) > 0; }
    void setMergeRow(int row, bool merge);
    bool MergeCol(int col) const { return mergeCols_.count(col) > 0; }
    void setMergeCol(int col, bool merge);
    bool WordWrap() const { return wordWrap_; }
    void setWordWrap(bool wrap);
    // The smallest pixel size that a text too large for its cell is drawn in.
    int SmallestFontPixels() const { return smallestFontPixels_; }
    void setSmallestFontPixels(int pixels);

    // Editing: 0 read-only, 1 by keyboard, 2 by keyboard and mouse (double-click).
    int Editable() const { return editable_; }
    void setEditable(int mode);
    // "a|b|c" offers a drop-down of the items and takes only them; "|a|b" also takes
    // typed text; "" edits as free text.
    QString ColComboList(int col) const;
    void setColComboList(int col, const QString &list);
    // A drop-down whose items carry their record beside the label: what is picked is
    // read back from EditedItemData(), never from the label. `typed` also takes other
    // text. Replaces the column's text list, and setColComboList replaces it.
    struct ComboItem {
        QString label;
        QVariant data;
    };
    struct ComboItems {
        std::vector<ComboItem> items;
        bool typed = false;
    };
    void setColComboItems(int col, ComboItems items);
    const ComboItems *ColComboItems(int col) const; // null when the column has none
    // The data of the item the last finished edit took from a ColComboItems list;
    // invalid when the text was typed or the column has no such list.
    QVariant EditedItemData() const { return editedData_; }
    // Ends an open cell edit as Enter does: the typed text goes into the cell and
    // AfterEdit follows. False when no cell was being edited. The grid does this
    // itself when its window closes or is asked to (Windows::commitOpenEdits).
    bool commitEdit();
    // The combo list text of one field over every record of the recordset.
    static QString BuildComboList(const Recordset &recordset, const QString &field);

    void Refresh();

    // Design settings.
    ColorRef BackColor() const { return backColor_; }
    void setBackColor(ColorRef c) { backColor_ = c; repaintAll(); }
    ColorRef ForeColor() const { return foreColor_; }
    void setForeColor(ColorRef c) { foreColor_ = c; repaintAll(); }
    ColorRef BackColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(ColorRef c) { backColorFixed_ = c; repaintAll(); }
    ColorRef ForeColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(ColorRef c) { foreColorFixed_ = c; repaintAll(); }
    ColorRef GridColor() const { return gridColor_; }
    void setGridColor(ColorRef c) { gridColor_ = c; repaintAll(); }
    ColorRef GridColorFixed() const { return gridColorFixed_; }
    void setGridColorFixed(ColorRef c) { gridColorFixed_ = c; repaintAll(); }
    ColorRef BackColorBkg() const { return backColorBkg_; } // area beyond the cells
    void setBackColorBkg(ColorRef c);

    // The host window's view of the control, in twips.
    int Width() const;
    void setWidth(int twips);
    int Height() const;
    void setHeight(int twips);
    bool Visible() const { return !isHidden(); }

    // For tests and painting: the widget that takes the mouse, and a cell's
    // rectangle in it (fixed cells where they are drawn, over the scrolled ones).
    QWidget *viewport() const;
    QRect cellRect(int row, int col) const;
    // Where the text of an unmerged cell is drawn, in the coordinates of cellRect; empty
    // for an empty cell. Lines that do not fit are drawn in a smaller size, so the text
    // stays inside the cell.
    QRect cellTextRect(int row, int col) const;
    const FlexGridModel &cells() const { return *model_; }

signals:
    void Click();
    // Button 1 left, 2 right, 4 middle; Shift 1 shift, 2 ctrl, 4 alt; X, Y in twips.
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    // Before an editor opens; setting Cancel keeps the cell closed.
    void BeforeEdit(int Row, int Col, bool &Cancel);
    void AfterEdit(int Row, int Col);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class FlexGridView;
    friend class FlexGridFrozenPart;
    friend class FlexGridDelegate;

    // Called by the views.
    void mousePressed(QMouseEvent *event);
    void mouseMoved(QMouseEvent *event);
    void mouseReleased(QMouseEvent *event);
    void mouseDoubleClicked(QMouseEvent *event);
    bool editStarting(int row, int col);
    void editCommitted() { editCommitted_ = true; }
    void editorClosed();
    void currentMoved(int row, int col);
    void ensureSpans();
    void painted() { repaintPending_ = false; }
    void layoutFrozenParts();

    std::pair<int, int> cellAt(const QPoint &viewportPos) const;
    void emitMouse(void (FlexGrid::*signal)(int, int, float, float), QMouseEvent *event, int button);
    void syncCurrent();
    void syncCurrentLater();
    template <typename F> void changeCurrentCell(F change);
    void cellsChanged(); // repaints once for a run of cell changes
    void repaintAll();
    void setSize(std::vector<int> &sizes, int index, int twips, void (FlexGrid::*apply)(int));
    void applyColWidth(int col);
    void applyRowHeight(int row);
    void applyEditTriggers();
    template <typename F> void forEachView(F f) const;

    FlexGridModel *model_ = nullptr;
    FlexGridDelegate *delegate_ = nullptr;
    FlexGridView *view_ = nullptr;
    FlexGridFrozenPart *top_ = nullptr;
    FlexGridFrozenPart *left_ = nullptr;
    FlexGridFrozenPart *corner_ = nullptr;

    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    bool leftPressed_ = false;
    bool syncPending_ = false;
    int editable_ = 0;
    int editRow_ = -1;
    int editCol_ = -1;
    bool editing_ = false;
    bool editCommitted_ = false;
    bool wordWrap_ = false;
    int smallestFontPixels_ = 8;
    int mergeCells_ = 0;
    std::set<int> mergeRows_;
    std::set<int> mergeCols_;
    std::vector<QRect> spans_; // x col, y row, width cols, height rows
    bool spansDirty_ = false;
    bool repaintPending_ = false;
    std::vector<int> colWidths_;  // twips
    std::vector<int> rowHeights_; // twips
    std::vector<int> colAlignments_;
    std::vector<QString> comboLists_;
    std::map<int, ComboItems> comboItems_;
    QVariant editedData_;

    ColorRef backColor_ = 0xFFFFFF;
    ColorRef foreColor_ = SysColorWindowText;
    ColorRef backColorFixed_ = SysColorButtonFace;
    ColorRef foreColorFixed_ = SysColorButtonText;
    ColorRef gridColor_ = 0xC0C0C0;
    ColorRef gridColorFixed_ = 0x808080;
    ColorRef backColorBkg_ = 0x808080;
};

// Every cell's text, row by row, fixed cells included.
std::vector<QStringList> gridTexts(const FlexGrid &grid);

} // namespace platform
