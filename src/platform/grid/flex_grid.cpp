/*
 * Shows a table of texts through four views on one model: the main view, which scrolls, and three
 * parts laid over it for the fixed rows, the fixed columns and the corner where they meet. Sizes
 * and the current cell are kept in fields here and then pushed to the views, so a setter changes
 * its field first and applies it afterwards. Repaints, merged spans and the program's moves of the
 * current cell are put off behind flags, which keeps changes to many cells cheap. Mouse events and
 * the start and end of an edit come in through methods here and leave as signals.
 */
#include "flex_grid.h"

#include "flex_grid_delegate.h"
#include "flex_grid_model.h"
#include "flex_grid_view.h"
#include "platform/fonts.h"
#include "platform/recordset.h"
#include "platform/twips.h"
#include "platform/widgets/colors.h"
#include "platform/widgets/window_registry.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>

namespace platform {

namespace {

// Turns the view's scrolling to its current cell off for a while: Qt moves the
// current cell itself when rows or columns go, and would scroll to where it put it.
class AutoScrollOff {
public:
    explicit AutoScrollOff(QAbstractItemView *view) : view_(view), was_(view->hasAutoScroll())
    {
        view_->setAutoScroll(false);
    }
    // Puts back the earlier setting rather than switching scrolling on, so a guard inside another
    // one leaves it off.
    ~AutoScrollOff() { view_->setAutoScroll(was_); }
    AutoScrollOff(const AutoScrollOff &) = delete;
    AutoScrollOff &operator=(const AutoScrollOff &) = delete;

private:
    QAbstractItemView *view_;
    bool was_;
};

} // namespace

FlexGrid::FlexGrid(QWidget *parent) : QWidget(parent)
{
    model_ = new FlexGridModel(this);
    delegate_ = new FlexGridDelegate(this);
    // The frozen parts never edit: a delegate of their own keeps its editor signals
    // away from the main view.
    auto *frozenDelegate = new FlexGridDelegate(this);
    view_ = new FlexGridView(this);
    view_->setModel(model_);
    top_ = new FlexGridFrozenPart(this, view_, FlexGridFrozenPart::Follows::Horizontal);
    left_ = new FlexGridFrozenPart(this, view_, FlexGridFrozenPart::Follows::Vertical);
    corner_ = new FlexGridFrozenPart(this, view_, FlexGridFrozenPart::Follows::Nothing);
    forEachView([this, frozenDelegate](QTableView *v) {
        if (v != view_) {
            v->setModel(model_);
            // Must follow setModel, which gives the view a selection model of its own. Sharing the
            // main view's one keeps the current cell the same in all four.
            v->setSelectionModel(view_->selectionModel());
        }
        v->setItemDelegate(v == view_ ? delegate_ : frozenDelegate);
    });
    setFocusProxy(view_);
    setFont(uiFont(QStringLiteral("宋体"), 9));
    // Passes the field's own initial value through the setter, as that is what writes it into the
    // views' palettes.
    setBackColorBkg(backColorBkg_);
    model_->setFixed(fixedRows_, fixedCols_);
    // The starting size goes through the setters so that the lists of heights, widths, alignments
    // and combo lists get their entries along with the model.
    setRows(2);
    setCols(2);
    applyEditTriggers();
    syncCurrent();
}

FlexGrid::~FlexGrid() = default;

template <typename F> void FlexGrid::forEachView(F f) const
{
    f(static_cast<QTableView *>(view_));
    f(static_cast<QTableView *>(top_));
    f(static_cast<QTableView *>(left_));
    f(static_cast<QTableView *>(corner_));
}

// ---- size of the table ----

int FlexGrid::Rows() const { return model_->rowCount(); }
int FlexGrid::Cols() const { return model_->columnCount(); }

void FlexGrid::setRows(int rows)
{
    rows = std::max(rows, 0);
    const int old = Rows();
    if (rows == old)
        return;
    {
        // A smaller table drawn in place of a larger one stays where it was scrolled.
        const AutoScrollOff noScroll(view_);
        model_->setRowCount(rows);
    }
    // rowHeights_ has one entry per row. Rows that stay keep their height; a row removed and added
    // again starts at the default.
    rowHeights_.resize(rows, DefaultRowHeight);
    for (int r = old; r < rows; ++r)
        applyRowHeight(r);
    // Shrinking from 10 rows to 3 with row_ at 7 moves it to 2. An empty table leaves 0, which
    // names no cell, so users of row_ still check that the cell exists.
    row_ = std::clamp(row_, 0, std::max(rows - 1, 0));
    spansDirty_ = true;
    syncCurrent();
    layoutFrozenParts();
    repaintAll();
}

void FlexGrid::setCols(int cols)
{
    cols = std::max(cols, 0);
    const int old = Cols();
    if (cols == old)
        return;
    {
        const AutoScrollOff noScroll(view_);
        model_->setColumnCount(cols);
    }
    colWidths_.resize(cols, DefaultColWidth);
    colAlignments_.resize(cols, AlignGeneral);
    comboLists_.resize(cols);
    // comboItems_ is sorted by column and holds entries just for columns that were given items, so
    // everything from the first dropped column on is erased.
    comboItems_.erase(comboItems_.lower_bound(cols), comboItems_.end());
    for (int c = old; c < cols; ++c)
        applyColWidth(c);
    col_ = std::clamp(col_, 0, std::max(cols - 1, 0));
    spansDirty_ = true;
    syncCurrent();
    layoutFrozenParts();
    repaintAll();
}

void FlexGrid::setFixedRows(int rows)
{
    // The count may exceed the number of rows; it is stored as given, and layoutFrozenParts stops
    // at the rows that exist.
    fixedRows_ = std::max(rows, 0);
    model_->setFixed(fixedRows_, fixedCols_);
    layoutFrozenParts();
    repaintAll();
}

void FlexGrid::setFixedCols(int cols)
{
    fixedCols_ = std::max(cols, 0);
    model_->setFixed(fixedRows_, fixedCols_);
    layoutFrozenParts();
    repaintAll();
}

// ---- current cell ----

void FlexGrid::setRow(int row)
{
    if (row < 0 || row >= Rows()) {
        qWarning("FlexGrid: row %d outside 0..%d", row, Rows() - 1);
        return;
    }
    // The field changes at once, so the cell formats set next already go to the new cell, although
    // the view has not moved yet.
    row_ = row;
    syncCurrentLater();
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols()) {
        qWarning("FlexGrid: column %d outside 0..%d", col, Cols() - 1);
        return;
    }
    col_ = col;
    syncCurrentLater();
}

// Windows move the current cell to every cell they colour; the view follows once,
// when they are done, and a move by the program does not scroll.
void FlexGrid::syncCurrentLater()
{
    if (syncPending_)
        return;
    syncPending_ = true;
    // The queued call reads row_ and col_ when it runs: setRow(3), setCol(4), setRow(5) in one go
    // move the view once, to (5, 4).
    QMetaObject::invokeMethod(this, &FlexGrid::syncCurrent, Qt::QueuedConnection);
}

// Scrolls to a cell without making it current; a cell outside the table is ignored.
void FlexGrid::ShowCell(int row, int col)
{
    const QModelIndex index = model_->index(row, col);
    if (!index.isValid())
        return;
    view_->doItemsLayout(); // rows just added are not yet in the scroll range
    view_->scrollTo(index);
}

void FlexGrid::syncCurrent()
{
    // Cleared before the early return, or a sync that finds nothing to do would block later ones.
    // A direct call may overtake a queued one, which then finds the view already in place.
    syncPending_ = false;
    const QModelIndex index = model_->index(row_, col_);
    if (!index.isValid() || view_->selectionModel()->currentIndex() == index)
        return;
    const AutoScrollOff noScroll(view_);
    // NoUpdate moves the current cell and leaves the selection as it is.
    view_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
}

// Takes over a position without scheduling a sync, unlike setRow and setCol. The caller has to
// pass a cell of the table, as nothing is checked here.
void FlexGrid::currentMoved(int row, int col)
{
    row_ = row;
    col_ = col;
}

// ---- texts ----

QString FlexGrid::TextMatrix(int row, int col) const
{
    return model_->contains(row, col) ? model_->cell(row, col).text : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (!model_->contains(row, col)) {
        qWarning("FlexGrid: no cell (%d, %d)", row, col);
        return;
    }
    model_->cell(row, col).text = text;
    // Runs depend on texts in flagged rows and columns alone, and just while merging is on. Other
    // texts leave the spans valid, and the merge setters mark them dirty themselves.
    if (mergeCells_ && (MergeRow(row) || MergeCol(col)))
        spansDirty_ = true;
    cellsChanged();
}

void FlexGrid::Clear()
{
    model_->clearCells();
    spansDirty_ = true;
    repaintAll();
}

// ---- formats of the current cell ----

template <typename F> void FlexGrid::changeCurrentCell(F change)
{
    // row_ and col_ are 0 in an empty table, so the cell may not exist; the change is then dropped
    // silently.
    if (!model_->contains(row_, col_))
        return;
    change(model_->cell(row_, col_));
    cellsChanged();
}

ColorRef FlexGrid::CellForeColor() const
{
    // A cell without a colour of its own reads as 0, the same as one explicitly set to black.
    return model_->contains(row_, col_) ? model_->cell(row_, col_).foreColor.value_or(0) : 0;
}

void FlexGrid::setCellForeColor(ColorRef color)
{
    changeCurrentCell([color](GridCell &cell) { cell.foreColor = color; });
}

ColorRef FlexGrid::CellBackColor() const
{
    return model_->contains(row_, col_) ? model_->cell(row_, col_).backColor.value_or(0) : 0;
}

void FlexGrid::setCellBackColor(ColorRef color)
{
    changeCurrentCell([color](GridCell &cell) { cell.backColor = color; });
}

float FlexGrid::CellFontSize() const
{
    const float size = model_->contains(row_, col_) ? model_->cell(row_, col_).fontSize : 0;
    // A stored size of 0 means the cell has none of its own and uses the grid's font.
    return size > 0 ? size : float(font().pointSizeF());
}

void FlexGrid::setCellFontSize(float points)
{
    if (points > 0)
        changeCurrentCell([points](GridCell &cell) { cell.fontSize = points; });
}

void FlexGrid::cellsChanged()
{
    // While the flag is set an update has already been asked for, so filling a thousand cells in a
    // row requests it once.
    if (repaintPending_)
        return;
    repaintAll();
}

void FlexGrid::repaintAll()
{
    repaintPending_ = true;
    // Each part draws on a viewport of its own, so updating the main view alone would leave old
    // fixed cells on top.
    forEachView([](QTableView *v) { v->viewport()->update(); });
}

void FlexGrid::Refresh()
{
    // repaint() draws before it returns, so the merged spans have to be current first.
    ensureSpans();
    forEachView([](QTableView *v) { v->viewport()->repaint(); });
}

// ---- columns and rows ----

int FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < Cols() ? colAlignments_[col] : AlignGeneral;
}

void FlexGrid::setColAlignment(int col, int alignment)
{
    // Index -1 sets every column there is now; columns added later start with AlignGeneral.
    if (col == -1)
        std::fill(colAlignments_.begin(), colAlignments_.end(), alignment);
    else if (col >= 0 && col < Cols())
        colAlignments_[col] = alignment;
    repaintAll();
}

int FlexGrid::ColWidth(int col) const
{
    return col >= 0 && col < Cols() ? colWidths_[col] : 0;
}

void FlexGrid::setColWidth(int col, int twips)
{
    setSize(colWidths_, col, twips, &FlexGrid::applyColWidth);
}

int FlexGrid::RowHeight(int row) const
{
    return row >= 0 && row < Rows() ? rowHeights_[row] : 0;
}

void FlexGrid::setRowHeight(int row, int twips)
{
    setSize(rowHeights_, row, twips, &FlexGrid::applyRowHeight);
}

// Index −1 sizes every row or column; an index outside the table changes nothing.
void FlexGrid::setSize(std::vector<int> &sizes, int index, int twips, void (FlexGrid::*apply)(int))
{
    const int count = int(sizes.size());
    // With index -1 and three entries, i runs 0, 1, 2. With index 1 the loop handles 1 and stops
    // at 2, as i no longer equals index. Index -2 fails on i >= 0 at once.
    for (int i = index == -1 ? 0 : index; i >= 0 && i < count && (index == -1 || i == index); ++i) {
        // A negative size becomes 0, which the apply step turns into a hidden row or column.
        sizes[i] = std::max(twips, 0);
        (this->*apply)(i);
    }
    layoutFrozenParts();
}

void FlexGrid::applyColWidth(int col)
{
    const int px = twipsToPixels(colWidths_[col]);
    forEachView([&](QTableView *v) {
        // Hiding stands for a width of zero and has to be undone before a real width shows. All
        // four views get the same value, or the fixed cells would drift out of line with the main
        // view.
        v->setColumnHidden(col, px == 0);
        if (px > 0)
            v->setColumnWidth(col, px);
    });
}

void FlexGrid::applyRowHeight(int row)
{
    const int px = twipsToPixels(rowHeights_[row]);
    forEachView([&](QTableView *v) {
        v->setRowHidden(row, px == 0);
        if (px > 0)
            v->setRowHeight(row, px);
    });
}

void FlexGrid::AutoSize(int col1, int col2)
{
    // A second column before the first means one column: AutoSize(3, -1) sizes column 3.
    if (col2 < col1)
        col2 = col1;
    constexpr int paddingPx = 6; // the text insets, the grid line and a little air
    const QFontMetrics gridMetrics(font());
    for (int c = std::max(col1, 0); c <= col2 && c < Cols(); ++c) {
        // A width of 0 marks a hidden column, which sizing must not bring back.
        if (colWidths_[c] == 0)
            continue;
        int widest = 0;
        for (int r = 0; r < Rows(); ++r) {
            const GridCell &cell = model_->cell(r, c);
            if (cell.text.isEmpty())
                continue;
            QFont cellFont = font();
            if (cell.fontSize > 0)
                cellFont.setPointSizeF(cell.fontSize);
            const QFontMetrics metrics = cell.fontSize > 0 ? QFontMetrics(cellFont) : gridMetrics;
            // The text is measured as displayed and line by line: a cell of two lines needs the
            // width of its longer line, not of both together.
            const QStringList lines = FlexGridModel::displayText(cell.text).split(QLatin1Char('\n'));
            for (const QString &line : lines)
                widest = std::max(widest, metrics.horizontalAdvance(line));
        }
        // A column without any text shrinks to the padding alone. It stays visible, since just a
        // width of 0 hides it.
        colWidths_[c] = pixelsToTwips(widest + paddingPx);
        applyColWidth(c);
    }
    layoutFrozenParts();
}

void FlexGrid::FitColumnsToWidth(int col1, int col2)
{
    const int frame = 2 * view_->frameWidth();
    int rowsHeight = 0;
    for (int r = 0; r < Rows(); ++r)
        rowsHeight += twipsToPixels(rowHeights_[r]);
    int room = width() - frame;
    // When the rows are taller than the grid a vertical scroll bar will take some width. This is
    // worked out from the row heights, so it does not depend on whether the bar is showing yet.
    if (rowsHeight > height() - frame)
        room -= view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_->verticalScrollBar());
    std::vector<int> shared;
    for (int c = 0; c < Cols(); ++c) {
        if (colWidths_[c] == 0)
            continue;
        // Visible columns outside the range keep their width and reduce the room that the others
        // share.
        if (c >= col1 && c <= col2)
            shared.push_back(c);
        else
            room -= twipsToPixels(colWidths_[c]);
    }
    // Less than one pixel per column would round to 0 and hide them all, so the widths stay as
    // they were. The first test also guards the division below.
    if (shared.empty() || room < int(shared.size()))
        return;
    // Whole pixels, so that the widths drawn add up to no more than the room.
    const int each = room / int(shared.size());
    for (int c : shared) {
        colWidths_[c] = pixelsToTwips(each);
        applyColWidth(c);
    }
    layoutFrozenParts();
}

// Text wraps at the present column widths, so columns must be sized before this is called; a later
// change of width does not adjust the heights.
void FlexGrid::FitRowHeights(int row1, int row2)
{
    constexpr int unlimited = 1 << 20;
    for (int r = std::max(row1, 0); r <= row2 && r < Rows(); ++r) {
        if (rowHeights_[r] == 0)
            continue;
        int needed = 0; // pixels
        for (int c = 0; c < Cols(); ++c) {
            if (colWidths_[c] == 0 || model_->cell(r, c).text.isEmpty())
                continue;
            // Given all the height it could want, the text takes the layout it is then
            // drawn in as well; the cell's insets come on top of its lines.
            const CellTextLayout text = layoutCellText(*this, r, c, QRect(0, 0, twipsToPixels(colWidths_[c]), unlimited));
            needed = std::max(needed, text.lineHeight * int(text.lines.size()) + CellTextInsets.top()
                                          + CellTextInsets.bottom());
        }
        // Rows grow to fit and do not shrink: a row already taller than its text keeps its height.
        if (pixelsToTwips(needed) > rowHeights_[r]) {
            rowHeights_[r] = pixelsToTwips(needed);
            applyRowHeight(r);
        }
    }
    layoutFrozenParts();
}

// ---- merging ----

void FlexGrid::setMergeCells(int mode)
{
    mergeCells_ = mode;
    spansDirty_ = true;
    repaintAll();
}

void FlexGrid::setMergeRow(int row, bool merge)
{
    if (merge)
        mergeRows_.insert(row);
    else
        mergeRows_.erase(row);
    // The flag is kept even for a row beyond the table and takes effect once the table grows to
    // include it. Columns work the same way.
    spansDirty_ = true;
    repaintAll();
}

void FlexGrid::setMergeCol(int col, bool merge)
{
    if (merge)
        mergeCols_.insert(col);
    else
        mergeCols_.erase(col);
    spansDirty_ = true;
    repaintAll();
}

// Works out the merged cells afresh from the texts, if something marked them dirty, and hands them
// to all four views. An empty cell does not start a run, so blank neighbours stay separate.
void FlexGrid::ensureSpans()
{
    if (!spansDirty_)
        return;
    spansDirty_ = false;
    std::vector<QRect> spans;
    std::vector<char> covered;
    const int rows = Rows(), cols = Cols();
    if (mergeCells_ && rows > 0 && cols > 0) {
        covered.assign(std::size_t(rows) * cols, 0);
        // The return type is spelled out because a lambda would otherwise return a copy of each
        // text compared.
        auto text = [this](int r, int c) -> const QString & { return model_->cell(r, c).text; };
        // Runs across the flagged rows first, then down the flagged columns among the
        // cells that no run across has taken.
        for (int r : mergeRows_) {
            // mergeRows_ is sorted, so the first row past the end means the rest are past it too.
            if (r >= rows)
                break;
            for (int c = 0; c < cols;) {
                int end = c + 1;
                // For the texts A, A, B the first run starts at 0 and ends before 2, giving a span
                // two columns wide; the next starts at 2 and is a single cell, which needs no
                // span.
                while (end < cols && !text(r, c).isEmpty() && text(r, end) == text(r, c))
                    ++end;
                if (end - c > 1) {
                    // The rectangle counts cells, not pixels: x is the column, y the row. setSpan
                    // below takes the row first, hence the swapped order there.
                    spans.emplace_back(c, r, end - c, 1);
                    std::fill_n(covered.begin() + std::size_t(r) * cols + c, end - c, 1);
                }
                c = end;
            }
        }
        for (int c : mergeCols_) {
            if (c >= cols)
                break;
            auto free = [&](int r) { return !covered[std::size_t(r) * cols + c]; };
            for (int r = 0; r < rows;) {
                int end = r + 1;
                // A cell taken by a run across, or an empty one, keeps end at r + 1 and is passed
                // over. A taken cell also ends a run coming from above, so spans never overlap.
                if (free(r) && !text(r, c).isEmpty())
                    while (end < rows && free(end) && text(end, c) == text(r, c))
                        ++end;
                if (end - r > 1)
                    spans.emplace_back(c, r, 1, end - r);
                r = end;
            }
        }
    }
    // Many text changes leave the runs as they were, and then the views' spans need not be
    // rebuilt.
    if (spans == spans_)
        return;
    spans_ = std::move(spans);
    forEachView([this](QTableView *v) {
        v->clearSpans();
        for (const QRect &s : spans_)
            v->setSpan(s.y(), s.x(), s.height(), s.width());
    });
}

void FlexGrid::setWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    repaintAll();
}

void FlexGrid::setSmallestFontPixels(int pixels)
{
    smallestFontPixels_ = std::max(pixels, 1);
    repaintAll();
}

// ---- editing ----

void FlexGrid::setEditable(int mode)
{
    editable_ = mode;
    model_->setEditable(mode != 0);
    applyEditTriggers();
}

void FlexGrid::applyEditTriggers()
{
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    // Mode 0 allows no editing, mode 1 starts it from the keyboard, and mode 2 or above adds the
    // double click.
    if (editable_ >= 1)
        triggers = QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed;
    if (editable_ >= 2)
        triggers |= QAbstractItemView::DoubleClicked;
    view_->setEditTriggers(triggers);
}

QString FlexGrid::ColComboList(int col) const
{
    return col >= 0 && col < Cols() ? comboLists_[col] : QString();
}

void FlexGrid::setColComboList(int col, const QString &list)
{
    if (col >= 0 && col < Cols()) {
        comboLists_[col] = list;
        // A column takes its choices from either a list text or items. Setting one discards the
        // other, so the two cannot disagree.
        comboItems_.erase(col);
    }
}

void FlexGrid::setColComboItems(int col, ComboItems items)
{
    if (col >= 0 && col < Cols()) {
        comboLists_[col].clear();
        comboItems_[col] = std::move(items);
    }
}

const FlexGrid::ComboItems *FlexGrid::ColComboItems(int col) const
{
    const auto it = comboItems_.find(col);
    // The pointer leads into the grid's own storage and ends with the entry: setColComboList on
    // this column or a setCols that drops it makes it invalid.
    return it == comboItems_.end() ? nullptr : &it->second;
}

QString FlexGrid::BuildComboList(const Recordset &recordset, const QString &field)
{
    // An unknown field gives an empty list. Otherwise the records' texts are joined in order,
    // repeats included: A, B, B becomes "A|B|B".
    const int index = recordset.FieldIndex(field);
    if (index < 0)
        return {};
    QStringList items;
    items.reserve(recordset.RecordCount());
    for (int r = 0; r < recordset.RecordCount(); ++r)
        items << recordset.TextAt(r, index);
    return items.join(QLatin1Char('|'));
}

bool FlexGrid::editStarting(int row, int col)
{
    bool cancel = false;
    // Handlers refuse the edit by setting cancel through the reference, so they must be connected
    // directly; a queued one would answer too late.
    emit BeforeEdit(row, col, cancel);
    if (cancel)
        return false;
    // The edited cell is remembered apart from row_ and col_, which may move before the edit is
    // committed and AfterEdit is emitted.
    editRow_ = row;
    editCol_ = col;
    editing_ = true;
    // Cleared at each start, since editorClosed emits AfterEdit just when this was set during the
    // edit.
    editCommitted_ = false;
    editedData_ = QVariant();
    // The window's own close mark takes no focus, so the editor would never hear of
    // the close: the grid listens to its window while it edits.
    if (QWidget *top = window(); top != this)
        top->installEventFilter(this); // once: installing again replaces the filter
    return true;
}

bool FlexGrid::commitEdit()
{
    // Returns false when no edit is under way, without asking the view.
    return editing_ && view_->finishEdit(model_->index(editRow_, editCol_));
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    // A filter sees the event before the window does, so the text is already committed when the
    // window handles its close. The filter stays installed after the edit, and editing_ keeps it
    // idle then.
    if (editing_ && watched == window()
        && (event->type() == QEvent::Close || event->type() == Windows::commitEditsEvent()))
        commitEdit();
    // The event is passed on whatever commitEdit returned, so a failed commit does not hold the
    // window open.
    return QWidget::eventFilter(watched, event);
}

void FlexGrid::editorClosed()
{
    if (!editing_)
        return;
    // Both flags are reset before the signal, so a handler of AfterEdit can start another edit
    // without its state being wiped here. An edit that was not committed ends without a signal.
    editing_ = false;
    if (editCommitted_) {
        editCommitted_ = false;
        emit AfterEdit(editRow_, editCol_);
    }
}

// ---- design and container ----

void FlexGrid::setBackColorBkg(ColorRef c)
{
    backColorBkg_ = c;
    // Starting from the view's present palette keeps its other roles; just the base colour is
    // replaced.
    QPalette pal = view_->palette();
    pal.setColor(QPalette::Base, fromColorRef(c));
    forEachView([&](QTableView *v) { v->setPalette(pal); });
}

int FlexGrid::Width() const { return pixelsToTwips(width()); }
// Sizes are given in twips and a negative one counts as 0, which leaves the other dimension alone.
void FlexGrid::setWidth(int twips) { resize(twipsToPixels(std::max(twips, 0)), height()); }
int FlexGrid::Height() const { return pixelsToTwips(height()); }
void FlexGrid::setHeight(int twips) { resize(width(), twipsToPixels(std::max(twips, 0))); }

QWidget *FlexGrid::viewport() const { return view_->viewport(); }

void FlexGrid::resizeEvent(QResizeEvent *)
{
    view_->setGeometry(rect());
}

// ---- fixed rows and columns that stay in place ----

void FlexGrid::layoutFrozenParts()
{
    if (!corner_) // still being built
        return;
    // The parts are fitted to the viewport and not to the whole view, which keeps them off the
    // scroll bars.
    const QRect vp = view_->viewport()->geometry();
    int fixedHeight = 0, fixedWidth = 0;
    for (int r = 0; r < std::min(fixedRows_, Rows()); ++r)
        fixedHeight += view_->rowHeight(r);
    for (int c = 0; c < std::min(fixedCols_, Cols()); ++c)
        fixedWidth += view_->columnWidth(c);
    // Fixed cells larger than the viewport are cut off at its edge.
    fixedHeight = std::min(fixedHeight, vp.height());
    fixedWidth = std::min(fixedWidth, vp.width());
    auto place = [](QTableView *part, const QRect &r) {
        // An empty part is hidden, not just made small: cellAt asks isHidden() to tell whether a
        // part takes the position.
        part->setVisible(!r.isEmpty());
        if (!r.isEmpty())
            part->setGeometry(r);
    };
    // The top part runs the full width and the left one the full height, so they overlap in the
    // corner, where corner_ shows the cells that scroll in neither direction.
    place(top_, QRect(vp.left(), vp.top(), vp.width(), fixedHeight));
    place(left_, QRect(vp.left(), vp.top(), fixedWidth, vp.height()));
    place(corner_, QRect(vp.left(), vp.top(), fixedWidth, fixedHeight));
}

std::pair<int, int> FlexGrid::cellAt(const QPoint &pos) const
{
    // With a top part 40 pixels high, y = 30 belongs to a fixed row, whatever row has scrolled
    // beneath it. isHidden() also works before the window is shown, when isVisible() would still
    // be false. Row and column are found separately, and either is -1 where there is none.
    const int row = !top_->isHidden() && pos.y() < top_->height() ? top_->rowAt(pos.y()) : view_->rowAt(pos.y());
    const int col = !left_->isHidden() && pos.x() < left_->width() ? left_->columnAt(pos.x()) : view_->columnAt(pos.x());
    return {row, col};
}

QRect FlexGrid::cellRect(int row, int col) const
{
    if (!model_->contains(row, col))
        return {};
    // A fixed cell's position comes from the part that shows it, as the main view's own copy of it
    // scrolls away. The size can come from the main view, since all views share it. A merged cell
    // yields its own rectangle, not that of the span.
    const bool frozenRow = row < fixedRows_, frozenCol = col < fixedCols_;
    const int y = frozenRow ? top_->rowViewportPosition(row) : view_->rowViewportPosition(row);
    const int x = frozenCol ? left_->columnViewportPosition(col) : view_->columnViewportPosition(col);
    return QRect(x, y, view_->columnWidth(col), view_->rowHeight(row));
}

QRect FlexGrid::cellTextRect(int row, int col) const
{
    const QRect cell = cellRect(row, col);
    // A cell in a hidden row or column has no area and so no text rectangle.
    if (cell.isEmpty())
        return {};
    return layoutCellText(*this, row, col, cell).bounds;
}

// ---- mouse ----

namespace {

int buttonCode(Qt::MouseButtons buttons)
{
    // The values add up: left and right together give 3. shiftCode does the same for its keys, so
    // Shift with Ctrl is 3.
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
           | (buttons & Qt::MiddleButton ? 4 : 0);
}

int shiftCode(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
           | (modifiers & Qt::AltModifier ? 4 : 0);
}

} // namespace

void FlexGrid::emitMouse(void (FlexGrid::*signal)(int, int, float, float), QMouseEvent *event, int button)
{
    // The event counts from the viewport's corner, as cellAt expects, while the signal reports
    // twips from the grid's own corner.
    const QPoint pos = view_->viewport()->mapTo(this, event->position().toPoint());
    const auto [row, col] = cellAt(event->position().toPoint());
    // Stored before the signal goes out, so that a handler can ask MouseOnMovableCell about this
    // very event.
    mouseRow_ = row;
    mouseCol_ = col;
    emit(this->*signal)(button, shiftCode(event->modifiers()), float(pixelsToTwips(pos.x())),
                        float(pixelsToTwips(pos.y())));
}

void FlexGrid::mousePressed(QMouseEvent *event)
{
    const auto [row, col] = cellAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
        // A click on a movable cell makes it current; a click on a row's fixed cell makes
        // that row current (its commands act on the row clicked); other fixed cells
        // leave the current cell.
        if (row >= 0 && col >= 0 && !model_->isFixed(row, col)) {
            row_ = row;
            col_ = col;
            // The view moves at once here and not through the queue, so it already shows the new
            // current cell when MouseDown is emitted.
            syncCurrent();
        } else if (row >= fixedRows_ && col >= 0 && col < fixedCols_) {
            row_ = row;
            // With one fixed column and col_ at 0, the current column becomes 1. If every column
            // is fixed there is no movable one to go to, and col_ stays.
            if (col_ < fixedCols_ && fixedCols_ < Cols())
                col_ = fixedCols_;
            syncCurrent();
        }
    }
    // Emitted after the move, so handlers find the clicked row current. Other buttons report the
    // press without moving the current cell.
    emitMouse(&FlexGrid::MouseDown, event, buttonCode(event->button()));
}

bool FlexGrid::MouseOnMovableCell() const
{
    return mouseRow_ >= 0 && mouseCol_ >= 0 && !model_->isFixed(mouseRow_, mouseCol_);
}

void FlexGrid::mouseMoved(QMouseEvent *event)
{
    // A move has no button of its own, so the ones held down are reported, or 0 for none.
    emitMouse(&FlexGrid::MouseMove, event, buttonCode(event->buttons()));
}

void FlexGrid::mouseReleased(QMouseEvent *event)
{
    emitMouse(&FlexGrid::MouseUp, event, buttonCode(event->button()));
    // Click needs a left press that this grid saw first. The release may be over another cell than
    // the press, and a fixed cell counts too, but empty space does not. MouseUp comes before
    // Click.
    if (event->button() != Qt::LeftButton || !leftPressed_)
        return;
    leftPressed_ = false;
    if (mouseRow_ >= 0 && mouseCol_ >= 0)
        emit Click();
}

void FlexGrid::mouseDoubleClicked(QMouseEvent *event)
{
    const auto [row, col] = cellAt(event->position().toPoint());
    // Fixed cells and the space outside the table start no edit.
    if (event->button() != Qt::LeftButton || row < 0 || col < 0 || model_->isFixed(row, col))
        return;
    row_ = row;
    col_ = col;
    syncCurrent();
    view_->startEdit(model_->index(row, col), event);
}

// Collects the texts row by row, fixed and hidden cells included, so the indices match those of
// TextMatrix.
std::vector<QStringList> gridTexts(const FlexGrid &grid)
{
    std::vector<QStringList> rows;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row.append(grid.TextMatrix(r, c));
        rows.push_back(row);
    }
    return rows;
}

} // namespace platform
