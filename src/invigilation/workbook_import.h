#pragma once
// The invigilation import: each ticked sheet of a filled-in workbook replaces its
// table of main.db whole, in one transaction per table on a connection of its own.
// Sheets are read by position from their second row to the first row whose first
// cell is empty or "结束".

#include <QString>
#include <optional>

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

// Problems (no data, unreadable file, a failed table) are told through
// platform::dialogs() as they happen; a failed table keeps its old rows.
ImportCounts importWorkbook(const QString &path, const ImportChoice &choice);

} // namespace invigilation
