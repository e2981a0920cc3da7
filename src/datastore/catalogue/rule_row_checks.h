#pragma once
// Checks of a rule row as a whole, beyond its single cells: rows the scheduling run
// cannot honour as the user meant them. More double lessons than lessons, a fixed
// lesson after that weekday's last period, a weekday or period range that runs
// backwards; and, against the school's own names, a row that names no grade, class,
// subject, group or teacher of the school, so that it cannot act. Every writer of the
// rule tables refuses such a row; the run goes ahead over the rows that cannot act,
// leaving them out, and names them.

#include "row_checks.h"

#include <QString>
#include <vector>

namespace catalogue {

struct RowProblem {
    std::size_t row; // index into RowsToCheck::rows
    int column;      // index into the table's columns
    QString what;
    // The run can go ahead without the row (or the piece of it) named: it cannot act.
    bool runGoesOn = false;
};

// The problems of the rows in row order; none for tables without such rules. A cell
// that is not a whole number in range is left to the cell checks. Names are judged
// only when the rows come with the school's names (RowsToCheck::known) and it has
// teaching rows.
// Whether the table's rows are judged against the school's names.
bool judgesNames(const Table &table);

std::vector<RowProblem> ruleRowProblems(const RowsToCheck &rows, const PeriodLimits &limits);

} // namespace catalogue
