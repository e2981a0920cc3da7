#pragma once
// Replacing a table's rows with the rows of an entry grid, in one transaction on the
// shared Database.db connection, after checking the cells of number columns.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace entry {

struct GridColumn {
    QString header;      // text of the grid's header row
    QString field;       // table column the grid column is loaded from and saved to
    bool number = false; // an INTEGER column: only whole numbers are stored
    // Rewrites the cell text before it is stored (nullptr: stored as it stands).
    std::function<QString(const QString &)> toStored;
};

// One text per grid column, column 0 (the ID) first.
using GridRow = QStringList;

// The first cell of a number column that is not a whole number, as a message for
// the user, or nothing when every such cell holds one. Rows count from 1.
std::optional<QString> numberProblem(const std::vector<GridColumn> &columns, const std::vector<GridRow> &rows);

// The problems the table catalogue finds in the grid's rows (names, weekdays,
// periods, repeated keys, a class in two grades), as one message for the user, or
// nothing. Rows count from 1.
std::optional<QString> catalogueProblems(const QString &table, const std::vector<GridColumn> &columns,
                                         const std::vector<GridRow> &rows);

// Deletes every row of the table and adds the grid's rows in order, all in one
// transaction. The error description on failure (everything rolled back), or
// nothing after the commit. The cells are expected to have passed numberProblem.
std::optional<QString> replaceTable(const QString &table, const std::vector<GridColumn> &columns,
                                    const std::vector<GridRow> &rows);

} // namespace entry
