#pragma once
// Every cell of a FlexGrid, fixed rows and columns included: its text as stored and
// its own colours and font size (absent until set, so the grid's defaults apply).

#include "flex_grid.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace platform {

struct GridCell {
    QString text;
    std::optional<ColorRef> foreColor;
    std::optional<ColorRef> backColor;
    float fontSize = 0; // 0: the grid's font
};

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : cols_; }
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void setRowCount(int rows);
    void setColumnCount(int cols);
    bool contains(int row, int col) const { return row >= 0 && col >= 0 && row < rows_ && col < cols_; }
    // Unchecked: callers test contains() first.
    const GridCell &cell(int row, int col) const { return cells_[std::size_t(row) * cols_ + col]; }
    GridCell &cell(int row, int col) { return cells_[std::size_t(row) * cols_ + col]; }
    void clearCells(); // texts, colours and fonts; the counts stay

    bool isFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    void setFixed(int rows, int cols) { fixedRows_ = rows; fixedCols_ = cols; }
    void setEditable(bool editable) { editable_ = editable; }

    // The text as shown: CR LF (and a lone CR) break the line.
    static QString displayText(const QString &text);

signals:
    void cellEdited(int row, int col); // by the user, through an editor

private:
    int rows_ = 0;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    bool editable_ = false;
    std::vector<GridCell> cells_; // row by row
};

} // namespace platform
