#pragma once
// The rows of 科目顺序 against the school: each subject of the school stands there at
// most once, and only subjects the school has, each under a number of its own. A
// subject named twice, one the school does not have, or a number given twice gives
// the workload lists a wrong order or heading (a subject's teachers listed under
// another subject): every writer refuses such a row, and the run goes
// ahead without it and names it.

#include "rule_row_checks.h"

#include <QHash>

namespace catalogue {

std::vector<RowProblem> subjectOrderProblems(const RowsToCheck &rows);

// 科目顺序 as the run reads it: the rows none of those problems names (of a subject or
// a number given twice, the first row), each subject with its whole number.
struct SubjectOrder {
    QHash<QString, int> numberOf;
    QHash<int, QString> subjectOf;
};
SubjectOrder subjectOrderKept(const RowsToCheck &rows);

} // namespace catalogue
