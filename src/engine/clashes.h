#pragma once
// Clash detection and the conflict report over a timetable. The repairs' list gives
// the results of a pairwise scan in its order (including how the scan records and
// skips the cells of double lessons); the report marks each cell that clashes. Both
// compare each cell only with the cells of the same teacher in the same slot; a lesson
// without a teacher (empty or blank 教师) has nobody and never clashes.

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
// a blocked or teacher-unavailable time too: grid key → code and cell value. A clash
// is a teacher in two classes (of any grade) at one time, unless the two lessons are
// one combined lesson of a 合班 row; an exclusion is broken by a lesson while the
// excluded colleague teaches anywhere. Lessons typed in by hand count alike. Two
// double lessons that meet are marked whole, each with its own other half (see
// doublePartner). The repairs work on the shorter list above, which names a double
// lesson by one half; a finished run counts these.
platform::OrderedDict<> ClashCells(const datastore::RuleSet &rules, const datastore::Timetable &grid);

// Every cell that breaks a rule: grid key → code and cell value, the codes "1_"
// teacher clash, "2_" blocked time, "3_" teacher unavailable, "4_" exclusion.
platform::OrderedDict<> CheckConflicts(const datastore::RuleSet &rules, const datastore::Timetable &grid);

} // namespace Module2
