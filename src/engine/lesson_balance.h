#pragma once
// What a run left undone: the classes whose subjects stand in the grid fewer or more
// times than the week asks for, and the status line that names them.

#include <QString>
#include <vector>

namespace datastore {
class RuleSet;
class Timetable;
} // namespace datastore

namespace engine {

struct LessonGap {
    QString grade, cls, subject;
    int required = 0;
    int placed = 0;
    int missing() const { return required - placed; } // negative when placed too often
};

// Every class and subject of the remaining-periods map whose lessons in the grid
// differ from its weekly count, in the map's order (grade, class, subject).
std::vector<LessonGap> lessonGaps(const datastore::RuleSet &rules, const datastore::Timetable &grid);

struct GapTotals {
    int unplaced = 0;
    int overPlaced = 0;
};
GapTotals totals(const std::vector<LessonGap> &gaps);

// "高一1班 语文 少 1 节" or "高二1班 体育 多 1 节".
QString describeGap(const LessonGap &gap);

// "未排上 28 节，多排 2 节：高一1班 语文 少 1 节，… 等 14 处"; the first `shown` gaps
// by name, the count of all when there are more. Empty when there are no gaps.
QString describeGaps(const std::vector<LessonGap> &gaps, int shown = 3);

// "高一1班" for class 1班 of 高一; a class named with its grade already is left as it is.
QString classDisplayName(const QString &grade, const QString &cls);

// Seconds with one decimal, halves rounded away from zero: 150 ms → "0.2".
QString formatSeconds(qint64 milliseconds);

} // namespace engine
