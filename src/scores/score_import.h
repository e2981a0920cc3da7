#pragma once
// Import of a school's exam marks and teacher duties from a workbook into main.db.
// Each chosen sheet replaces its table whole, in one transaction on a connection of
// the import's own; a sheet ends at the first row whose first cell is empty or reads
// "结束". Messages go to the user through platform::dialogs().

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace scores {

enum class ScoreSheet { Scores, Duties }; // 成绩表, 教师分工表

struct ImportChoice {
    bool scores = true;
    bool duties = true;
};

// What an import stored, for the message that ends it.
struct StoredRows {
    std::optional<int> scores; // rows of 成绩表, when it was replaced
    std::vector<std::pair<QString, int>> exams; // its rows per 考试名称, in sheet order
    std::optional<int> duties; // rows of 教师分工表, when it was replaced
    QString notImported; // what was refused, when a table was replaced all the same
    // One line per table replaced: "成绩表：导入 3 行（期中 2 行，期末 1 行）", then what
    // was not imported; empty when no table was replaced.
    QString summary() const;
};

// Imports the chosen sheets of the workbook at `path`, the score sheet first. A
// sheet without data rows, missing or unreadable leaves its table as it was; the
// other sheet is still imported. What was not imported is said in one message, which
// says first that nothing was when no table was replaced. Returns how many tables were
// replaced; `stored`, when given, gets what they hold now and, when a table was
// replaced, what was not imported, for the caller's one closing message.
int importScoreWorkbook(const QString &path, ImportChoice choice, StoredRows *stored = nullptr);

} // namespace scores
