#pragma once
// The sheets and data rows of an import workbook as the import finds and stores them,
// read once for the check pass and the import, so that the two judge every sheet and
// cell alike: what the check passes the import takes.

#include "datastore/catalogue/known_names.h"
#include "import_sheets.h"

#include <QStringList>
#include <QVariantList>
#include <vector>

namespace platform {
class WorkbookReader;
class WorkbookSheet;
}

namespace exchange {

struct SheetRows {
    // The rows up to the first whose first cell is empty or the end marker, each value
    // as it would be stored; a number the import refuses stands as its text, so that
    // the checks judge the rest of its row; a row with an error value or a formula
    // without its result is left out.
    std::vector<QVariantList> rows;
    std::vector<int> rowNumbers; // the sheet row of each
    bool endMarkerMet = false;
    // The cells the import refuses (a number column holding no whole number, a
    // formula without its result or with an error value, too few columns), one line
    // each, naming the row and column.
    QStringList refused;
    // The sheet row of an empty first cell that ends the data although rows below it
    // still hold some; 0 when there is none.
    int blankRowBeforeData = 0;
};

// The workbook's sheet of this name, or nullptr. Spaces around a sheet's name are not
// seen on its tab, so "教师课程 " counts as 教师课程 (a sheet of the exact name first).
const platform::WorkbookSheet *findSheet(const platform::WorkbookReader &book, const QString &name);

// Whether an import of the sheet replaces its table: a sheet whose used range ends in
// its header row holds no data and leaves the table as it is.
bool replacesTable(const platform::WorkbookSheet &sheet);

// Lists are read against `known` (see catalogue::storedText).
SheetRows readSheetRows(const ImportSheet &def, const platform::WorkbookSheet &sheet,
                        const catalogue::KnownNames &known);

// An INTEGER column's cell as the number to store: a null stays null, a whole number
// (also one written as text) becomes qlonglong; false for anything else.
bool storedNumber(const QVariant &cell, QVariant &out);

} // namespace exchange
