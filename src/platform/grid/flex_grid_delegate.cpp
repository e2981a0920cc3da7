#include "flex_grid_delegate.h"

#include "flex_grid.h"
#include "flex_grid_model.h"
#include "platform/widgets/colors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>

namespace platform {

namespace {

// A combo list "a|b" offers a and b only; "|a|b" offers them and takes typed text.
QComboBox *comboFor(const QString &list, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    const bool typed = list.startsWith(QLatin1Char('|'));
    combo->setEditable(typed);
    if (typed)
        combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems((typed ? list.mid(1) : list).split(QLatin1Char('|')));
    return combo;
}

} // namespace

FlexGridDelegate::FlexGridDelegate(FlexGrid *grid) : QStyledItemDelegate(grid), grid_(grid) {}

Qt::Alignment FlexGridDelegate::alignmentFlags(int code, const QString &text)
{
    if (code < 0 || code > 8) { // general: numbers to the right, other text to the left
        bool number = false;
        text.toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[code / 3] | vertical[code % 3];
}

void FlexGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const FlexGridModel &cells = grid_->cells();
    const int row = index.row(), col = index.column();
    if (!cells.contains(row, col))
        return;
    const GridCell &cell = cells.cell(row, col);
    const bool fixed = cells.isFixed(row, col);
    const ColorRef back = cell.backColor.value_or(fixed ? grid_->BackColorFixed() : grid_->BackColor());
    const ColorRef fore = cell.foreColor.value_or(fixed ? grid_->ForeColorFixed() : grid_->ForeColor());
    const QRect rect = option.rect;

    painter->fillRect(rect, fromColorRef(back));
    painter->setPen(fromColorRef(fixed ? grid_->GridColorFixed() : grid_->GridColor()));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    if (!cell.text.isEmpty()) {
        const QString text = FlexGridModel::displayText(cell.text);
        int flags = int(alignmentFlags(grid_->ColAlignment(col), text));
        if (grid_->WordWrap())
            flags |= Qt::TextWordWrap;
        if (cell.fontSize > 0) {
            QFont font = grid_->font();
            font.setPointSizeF(cell.fontSize);
            painter->setFont(font);
        } else {
            painter->setFont(grid_->font());
        }
        painter->setPen(fromColorRef(fore));
        // Narrow insets: a 420-twip column holds two characters of 宋体 9 pt.
        painter->drawText(rect.adjusted(1, 1, -2, -2), flags, text);
    }

    if (option.state & QStyle::State_HasFocus) {
        QPen pen(fromColorRef(SysColorHighlight));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

QWidget *FlexGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const QString list = grid_->ColComboList(index.column());
    QWidget *editor = nullptr;
    if (list.isEmpty()) {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    } else {
        editor = comboFor(list, parent);
    }
    editor->setFont(grid_->font());
    return editor;
}

void FlexGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int found = combo->findText(text);
        combo->setCurrentIndex(found);
        if (combo->isEditable())
            combo->setEditText(text);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
    }
}

void FlexGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->isEditable())
            model->setData(index, combo->currentText(), Qt::EditRole);
        else if (combo->currentIndex() >= 0) // only a listed item is taken
            model->setData(index, combo->itemText(combo->currentIndex()), Qt::EditRole);
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
    }
}

void FlexGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

} // namespace platform
