/*
 * Sets up a scheduler from its rules, grid and reporter, initialising remaining_ from
 * RemainingTable().
 */
#include "engine.h"

namespace engine {

Scheduler::Scheduler(const datastore::RuleSet &rules, datastore::Timetable &grid, RunReporter *reporter)
    : rules_(rules), grid_(grid), reporter_(reporter), remaining_(rules.RemainingTable())
{
}

} // namespace engine
