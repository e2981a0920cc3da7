#pragma once
// The two back ends of WorkbookReader. Each fills the sheets in workbook order or
// returns false with a user-facing error.

#include "platform/workbook/workbook_reader.h"

namespace platform::detail {

bool loadWithOrcus(const QByteArray &bytes, bool ods, const WorkbookLimits &limits,
                   std::vector<WorkbookSheet> &sheets, QString &error);
bool loadWithFreeXL(const QByteArray &bytes, const WorkbookLimits &limits,
                    std::vector<WorkbookSheet> &sheets, QString &error);

// Texts shared by the loaders.
QString tooManyRowsError(const QString &sheet, int limit);
QString tooManyColumnsError(const QString &sheet, int limit);
QString tooManySheetsError(int limit);
QString damagedError();

} // namespace platform::detail
