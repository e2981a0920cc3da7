#pragma once
// Every teacher's week in one table: the class (and subject) in each weekday and
// period, and the number of lessons, with the teachers of one subject together.

#include <QString>
#include <map>
#include <vector>

namespace views {

struct WorkloadCell {
    QString text;       // the class, or the class, CR LF and the subject
    bool fixed = false; // a 固定科目 lesson
};

struct TeacherWorkload {
    QString teacher;
    std::map<int, WorkloadCell> cells; // by column (weekday − 1) × periods + period
    int lessons = 0;                   // every row of the teacher in 课表
};

struct Workload {
    int days = 0, periods = 0; // the largest 星期 and 节数 of 课表; 0 when it is empty
    // Ordered by the smallest 科目顺序 of the teacher's subjects (none first), then by
    // the smallest class the teacher teaches.
    std::vector<TeacherWorkload> teachers;
};

// Throws ViewError when a query fails. When a teacher has two lessons in one period,
// the cell holds the one read last.
Workload teacherWorkload(bool withSubject);

} // namespace views
