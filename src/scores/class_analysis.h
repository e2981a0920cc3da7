#pragma once
// The analysis of one class against the full, excellent and pass marks of each
// subject: participants, total, average, highest and lowest mark, excellent and pass
// rates, difficulty, and the cumulative bands from 95% down to 30% of the full mark.
// It works on the texts of the window's grids (score rows, mark settings, duty rows),
// never on the database, so the window and the export compute the same figures.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace scores {

constexpr int kSubjectCount = 10; // 语文 … 地理 and 总分
constexpr int kAnalysisRows = 26; // header row and 25 figure rows
constexpr int kFirstBandRow = 11; // "95%以上"
constexpr int kLastBandRow = 24;  // "30%以上"; row 25 is "30%以下"

// "语文" … "地理", "总分".
const QStringList &subjectNames();
// Column 0 of the analysis table: "项目", "科目卷面分" … "30%以下".
const QStringList &analysisCaptions();
// "学号", "姓名" and ten times "成绩".
const QStringList &studentHeaders();

// A score row: 班别, 座号, 姓名, nine marks, 总分 (13 texts).
// A duty row: 班别, nine teachers, the 总分 teacher (11 texts).
using TextRows = std::vector<QStringList>;

struct MarkSettings {
    std::array<QString, kSubjectCount> full, excellent, pass;
    // 150/120/90 for 语文 数学 英语, 100/80/60 for the other six, 750/620/450 for 总分.
    static MarkSettings defaults();
    // The marks that are no number or below 0, each as "数学的优秀分“abc”不是数字";
    // empty when all are numbers of 0 or more.
    QStringList problems() const;
};

struct SubjectFigures {
    QString fullText; // the full mark as the user typed it
    float full = 0;
    int participants = 0;
    float total = 0;        // as the window adds it up
    double exactTotal = 0;  // as the export adds it up
    float highest = 0;
    float lowest = 0;       // starts at the full mark
    int excellent = 0;      // at or above the excellent mark
    int passed = 0;         // at or above the pass mark
    std::array<int, 15> bands{}; // rows 11 to 25
};

struct ClassAnalysis {
    int classNo = 0;
    std::array<SubjectFigures, kSubjectCount> subjects;
    // The last duty row of the class; none when the duty rows do not name it.
    std::optional<std::array<QString, kSubjectCount>> teachers;
    // 座号, 姓名 and the ten marks of each student of the class, in score-row order.
    TextRows students;
};

// Whether a class text names class n (compared as numbers).
bool isClass(const QString &classText, int n);

ClassAnalysis analyseClass(const TextRows &scoreRows, const MarkSettings &marks, const TextRows &dutyRows,
                           int classNo);

// Rows 1 to 25 of one subject's column (index 0 is row 1); row 2, the teacher, is
// left empty. The window shows zero counts; the export leaves counters that never
// counted anything empty and keeps the full mark as typed.
enum class ColumnForm { Window, Export };
QStringList analysisColumn(const SubjectFigures &figures, ColumnForm form);

} // namespace scores
