#pragma once
// The entry window that edits one table of Database.db in one grid: it loads the
// whole table, lets the user change cells and append or delete rows in the grid
// alone, and on "保存数据" replaces the table's rows with the grid's rows in one
// transaction. Each entry window is this window with its own parameters.

#include "platform/widgets/window_registry.h"
#include "shell/chrome/framed_window.h"
#include "table_save.h"

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <functional>
#include <vector>

namespace platform {
class FlexGrid;
}

namespace entry {

// Where drop-down columns take their values: one field of a query, or a list text
// that the window builds itself. Every column named gets the same list.
struct ComboSource {
    std::vector<int> cols;
    QString sql;
    QString field;
    std::function<QString()> build; // used instead of sql and field when set
    bool typed = false;             // the drop-down also takes a value not in the list
};

enum class ColumnWidths {
    Fixed,  // fixedWidth for every column from firstFixedWidthCol on
    Fitted, // 移动窗体::AutoFitColumns
    Own,    // left as the grid has them
};

// Positions in twips, as on the old forms.
struct GridEditorLayout {
    int windowWidth = 7200;
    int windowHeight = 5310;
    QRect panel{120, 480, 6975, 4695};
    QRect grid{120, 120, 6735, 3975}; // inside the panel
    int buttonWidth = 1095;
    int buttonTop = 4700;             // on the window, below the grid
    int hintTop = 4275;               // inside the panel
};

struct GridEditorParams {
    QString caption;
    QString title; // the text of L2 when it differs from the caption
    QString table;
    std::vector<GridColumn> columns; // column 0 is the ID
    int rowHeight = 280;
    ColumnWidths widths = ColumnWidths::Fitted;
    int fixedWidth = 0;
    int firstFixedWidthCol = 0;
    std::vector<ComboSource> lists;
    bool appendButton = true; // Command1 "插入一行"
    bool hint = true;         // lsm "双击表格修改数据"
    GridEditorLayout layout;
};

class GridEditorWindow : public chrome::FramedWindow, public Windows::HoldsEdits {
public:
    GridEditorWindow(GridEditorParams params, QWidget *owner);
    ~GridEditorWindow() override;

    platform::FlexGrid *MSFlexGrid1 = nullptr;
    QLabel *lsm = nullptr;           // nullptr when the window has no hint
    QPushButton *Command1 = nullptr; // nullptr when the window appends no rows
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    void dyjz(); // centres every column
    // Reloads the grid from the table. A table that cannot be read is named with the
    // reason and may be tried again; given up, the grid stays empty and nothing in
    // the window edits or saves.
    void mf1();
    bool tableRead() const { return tableRead_; }

    void Command1_Click(); // append a row
    void Command2_Click(); // delete the current row
    void Command3_Click(); // save the grid into the table
    void MSFlexGrid1_AfterEdit(int row, int col);

    const GridEditorParams &params() const { return params_; }

    // Whether the grid differs from the table as last loaded or saved.
    bool hasUnsavedEdits() const override;
    // Before an action that drops the grid's edits: asks "是否保存修改?" (titled with
    // the window's caption) when there are any. True when the action may go on
    // (saved, or the user let them go).
    bool askToSaveEdits() override;
    void forgetEdits() override;
    bool showsTable(const QString &table) const override { return table == params_.table; }
    void reloadTable() override;

protected:
    std::vector<GridRow> gridRows() const;
    // Saves the grid into the table; false when a problem or failure was shown.
    bool save();
    void closeEvent(QCloseEvent *event) override;
    QPushButton *addButton(const QString &name, const QString &caption, QWidget *parent, int left, int top,
                           int width, int height = 375);

private:
    void Form_Load();
    void buildLists();
    void setColumnWidths();
    void allowEditing(bool allowed);

    GridEditorParams params_;
    std::vector<GridRow> stored_; // the grid as the table holds it
    std::vector<GridRow> read_;   // the table's rows as last read or saved: a save checks them first
    bool tableRead_ = false;
};

// The message of a save of the table that failed and was rolled back, the
// description appended.
QString saveFailedMessage(const QString &table, const QString &description);

} // namespace entry
