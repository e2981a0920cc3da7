#pragma once
// Fixed lessons against the weekly count: a class whose fixed lessons of a subject
// outnumber that subject's 课时 would end the week with more lessons than the count,
// whatever the run does with the rest.

#include "row_checks.h"

#include <QStringList>

namespace catalogue {

// One line per group of classes that the same 固定科目 rows give too many lessons of
// a subject, naming those rows and the 科目课时 row. The rows fall on the classes a
// run writes them into ("全校" in the grade or the class: every class of 教师课程),
// where the class is taught the subject; a subject without a 科目课时 row has no
// count to exceed. Cells that are not numbers are left to the row checks.
QStringList fixedLessonsOverWeek(const RowsToCheck &fixed, const RowsToCheck &weekly, const RowsToCheck &teaching);

} // namespace catalogue
