#pragma once
// The table views inside a FlexGrid: the main view, which scrolls and takes the
// mouse and keyboard, and the frozen parts laid over its top and left edges that
// keep the fixed rows and columns in place while it scrolls.

#include <QTableView>

namespace platform {

class FlexGrid;

class FlexGridView : public QTableView {
    Q_OBJECT
public:
    explicit FlexGridView(FlexGrid *grid);
    void startEdit(const QModelIndex &index, QEvent *event) { edit(index, DoubleClicked, event); }
    // Commits and closes the editor of the cell; false when it has none.
    bool finishEdit(const QModelIndex &index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;

private:
    FlexGrid *grid_;
};

class FlexGridFrozenPart : public QTableView {
    Q_OBJECT
public:
    enum class Follows { Horizontal, Vertical, Nothing };
    FlexGridFrozenPart(FlexGrid *grid, QTableView *main, Follows follows);
    // A frozen part moves only with the main view, never to show the current cell.
    void scrollTo(const QModelIndex &, ScrollHint) override {}

protected:
    void paintEvent(QPaintEvent *event) override;
    void updateGeometries() override;

private:
    void follow();

    FlexGrid *grid_;
    QTableView *main_;
    Follows follows_;
};

// The settings that every view of one grid shares.
void setUpGridView(QTableView *view);

} // namespace platform
