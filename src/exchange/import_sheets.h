#pragma once
// The basic-data import workbook: one sheet per table, named like the table, with
// the table's columns in their stored order from the sheet's first column, as the
// table catalogue describes them.

#include "datastore/catalogue/tables.h"

#include <QString>
#include <vector>

namespace exchange {

struct ImportColumn {
    QString field;
    bool number = false; // an INTEGER column: only whole numbers (or nothing) may go in
    const catalogue::Column *spec = nullptr;
};

struct ImportSheet {
    QString name;          // the sheet's and the table's name
    QString checkCaption;  // caption of its check box in the import window
    QString summaryLabel;  // its line in the import summary
    std::vector<ImportColumn> columns;
    const catalogue::Table *table = nullptr;
};

// The nine sheets in the order in which an import takes them (Check1 … Check9).
const std::vector<ImportSheet> &importSheets();

// Whether a first cell ends a sheet's data: empty, or "结束" once ASCII spaces
// before and after it are removed (a full-width space is kept).
bool isEndMarker(const QString &firstCell, bool empty);

} // namespace exchange
