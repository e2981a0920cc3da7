#pragma once
// Checks of a rule row as a whole, beyond its single cells: rows the scheduling run
// cannot honour as the user meant them. More double lessons than lessons, a fixed
// lesson after that weekday's last period, a weekday or period range that runs
// backwards. Every writer of the rule tables refuses such a row.

#include "row_checks.h"

#include <QString>
#include <vector>

namespace catalogue {

struct RowProblem {
    std::size_t row; // index into RowsToCheck::rows
    int column;      // index into the table's columns
    QString what;
};

// The problems of the rows in row order; none for tables without such rules. A cell
// that is not a whole number in range is left to the cell checks.
std::vector<RowProblem> ruleRowProblems(const RowsToCheck &rows, const PeriodLimits &limits);

} // namespace catalogue
