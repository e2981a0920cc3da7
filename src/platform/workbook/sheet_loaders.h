#pragma once
// The back ends of WorkbookReader. Each fills the sheets in workbook order or returns
// false with a user-facing error.

#include "platform/workbook/workbook_reader.h"

namespace platform::detail {

// Decode .xlsx or .ods bytes in this process. A library fault on a crafted file
// would end the process, so only the child program lanxu_workbook_dump (and the
// fuzz targets) call these.
// `progress`, when given, hears how far a decoder has come in percent.
bool loadXlsx(const QByteArray &bytes, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
              QString &error, const ReadProgress &progress = {});
bool loadOds(const QByteArray &bytes, const WorkbookLimits &limits, std::vector<WorkbookSheet> &sheets,
             QString &error, const ReadProgress &progress = {});

// The format of the bytes by their content; Unknown with the error set when they are
// no workbook, or a zip whose directory is damaged or unpacks past the limit.
WorkbookReader::Format sniffFormat(const QByteArray &bytes, const WorkbookLimits &limits, QString &error);

// What the child program does: decode bytes of a known format in this process.
bool decodeInThisProcess(const QByteArray &bytes, WorkbookReader::Format format, const WorkbookLimits &limits,
                         std::vector<WorkbookSheet> &sheets, QString &error, const ReadProgress &progress = {});

// Reads a workbook of a known format through lanxu_workbook_dump in a child process
// bounded in time, memory and output, so that any fault while decoding ends only
// the child and reads as the damaged-workbook error; past its time it reads as
// tooSlowError. `progress`, when given, hears the child's percentage about ten times
// a second while it runs.
bool loadInChild(const QByteArray &bytes, WorkbookReader::Format format, const WorkbookLimits &limits,
                 std::vector<WorkbookSheet> &sheets, QString &error, const ReadProgress &progress = {});

// The child program and how long it may run; tests point it at stand-ins. An empty
// program means childProgramFor() the running program's folder.
struct WorkbookChildSettings {
    QString program;
    int timeoutMs = 30000;
    // Address space the child may take: crafted files of a few kilobytes can make a
    // decoder ask for gigabytes; a real workbook within the limits needs far less.
    qint64 memoryCapBytes = qint64(1) << 30;
};

// The exit status of a child that ran out of memory (under memoryCapBytes) where it
// could not say so in its output; the .xls decoder script uses the same number.
constexpr int kChildOutOfMemoryExit = 86;
WorkbookChildSettings &workbookChildSettings();

// lanxu_workbook_dump for a program in the given folder: beside it in the build tree,
// in <prefix>/lib/lanxu when installed (with the .xls decoder script it runs), where
// helpers that no user starts belong.
QString childProgramFor(const QString &programDir);
// The error when neither place holds it, naming both: the installed helpers' folder
// and the program's own.
QString missingChildError(const QString &programDir);

// The name the child program takes for each format, as its first argument.
QString formatArgument(WorkbookReader::Format format);

// Texts shared by the loaders.
QString tooManyRowsError(const QString &sheet, int limit);
QString tooManyColumnsError(const QString &sheet, int limit);
QString tooManySheetsError(int limit);
QString tooManyCellsError(qint64 limit);
QString unpackedTooLargeError(qint64 limit);
QString damagedError();
// The damaged-workbook error naming where the damage lies (a part of the package).
QString damagedError(const QString &part);
QString tooSlowError(int timeoutMs);
QString outOfMemoryError();

} // namespace platform::detail
