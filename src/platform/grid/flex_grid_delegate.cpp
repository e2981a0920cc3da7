/*
 * Draws the grid's cells and supplies their editors. Painting takes a cell's own colours or the
 * grid's, then has layoutCellText choose font, lines and position; that function needs no painter,
 * so the same fitting serves outside painting too. An edit passes through createEditor,
 * setEditorData and setModelData in turn: a line edit or drop-down is built from the column's
 * lists, filled from the model, and its text written back. The data of a picked item goes to the
 * grid's editedData_ instead, since the model receives only the label.
 */
#include "flex_grid_delegate.h"

#include "flex_grid.h"
#include "flex_grid_model.h"
#include "platform/widgets/colors.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace platform {

namespace {

// A combo list "a|b" offers a and b only; "|a|b" offers them and takes typed text.
QComboBox *comboFor(const QString &list, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    const bool typed = list.startsWith(QLatin1Char('|'));
    combo->setEditable(typed);
    // Without NoInsert, Enter would add the typed text to the drop-down's items.
    if (typed)
        combo->setInsertPolicy(QComboBox::NoInsert);
    // The leading bar must go before the split, or "|a|b" would offer an empty first item.
    combo->addItems((typed ? list.mid(1) : list).split(QLatin1Char('|')));
    return combo;
}

QComboBox *comboFor(const FlexGrid::ComboItems &choices, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(choices.typed);
    if (choices.typed)
        combo->setInsertPolicy(QComboBox::NoInsert);
    // The data travels with the item, so setModelData can read it back by index even where two
    // labels are equal.
    for (const FlexGrid::ComboItem &item : choices.items)
        combo->addItem(item.label, item.data);
    return combo;
}

} // namespace

namespace {

// The lines of a text at a width: its own lines, each wrapped when `wrap` is set.
QStringList textLines(const QString &text, const QFont &font, int width, bool wrap)
{
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    // Unwrapped lines may be wider than the width; the caller measures them.
    if (!wrap)
        return paragraphs;
    QStringList lines;
    QTextOption option;
    // A single word wider than the column is broken inside the word.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &paragraph : paragraphs) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the line is read: it decides how many characters the
            // line takes and where the next one starts.
            line.setLineWidth(width);
            // Spaces left at a break would otherwise count in the measured width and push centred
            // or right-aligned lines aside.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines << QString();
    }
    return lines;
}

} // namespace

CellTextLayout layoutCellText(const FlexGrid &grid, int row, int col, const QRect &cellRect)
{
    const GridCell &cell = grid.cells().cell(row, col);
    CellTextLayout layout;
    const QString text = FlexGridModel::displayText(cell.text);
    if (text.isEmpty())
        return layout;
    const Qt::Alignment align = FlexGridDelegate::alignmentFlags(grid.ColAlignment(col), text);
    // Only the horizontal part is kept for drawing; the vertical part is worked into the bounds
    // below.
    layout.flags = int(align & Qt::AlignHorizontal_Mask);
    const QRect room = cellRect.marginsRemoved(CellTextInsets);
    layout.font = grid.font();
    if (cell.fontSize > 0)
        layout.font.setPointSizeF(cell.fontSize);
    // Asked of QFontInfo because a font set in points reports −1 as its own pixelSize().
    const int fullSize = QFontInfo(layout.font).pixelSize();
    int widest = 0;
    // Names stay whole where a slightly smaller size keeps them on one line; wrapping
    // (where the grid wraps) comes next, and the smallest sizes last.
    const int smallest = std::min(grid.SmallestFontPixels(), fullSize);
    const int unwrappedDownTo = grid.WordWrap() ? std::max(fullSize * 3 / 4, smallest) : smallest;
    // Each call overwrites the font, lines, line height and widest, so the layout returned is that
    // of the last call, whether it fitted or not.
    const auto tryLayout = [&](int pixelSize, bool wrap) {
        layout.font.setPixelSize(pixelSize);
        const QFontMetrics metrics(layout.font);
        layout.lines = textLines(text, layout.font, room.width(), wrap);
        // Lines are packed closer than the font asks: at 12 pixels with a spacing of 17 they stand
        // 13 apart, so two fit a height of 26.
        layout.lineHeight = std::min(metrics.lineSpacing(), pixelSize + 1);
        widest = 0;
        for (const QString &line : layout.lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return widest <= room.width() && layout.lineHeight * layout.lines.size() <= room.height();
    };
    bool fits = false;
    // With a full size of 12 and a minimum of 8, a wrapping grid tries 12 down to 9 on unbroken
    // lines, while one that does not wrap goes on to 8.
    for (int size = fullSize; !fits && size >= unwrappedDownTo; --size)
        fits = tryLayout(size, false);
    // A name that must wrap is broken as seldom as a slightly smaller size allows
    // ("高一化学 / 老师1" rather than "高一化 / 学老师 / 1"); the larger size on a tie.
    int fewestAt = 0;
    qsizetype fewest = 0;
    // No size ends this loop early, since fits stays false while all of them are compared.
    for (int size = fullSize; !fits && grid.WordWrap() && size >= unwrappedDownTo; --size)
        if (tryLayout(size, true) && (fewestAt == 0 || layout.lines.size() < fewest)) {
            fewestAt = size;
            fewest = layout.lines.size();
        }
    // The loop ended on its smallest size, so the chosen one has to be laid out again.
    if (fewestAt > 0)
        fits = tryLayout(fewestAt, true);
    for (int size = unwrappedDownTo - 1; !fits && grid.WordWrap() && size >= smallest; --size)
        fits = tryLayout(size, true);
    // Nothing fitted, so the text stays at the smallest size and may exceed the room.
    if (!fits)
        tryLayout(smallest, grid.WordWrap());
    if (QFontInfo(layout.font).pixelSize() == fullSize && cell.fontSize <= 0)
        layout.font = grid.font(); // drawn exactly as set where nothing had to give
    const int height = layout.lineHeight * int(layout.lines.size());
    const int width = std::min(widest, room.width());
    int top = room.top() + (room.height() - height) / 2;
    // QRect::bottom() and right() name the last pixel inside, hence the + 1 below: a room from 2
    // to 21 with a height of 13 gives top 9, and rows 9 to 21 are used.
    if (align & Qt::AlignTop)
        top = room.top();
    else if (align & Qt::AlignBottom)
        top = room.bottom() + 1 - height;
    int left = room.left() + (room.width() - width) / 2;
    if (align & Qt::AlignLeft)
        left = room.left();
    else if (align & Qt::AlignRight)
        left = room.right() + 1 - width;
    layout.bounds = QRect(left, top, width, height);
    return layout;
}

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
    // Codes run down each column of positions first: 7 gives 7 / 3 = 2, right, and 7 % 3 = 1,
    // centre.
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
    // Only an absent colour falls back to the grid's; a stored 0 is painted as black.
    const ColorRef back = cell.backColor.value_or(fixed ? grid_->BackColorFixed() : grid_->BackColor());
    const ColorRef fore = cell.foreColor.value_or(fixed ? grid_->ForeColorFixed() : grid_->ForeColor());
    const QRect rect = option.rect;

    painter->fillRect(rect, fromColorRef(back));
    painter->setPen(fromColorRef(fixed ? grid_->GridColorFixed() : grid_->GridColor()));
    // Each cell draws just its right and bottom edges; the neighbours before it supply the other
    // two.
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    if (!cell.text.isEmpty()) {
        const CellTextLayout layout = layoutCellText(*grid_, row, col, rect);
        painter->setFont(layout.font);
        painter->setPen(fromColorRef(fore));
        for (int i = 0; i < layout.lines.size(); ++i) {
            // The height comes from the fitted bounds, while the width is the cell's own, where
            // the horizontal flag places each line.
            const QRect line(rect.left() + 1, layout.bounds.top() + i * layout.lineHeight, rect.width() - 3,
                             layout.lineHeight);
            painter->drawText(line, layout.flags | Qt::AlignVCenter, layout.lines[i]);
        }
    }

    if (option.state & QStyle::State_HasFocus) {
        QPen pen(fromColorRef(SysColorHighlight));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        // drawRect reaches one pixel past the rectangle's width and height, so −2 keeps the dots
        // just inside the grid lines.
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
    }
}

QWidget *FlexGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const QString list = grid_->ColComboList(index.column());
    QWidget *editor = nullptr;
    // Items with data take precedence over a text list.
    if (const FlexGrid::ComboItems *choices = grid_->ColComboItems(index.column())) {
        editor = comboFor(*choices, parent);
    } else if (list.isEmpty()) {
        auto *line = new QLineEdit(parent);
        line->setFrame(false);
        editor = line;
    } else {
        editor = comboFor(list, parent);
    }
    // The editor uses the grid's font, not the cell's own or reduced size.
    editor->setFont(grid_->font());
    return editor;
}

void FlexGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A text not in the list gives −1, which leaves nothing selected; an editable box still
        // shows it through setEditText.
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
        // The current item counts only while the text is still its own: text typed over it is typed.
        const int at = combo->currentIndex();
        // Nothing here resets editedData_, so it must already be invalid when typed text is
        // committed. It is stored before setData, so code reacting to the model's change can read
        // it.
        if (grid_->ColComboItems(index.column()) && at >= 0 && combo->currentText() == combo->itemText(at))
            grid_->editedData_ = combo->itemData(at);
        // A fixed list with nothing selected writes nothing, so a cell whose text is not listed
        // keeps it.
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
