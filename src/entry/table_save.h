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

// The subjects and classes of the shared Database.db connection.
catalogue::KnownNames knownNames();

// One text per grid column, column 0 (the ID) first.
using GridRow = QStringList;

// Every problem of the grid's rows as one message for the user, or nothing: number
// cells that hold no whole number, then what the table catalogue finds (names,
// weekdays, periods, repeated keys, a class in two grades, rules the run could not
// honour). Each line names the row as the grid counts it (from 1) and its 编号.
std::optional<QString> saveProblems(const QString &table, const std::vector<GridColumn> &columns,
                                    const std::vector<GridRow> &rows);

// Deletes every row of the table and adds the grid's rows in order, all in one
// transaction. The error description on failure (everything rolled back), or
// nothing after the commit. The cells are expected to have passed saveProblems.
std::optional<QString> replaceTable(const QString &table, const std::vector<GridColumn> &columns,
                                    const std::vector<GridRow> &rows);

} // namespace entry
