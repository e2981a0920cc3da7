#pragma once
// Lessons at a period their day does not have. 每天课时 gives each grade's day its
// periods, while 课表 keeps cells up to the longest day of the grade: a lesson past
// its own day's count (left there when 每天课时 was cut after the run) stands outside
// the week. No window puts one there, and those that stand there are named.

#include <QString>
#include <vector>

namespace datastore {
class RuleSet;
class Timetable;
} // namespace datastore

namespace engine {

struct LessonOutsideWeek {
    QString grade, cls;
    int day = 0, period = 0;
    QString subject, teacher;
};

// Every lesson of the grid at a period past its grade's day, in grid order.
std::vector<LessonOutsideWeek> lessonsOutsideWeek(const datastore::RuleSet &rules, const datastore::Timetable &grid);

// "课表中有 3 节课在每天课时之外：高一1班 星期五 第5节 语文，…"; the first `shown`
// by place, the count of all when there are more. Empty when there are none.
QString describeOutsideWeek(const std::vector<LessonOutsideWeek> &lessons, int shown = 10);

// Why no lesson may stand at that period of the class: "高一1班 星期五 第6节不在课表
// 之内：每天课时中高一星期五只有 4 节"; empty when the day has the period.
QString absentPeriodText(const datastore::RuleSet &rules, const QString &grade, const QString &cls, int day,
                         int period);

} // namespace engine
