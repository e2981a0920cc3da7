#pragma once
// Exported workbooks are new files in the folder 导出 under the user's documents
// folder (LANXU_EXPORT_DIR names another one, for tests), shown afterwards in the
// desktop's spreadsheet program for the user to print or save. Where the desktop has
// none, one message box says where the file was saved.

#include <QString>

namespace platform {

class WorkbookWriter;

// The export folder, created when missing; empty when it cannot be created.
QString exportDir();

// A path in the export folder that no file holds yet, named after what the file
// holds and when it was made: "<description> <yyyyMMdd-HHmmss>[ (n)].<suffix>". The
// file is created empty, so that two exports never get the same name. Characters
// that a file name cannot hold are replaced by "_". Empty, with `error` set, when
// nothing can be made.
QString reserveExportPath(const QString &description, const QString &suffix = QStringLiteral("xlsx"),
                          QString *error = nullptr);

// Saves the workbook under a new name in the export folder and opens it through
// platform::shell(). Returns the path, or an empty text with `error` set.
QString exportWorkbook(const WorkbookWriter &workbook, const QString &description, QString *error = nullptr);

// Copies an existing file under a new name into the export folder and opens the copy
// through platform::shell(), so that what the user changes there never reaches the
// source. Returns the copy's path, or an empty text with `error` set.
QString exportCopy(const QString &source, const QString &description, QString *error = nullptr);

// The message for an export that failed: "<description>没有导出。", why (a full disk,
// a read-only folder) and the raw text, in the wording of every refused write.
QString exportFailedMessage(const QString &description, const QString &error);

} // namespace platform
