#pragma once
// The invigilation import: each ticked sheet of a filled-in workbook replaces its
// table of main.db whole, in one transaction per table on a connection of its own.
// Sheets are read by position from their second row to the first row whose first
// cell is empty or "结束". The workbook is read and every ticked sheet checked before
// anything is written, so that a caller can learn that nothing would be imported
// before it lets anything go.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <vector>

namespace invigilation {

struct ImportChoice {
    bool teachers = true; // sheet 监考教师 → 教师名单
    bool exams = true;    // sheet 考试科目 → 考试科目
    bool rooms = true;    // sheet 考场设置 → 监考设置
};

struct ImportCounts {
    // Rows appended per table; none for a sheet that was not ticked.
    std::optional<int> teachers, exams, rooms;
    // The summary the import window shows.
    QString summary() const;
};

enum class ImportTable { Teachers, Exams, Rooms };

// A ticked sheet that passed the checks: the rows that will replace its table.
struct CheckedSheet {
    ImportTable table;
    std::vector<QVariantList> rows; // up to the end of the data, cut to the table's columns
    std::vector<int> rowNumbers;     // each row's number in its sheet
};

// The workbook read and its ticked sheets checked; nothing stored yet.
struct CheckedImport {
    ImportChoice choice;
    std::vector<CheckedSheet> sheets; // in import order
    QString unreadable;               // why the workbook could not be read, or empty
    QStringList withoutData;          // sheets that hold no data row
    std::vector<std::pair<QString, QString>> refused; // sheet, why
    bool hasData() const { return !sheets.empty(); }
};

struct ImportResult {
    ImportCounts counts;
    bool storedAny = false;
    // Every ticked sheet not imported and why, in one text; empty when all were.
    QString problems;
    // What the window's message area shows: the summary, or that nothing was imported
    // and why.
    QString message() const;
};

CheckedImport checkImport(const QString &path, const ImportChoice &choice);
// Writes the checked sheets; a table whose write fails keeps its rows.
ImportResult storeImport(const CheckedImport &checked);

// Both steps, the problems told in one message box (tests and callers that have
// nothing open to ask about).
ImportCounts importWorkbook(const QString &path, const ImportChoice &choice);

} // namespace invigilation
