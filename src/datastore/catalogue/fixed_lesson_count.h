#pragma once
// Fixed lessons against the weekly count: a class whose fixed lessons of a subject
// outnumber that subject's 课时 would end the week with more lessons than the count,
// whatever the run does with the rest.

#include "row_checks.h"

#include <vector>

namespace catalogue {

struct FixedOverWeek {
    std::vector<std::size_t> rows; // the 固定科目 rows that give the lessons, in row order
    QString what;                  // what is wrong, for problemLine's "what"
    QString grade, subject;        // the weekly count exceeded
    QString classes;               // the classes given too many, as the line names them
    int lessons = 0;               // the most fixed lessons of one class
    bool noCount = false;          // 科目课时 has no row of the grade and subject
};

// A class as lines name it: "高一1班" for class "1班" of 高一, a name that holds its grade as it stands.
QString fullClassName(const QString &grade, const QString &cls);
// The first five names and, after them, how many in all: "甲、乙、丙、丁、戊 等 7 个班".
QString firstFew(const QStringList &names, const QString &unit);
// "星期一" for 1 … "星期日" for 7.
QString weekdayName(int day);

// The classes a fixed row falls on, as the run writes it: "全校" in the grade or the
// class means every class of 教师课程, in a fixed order so that lines read the same
// each time.
std::vector<std::pair<QString, QString>> classesOfFixedRow(const QString &grade, const QString &cls,
                                                           const KnownNames &school);

// One entry per group of classes that the same 固定科目 rows give too many lessons of
// a subject. The rows fall on the classes a run writes them into ("全校" in the grade
// or the class: every class of 教师课程), where the class is taught the subject; a
// subject without a 科目课时 row has no lessons to place, as one whose count is 0, so
// any fixed lesson of it is too many. Cells that are not numbers are left to the row
// checks.
std::vector<FixedOverWeek> fixedLessonsOverWeek(const RowsToCheck &fixed, const KnownNames &school);

} // namespace catalogue
