/*
 * Keeps the cells in one vector, row after row, and serves them through Qt's table model
 * interface: data() gives the shown or the stored text, and setData() writes an edit back and
 * reports it. A change of the counts resizes or swaps the vector between Qt's begin and end calls,
 * which keep attached views in step.
 */
#include "flex_grid_model.h"

#include "platform/line_ends.h"

namespace platform {

QString FlexGridModel::displayText(const QString &text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString shown = withLineFeeds(text);
    // A CR that withLineFeeds() leaves becomes a line break of its own.
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !contains(index.row(), index.column()))
        return {};
    const GridCell &c = cell(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole: return displayText(c.text);
    case Qt::EditRole: return c.text;
    default: return {};
    }
}

bool FlexGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !contains(index.row(), index.column()))
        return false;
    cell(index.row(), index.column()).text = value.toString();
    emit dataChanged(index, index);
    // Follows every accepted write, even one that leaves the text as it was; writing through
    // cell() sends no signal.
    emit cellEdited(index.row(), index.column());
    return true;
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    if (!isFixed(index.row(), index.column())) {
        f |= Qt::ItemIsSelectable;
        if (editable_)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

void FlexGridModel::setRowCount(int rows)
{
    rows = std::max(rows, 0);
    if (rows > rows_) {
        beginInsertRows({}, rows_, rows - 1);
        // The row width stays the same, so kept cells keep their index: with 3 columns, going from
        // 2 to 4 rows appends cells 6 to 11.
        cells_.resize(std::size_t(rows) * cols_);
        rows_ = rows;
        endInsertRows();
    } else if (rows < rows_) {
        beginRemoveRows({}, rows, rows_ - 1);
        cells_.resize(std::size_t(rows) * cols_);
        rows_ = rows;
        endRemoveRows();
    }
}

void FlexGridModel::setColumnCount(int cols)
{
    cols = std::max(cols, 0);
    if (cols == cols_)
        return;
    std::vector<GridCell> cells(std::size_t(rows_) * cols);
    const int kept = std::min(cols, cols_);
    // Runs while cols_ still holds the old width, which cell() needs: from 3 to 2 columns, cell
    // (1, 0) moves from index 3 to 2.
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < kept; ++c)
            cells[std::size_t(r) * cols + c] = std::move(cell(r, c));
    if (cols > cols_) {
        beginInsertColumns({}, cols_, cols - 1);
        cells_.swap(cells);
        cols_ = cols;
        endInsertColumns();
    } else {
        beginRemoveColumns({}, cols, cols_ - 1);
        cells_.swap(cells);
        cols_ = cols;
        endRemoveColumns();
    }
}

void FlexGridModel::clearCells()
{
    for (GridCell &c : cells_)
        c = GridCell{};
}

} // namespace platform
