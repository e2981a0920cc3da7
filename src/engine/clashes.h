#pragma once
// Clash detection and the conflict report over a timetable. Both give the results
// of a pairwise scan in its order (including how the scan records and skips the
// cells of double lessons) while comparing each cell only with the cells of the same
// teacher in the same slot.

#include "platform/ordered_dict.h"

namespace datastore {
class RuleSet;
class Timetable;
} // namespace datastore

namespace Module2 {

// Cells in which a teacher teaches two classes at once or breaks an exclusion:
// grid key → cell value, in the order found.
platform::OrderedDict<> FindTeacherClashes(const datastore::RuleSet &rules, const datastore::Timetable &grid);

// The cells the conflict report colours for a teacher clash or an exclusion, those in
// a blocked or teacher-unavailable time too: grid key → code and cell value. The
// repairs work on the shorter list above, which names a double lesson by one half;
// a finished run counts these.
platform::OrderedDict<> ClashCells(const datastore::RuleSet &rules, const datastore::Timetable &grid);

// Every cell that breaks a rule: grid key → code and cell value, the codes "1_"
// teacher clash, "2_" blocked time, "3_" teacher unavailable, "4_" exclusion.
platform::OrderedDict<> CheckConflicts(const datastore::RuleSet &rules, const datastore::Timetable &grid);

} // namespace Module2
