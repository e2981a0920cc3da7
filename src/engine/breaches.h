#pragma once
// Lessons that stand where a rule forbids them although no other lesson is in the
// way: in a time their teacher cannot teach (教师特定安排), or in a time blocked for
// their class and subject (固定不安排). A finished run names each one that is left.

#include <QString>
#include <vector>

namespace datastore {
class RuleSet;
class Timetable;
} // namespace datastore

namespace engine {

struct Breach {
    enum class Kind { TeacherUnavailable, Blocked };
    Kind kind;
    QString grade, cls, subject, teacher;
    int day = 0, period = 0;
};

// Every lesson cell in a teacher-unavailable or blocked time, in grid order; a cell
// that is both comes twice, once of each kind.
std::vector<Breach> findBreaches(const datastore::RuleSet &rules, const datastore::Timetable &grid);

int countOf(const std::vector<Breach> &breaches, Breach::Kind kind);

// One line per kind present: "3 节课排在教师不能上课的时间：高一1班 物理 星期三第6节，…";
// the first `shown` lessons of a kind by name, then "等" when there are more.
QStringList describeBreaches(const std::vector<Breach> &breaches, int shown = 3);

} // namespace engine
