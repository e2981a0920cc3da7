#pragma once
// Replacing a table's rows with the rows of an entry grid, in one transaction on the
// shared Database.db connection, after checking the cells of number columns.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace catalogue {
struct KnownNames;
}

namespace entry {

struct GridColumn {
    QString header;      // text of the grid's header row
    QString field;       // table column the grid column is loaded from and saved to
    bool number = false; // an INTEGER column: only whole numbers are stored
    // Rewrites the cell text before it is stored, reading lists against the school's
    // subjects and classes (nullptr: stored as it stands).
    std::function<QString(const QString &, const catalogue::KnownNames &)> toStored;
};

// The subjects and classes of the shared Database.db connection; nothing, with the
// reason in `error`, when they cannot be read (another program holding the database).
std::optional<catalogue::KnownNames> knownNames(QString *error);

// The message of a change to `table` not made because the names its lists are read
// against could not be read.
QString namesUnreadMessage(const QString &table, const QString &error);

// One text per grid column, column 0 (the ID) first.
using GridRow = QStringList;

// Every problem of the grid's rows as one message for the user, or nothing: number
// cells that hold no whole number, then what the table catalogue finds (names,
// weekdays, periods, repeated keys, a class in two grades, rules the run could not
// honour). Each line names the row as the grid counts it (from 1) and its 编号.
std::optional<QString> saveProblems(const QString &table, const std::vector<GridColumn> &columns,
                                    const std::vector<GridRow> &rows);

// What a save stores and yet names: rows of 每天课时 and 科目课时 of a grade that no
// 教师课程 row names (a grade being renamed table by table passes through that state).
QStringList saveRemarks(const QString &table, const std::vector<GridColumn> &columns, const std::vector<GridRow> &rows);
// "数据保存成功！", followed by the remarks when there are some.
QString savedMessage(const QStringList &remarks);

// The table's rows as texts, one per column, in ID order: what a grid shows and
// what a save compares with. Nothing, with the reason in `error`, when the table
// cannot be read (a lock held by another program, a missing file); nothing is shown.
std::optional<std::vector<GridRow>> readTable(const QString &table, const std::vector<GridColumn> &columns,
                                              QString *error);

struct TableSave {
    enum class Outcome { Saved, Changed, Failed };
    Outcome outcome = Outcome::Failed;
    QString error;                // why it failed
    std::vector<GridRow> stored;  // Saved: the table as it now is, read as readTable() reads it
};

// Deletes every row of the table and adds the grid's rows in order, all in one
// transaction, provided the table still holds `asRead` (the rows the window read):
// otherwise nothing is written and the outcome is Changed. On failure everything is
// rolled back. The cells are expected to have passed saveProblems.
TableSave replaceTable(const QString &table, const std::vector<GridColumn> &columns,
                       const std::vector<GridRow> &asRead, const std::vector<GridRow> &rows);

// The message of a save refused because the table changed after the window read it.
QString tableChangedMessage(const QString &table);

} // namespace entry
