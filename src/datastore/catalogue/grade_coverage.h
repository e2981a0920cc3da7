#pragma once
// Every class the run should reach is reached: a grade of 教师课程 needs its days in
// 每天课时 and its weekly counts in 科目课时, and a grade of those two tables that no
// 教师课程 row names schedules nothing (most often the same grade spelt otherwise).

#include "row_checks.h"

#include <vector>

namespace catalogue {

struct RowProblem;

// The problems of 每天课时, 科目课时 and 教师课程 rows against the school's other two
// tables (KnownNames::classesOfGrade, dayGrades, hoursGrades); none when the other
// table is empty, which the run names itself. The run goes ahead without such rows.
std::vector<RowProblem> gradeCoverageProblems(const RowsToCheck &rows);

// The lines of the 每天课时 and 科目课时 rows whose grade no 教师课程 row names, as
// problemLine names them; none for other tables.
QStringList gradesNoClassHas(const RowsToCheck &rows);

} // namespace catalogue
