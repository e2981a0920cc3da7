#pragma once
// The data rows of an import sheet read cell by cell with the one reading of typed
// values: every cell as meant, or a line naming the sheet, row, column and value of
// each cell refused. The imports of main.db (invigilation, scores) read their sheets
// through it; an import stores nothing of a sheet with a refused cell.

#include "typed_value.h"

#include <QStringList>
#include <QVariantList>
#include <limits>
#include <vector>

namespace platform {
class WorkbookSheet;
}

namespace typed {

enum class Kind {
    Whole,  // a whole number (INTEGER column)
    Number, // any number (REAL column)
    Mark,   // a number, or a word for an absent pupil, which is stored empty
    Text,   // a name or text: blanks around go; characters no one sees are refused
    Time,   // stored as timeText
    Date,   // stored as dateText
};

struct SheetColumn {
    QString label;
    Kind kind;
    bool required = false;
    NameUse use = NameUse::Field;
    // The values a number column takes; a number outside them is refused.
    double least = -std::numeric_limits<double>::infinity();
    double most = std::numeric_limits<double>::infinity();
};

// The columns of a table of the catalogue in stored order, each read as `kinds` gives
// it (one kind per column), required and bounded as the catalogue's checks say.
std::vector<SheetColumn> catalogueColumns(const char *table, const std::vector<Kind> &kinds);

struct SheetReading {
    // The rows up to the first whose first cell is empty or "结束", each value as it
    // is to be stored; only when nothing was refused.
    std::vector<QVariantList> rows;
    std::vector<int> rowNumbers; // the sheet row of each
    // One line per refused cell: "《成绩表》第 3 行“语文”：“103分”不是数……".
    QStringList refused;
};

// The words an office writes for a pupil who sat no exam; such a mark is stored empty.
bool isAbsentMark(const QString &text);

// Reads the rows below the header row of the sheet's used range, the columns from its
// first column on. A row with data after a row whose first cell is empty is refused
// with the row of that empty cell; so is a sheet of more than `maxRows` data rows.
SheetReading readSheet(const platform::WorkbookSheet &sheet, const QString &sheetName,
                       const std::vector<SheetColumn> &columns, int maxRows = 32767);

} // namespace typed
