#pragma once
// The back ends of WorkbookReader. Each fills the sheets in workbook order or returns
// false with a user-facing error.

#include "platform/workbook/workbook_reader.h"

namespace platform::detail {

bool loadWithOrcus(const QByteArray &bytes, bool ods, const WorkbookLimits &limits,
                   std::vector<WorkbookSheet> &sheets, QString &error);
// Reads an .xls file in this process. FreeXL can corrupt memory on a crafted file, so
// only the child program lanxu_xls_dump (and the fuzz targets) call this.
bool loadWithFreeXL(const QByteArray &localPath, const WorkbookLimits &limits,
                    std::vector<WorkbookSheet> &sheets, QString &error);
// Reads .xls bytes through lanxu_xls_dump in a child process, so that a fault while
// decoding ends only the child.
bool loadXlsInChild(const QByteArray &bytes, const WorkbookLimits &limits,
                    std::vector<WorkbookSheet> &sheets, QString &error);

// The child program and how long it may run; tests point it at stand-ins. An empty
// program means lanxu_xls_dump beside the running program.
struct XlsChildSettings {
    QString program;
    int timeoutMs = 30000;
};
XlsChildSettings &xlsChildSettings();

// Texts shared by the loaders.
QString tooManyRowsError(const QString &sheet, int limit);
QString tooManyColumnsError(const QString &sheet, int limit);
QString tooManySheetsError(int limit);
QString unpackedTooLargeError(qint64 limit);
QString damagedError();

} // namespace platform::detail
