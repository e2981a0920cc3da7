#pragma once
// Fast forms of the rule lookups for the scheduling engine, over the indexes the
// loaders build beside the rule maps. Same answers as the Module2 lookups.

#include "grid_model.h"

#include <QString>
#include <vector>

namespace rules {

// The teacher's classes in the subject, in the order base, base_1, … of
// TeacherAssignments; nullptr when the teacher has none.
const std::vector<ClassRef> *teacherClasses(const QString &teacher, const QString &subject);

// Every class the teacher teaches, in TeacherAssignments order (a class taught in
// several subjects comes several times); nullptr when none.
const std::vector<ClassRef> *classesOfTeacher(const QString &teacher);

bool isSlotBlocked(int classId, const QString &subject, int day, int period);

// The combined-class list that names the class, or nullptr.
const QStringList *combinedClasses(const QString &grade, const QString &subject, const QString &cls);

// The remaining-periods entry of a class and subject, or nullptr.
struct Remaining {
    int count = 0;
    int doubles = 0; // 0 also when the stored part is not a number
    int required = 0; // the weekly count as loaded, before any lesson was placed
};
const Remaining *remaining(const QString &grade, const QString &cls, const QString &subject);

// Subjects named by the RemainingPeriods keys of a grade, each with the number of
// keys that name it, in the order the subjects first occur.
struct SubjectCount {
    QString subject;
    int keys = 0;
};
const std::vector<SubjectCount> &subjectsOfGrade(const QString &grade);

} // namespace rules
