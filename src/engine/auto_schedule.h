#pragma once
// The scheduling run: load the rules, build an empty grid, place the fixed lessons,
// the double lessons, the rest of those subjects, the combined classes and the
// subjects without doubles, repair clashes in two phases, save 课表 and report.

#include "run_reporter.h"

#include <QStringList>

namespace Module2 {

// Failed: the rules could not be read (their message was shown); nothing was placed
// and 课表 is as it was.
enum class RunOutcome { Finished, Cancelled, AlreadyRunning, Failed };

// Runs on the calling (user-interface) thread. A run started while another is still
// going (from a yield point) returns AlreadyRunning at once and changes nothing.
RunOutcome AutoSchedule(engine::RunReporter &reporter);

} // namespace Module2

namespace engine {
// How a class list is cut into groups of the double-lesson passes, given the number
// of double lessons that fit into a day: the sizes of the groups, in order.
QList<int> groupSizes(int classCount, int doubleSlotsPerDay);
} // namespace engine
