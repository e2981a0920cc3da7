/*
 * Passes the events of Qt's table views on to the FlexGrid, which handles the mouse itself and is
 * told of edits, moves of the current cell and paints. An edit runs through edit(), where the grid
 * may refuse it, then commitData() and closeEditor(). The frozen parts take no input and copy
 * their scroll position from the main view.
 */
#include "flex_grid_view.h"

#include "flex_grid.h"
#include "platform/twips.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

namespace platform {

void setUpGridView(QTableView *view)
{
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    for (QHeaderView *header : {view->horizontalHeader(), view->verticalHeader()}) {
        // The style's own minimum would otherwise keep very narrow columns and rows wider than
        // asked.
        header->setMinimumSectionSize(1);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setHighlightSections(false);
    }
    view->horizontalHeader()->setDefaultSectionSize(twipsToPixels(FlexGrid::DefaultColWidth));
    view->verticalHeader()->setDefaultSectionSize(twipsToPixels(FlexGrid::DefaultRowHeight));
    view->setShowGrid(false);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    // In this mode scroll bar values are pixel offsets, so a frozen part can take over the main
    // view's value as it is.
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setCornerButtonEnabled(false);
}

// ---- main view ----

FlexGridView::FlexGridView(FlexGrid *grid) : QTableView(grid), grid_(grid)
{
    setUpGridView(this);
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
    // Move events arrive even while no button is down.
    setMouseTracking(true);
}

// The base handlers are not called, so Qt itself neither moves the current cell nor opens an
// editor on a click; that is left to the grid.
void FlexGridView::mousePressEvent(QMouseEvent *event) { grid_->mousePressed(event); }
void FlexGridView::mouseMoveEvent(QMouseEvent *event) { grid_->mouseMoved(event); }
void FlexGridView::mouseReleaseEvent(QMouseEvent *event) { grid_->mouseReleased(event); }
void FlexGridView::mouseDoubleClickEvent(QMouseEvent *event) { grid_->mouseDoubleClicked(event); }

void FlexGridView::keyPressEvent(QKeyEvent *event)
{
    grid_->syncCurrent(); // a key acts on the cell the program made current
    QTableView::keyPressEvent(event);
}

bool FlexGridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Qt also calls edit() for keys and clicks that open nothing, so the grid is asked only once
    // these tests pass. startEdit() comes through here as DoubleClicked and therefore needs that
    // trigger to be enabled.
    const bool opens = state() != EditingState && index.isValid() && (editTriggers() & trigger)
                       && (model()->flags(index) & Qt::ItemIsEditable);
    if (opens && !grid_->editStarting(index.row(), index.column()))
        return false;
    return QTableView::edit(index, trigger, event);
}

bool FlexGridView::finishEdit(const QModelIndex &index)
{
    QWidget *editor = indexWidget(index);
    if (!editor)
        return false;
    // Committing comes first, as closing alone would drop the typed text. Both calls go through
    // the overrides below, so the grid is told of each.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void FlexGridView::commitData(QWidget *editor)
{
    // The grid hears of the commit before the delegate writes to the model, and so before any
    // cellEdited signal that this causes.
    grid_->editCommitted();
    QTableView::commitData(editor);
}

void FlexGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Where the cursor goes after an edit is the window's choice (its AfterEdit).
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(editor, hint);
    grid_->editorClosed();
}

void FlexGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        grid_->currentMoved(current.row(), current.column());
}

QModelIndex FlexGridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex target = QTableView::moveCursor(action, modifiers);
    if (!target.isValid())
        return target;
    // The keyboard walks the movable cells only.
    const int row = std::max(target.row(), std::min(grid_->FixedRows(), grid_->Rows() - 1));
    // With 1 fixed column of 5, a target of 0 becomes max(0, min(1, 4)) = 1. The inner min keeps
    // the index inside the grid when every column is fixed: 2 of 2 gives 1.
    const int col = std::max(target.column(), std::min(grid_->FixedCols(), grid_->Cols() - 1));
    return model()->index(row, col);
}

void FlexGridView::paintEvent(QPaintEvent *event)
{
    // Both calls come before the base class draws, so what they set up already counts in this
    // paint.
    grid_->ensureSpans();
    grid_->painted();
    QTableView::paintEvent(event);
}

void FlexGridView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    grid_->layoutFrozenParts();
}

// Qt also calls this without a resize of the view, for instance when header sizes change, so the
// frozen parts are laid out here too.
void FlexGridView::updateGeometries()
{
    QTableView::updateGeometries();
    grid_->layoutFrozenParts();
}

// ---- frozen parts ----

FlexGridFrozenPart::FlexGridFrozenPart(FlexGrid *grid, QTableView *main, Follows follows)
    : QTableView(main), grid_(grid), main_(main), follows_(follows)
{
    setUpGridView(this);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    // A hidden scroll bar still holds a value and scrolls the contents, which is how the part is
    // moved.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The main view takes every click and works out the cell itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoScroll(false);
    if (follows_ == Follows::Horizontal)
        connect(main->horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(), &QScrollBar::setValue);
    else if (follows_ == Follows::Vertical)
        connect(main->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
}

void FlexGridFrozenPart::paintEvent(QPaintEvent *event)
{
    // Repeated here because a frozen part can be painted without the main view being painted
    // first.
    grid_->ensureSpans();
    QTableView::paintEvent(event);
}

void FlexGridFrozenPart::updateGeometries()
{
    QTableView::updateGeometries();
    // The base class has just set new scroll ranges, and setValue() clamps to the range: a main
    // value of 150 copied while the range ended at 100 was held at 100, and is now copied again.
    follow();
}

void FlexGridFrozenPart::follow()
{
    if (follows_ == Follows::Horizontal)
        horizontalScrollBar()->setValue(main_->horizontalScrollBar()->value());
    else if (follows_ == Follows::Vertical)
        verticalScrollBar()->setValue(main_->verticalScrollBar()->value());
}

} // namespace platform
