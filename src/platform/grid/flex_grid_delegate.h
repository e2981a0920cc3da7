#pragma once
// Paints the cells of a FlexGrid (own colours over the grid's defaults, grid lines,
// alignment, line breaks) and gives each edited cell its editor: a line edit, or a
// drop-down when the column has a combo list.

#include <QStyledItemDelegate>

namespace platform {

class FlexGrid;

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
