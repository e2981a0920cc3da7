#pragma once
// Paints the cells of a FlexGrid (own colours over the grid's defaults, grid lines,
// alignment, line breaks) and gives each edited cell its editor: a line edit, or a
// drop-down when the column has a combo list.

#include <QFont>
#include <QMargins>
#include <QStringList>
#include <QStyledItemDelegate>

namespace platform {

class FlexGrid;

// How a cell's text is drawn in a cell rectangle: lines one compact line height apart
// (the font's pixel size, not its line spacing: the CJK fallback fonts have a much
// taller line than the fonts the sizes were designed for), wrapped when the grid wraps,
// and in a smaller size when they would not fit otherwise.
struct CellTextLayout {
    QFont font;
    QStringList lines;
    int lineHeight = 0;
    int flags = 0;  // horizontal alignment
    QRect bounds;   // the lines' box, inside the cell
};
CellTextLayout layoutCellText(const FlexGrid &grid, int row, int col, const QRect &cellRect);
// The room a cell's text keeps from its edges, in pixels: narrow, so that a 420-twip
// column holds two characters of 宋体 9 pt.
constexpr QMargins CellTextInsets(1, 1, 2, 2);

class FlexGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit FlexGridDelegate(FlexGrid *grid);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // Qt alignment flags of a column alignment code (0 left-top … 8 right-bottom,
    // 9 general: text left, numbers right).
    static Qt::Alignment alignmentFlags(int code, const QString &text);

private:
    FlexGrid *grid_;
};

} // namespace platform
