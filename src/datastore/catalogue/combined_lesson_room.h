#pragma once
// Combined lessons against the week: each 合班科目 row takes one lesson of its subject
// from every class it joins, after the fixed lessons and the double lessons have taken
// theirs, rows in table order. A row that finds a class whose week is already taken
// joins nothing: the run passes it over.

#include "row_checks.h"

#include <utility>
#include <vector>

namespace catalogue {

// The 合班科目 rows that find no lesson left in one of their classes, each with what to
// say of it. The classes are those of the row's grade taught the subject (at least two;
// rows with fewer are named by the row checks); fixed lessons are the school's
// (KnownNames::fixedRows), doubles and weekly counts its 科目课时.
std::vector<std::pair<std::size_t, QString>> combinedRowsWithoutRoom(const RowsToCheck &combined,
                                                                    const KnownNames &school);

} // namespace catalogue
