#pragma once
// Reads the cells and merged ranges of one .xlsx worksheet part as it streams by, so
// that a sheet of millions of cells is never held as a document.

#include "platform/workbook/workbook_reader.h"

#include <QByteArray>
#include <vector>

namespace platform::detail {

class XmlProgress;

// What a sheet's cells refer to elsewhere in the workbook.
struct XlsxCellContext {
    const std::vector<QString> &sharedStrings;
    const std::vector<bool> &dateFormats; // by cell format
    bool system1904 = false;
    const WorkbookLimits &limits;
};

// Throws XlsxDamaged for a part that is no worksheet or a cell whose value does not
// read as its type says, and XlsxLimit past the limits.
void readWorksheet(const QByteArray &xml, const XlsxCellContext &context, WorkbookSheet &sheet,
                   XmlProgress &progress);

struct XlsxLimit {
    QString text;
};

} // namespace platform::detail
