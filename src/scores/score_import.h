#pragma once
// Import of a school's exam marks and teacher duties from a workbook into main.db.
// Each chosen sheet replaces its table whole, in one transaction on a connection of
// the import's own; a sheet ends at the first row whose first cell is empty or reads
// "结束". Messages go to the user through platform::dialogs().

#include <QString>

namespace scores {

enum class ScoreSheet { Scores, Duties }; // 成绩表, 教师分工表

struct ImportChoice {
    bool scores = true;
    bool duties = true;
};

// Imports the chosen sheets of the workbook at `path`, the score sheet first. A
// sheet without data rows, missing or unreadable is reported and leaves its table
// as it was; the other sheet is still imported. Returns how many tables were replaced.
int importScoreWorkbook(const QString &path, ImportChoice choice);

} // namespace scores
