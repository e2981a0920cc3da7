#pragma once
// Checks of a rule row as a whole, beyond its single cells: rows the scheduling run
// cannot honour as the user meant them. More double lessons than lessons, a fixed
// lesson after that weekday's last period, more fixed lessons than the weekly count,
// a weekday or period range that runs backwards, fixed lessons that put one teacher in
// two classes at once, replace each other or contradict an exclusion, a weekly count
// below the fixed lessons; and, against the school, a row whose reach is empty: the
// lessons (class, day, period, subject or teacher) of the school that its columns
// together could constrain, counted from the weekly lessons. A row naming no grade,
// class, subject, group or teacher of the school, a subject no class of the row has
// lessons of, days on which none of its classes has the periods it names, a teacher
// excluded from themself, a combined row whose classes' week is already taken, the
// days and counts of a grade no class is in, classes of a grade without days or
// counts: such a row cannot act. Every writer refuses such a row (an entry window
// saves days and counts of a grade no class has yet, and names them); the run goes
// ahead over the rows that cannot act, leaving them out, and names them.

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
    // More rows that give the problem together with `row`, named beside it.
    std::vector<std::size_t> alsoRows = {};
};

// The problems of the rows in row order; none for tables without such rules. A cell
// that is not a whole number in range is left to the cell checks. Names are judged
// only when the rows come with the school's names (RowsToCheck::known) and it has
// teaching rows.
// Whether the table's rows are judged against the school's names.
bool judgesNames(const Table &table);

std::vector<RowProblem> ruleRowProblems(const RowsToCheck &rows, const PeriodLimits &limits, unsigned skip = 0);

} // namespace catalogue
