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

// Saves the workbook under a new name in the export folder, named after what the
// file holds and when it was made ("<description> <yyyyMMdd-HHmmss>[ (n)].xlsx", with
// "_" for characters a file name cannot hold), and opens it through
// platform::shell(). The file is written under a temporary name and takes its own
// only when whole: an export killed half way leaves no file that looks like one.
// Returns the path, or an empty text with `error` set (the folder named, and why).
QString exportWorkbook(const WorkbookWriter &workbook, const QString &description, QString *error = nullptr);

// Copies an existing file under a new name into the export folder and opens the copy
// through platform::shell(), so that what the user changes there never reaches the
// source. Returns the copy's path, or an empty text with `error` set.
QString exportCopy(const QString &source, const QString &description, QString *error = nullptr);

// Removes what exports of a program that was killed left in the export folder (the
// start does it); a running program's unfinished exports stay.
void removeUnfinishedExports();

// The message for an export that failed: "<description>没有导出。", why (a full disk,
// a read-only folder) and the raw text, in the wording of every refused write.
QString exportFailedMessage(const QString &description, const QString &error);

} // namespace platform
