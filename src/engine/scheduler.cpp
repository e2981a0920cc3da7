#include "engine.h"

namespace engine {

Scheduler::Scheduler(const RuleSet &rules, Timetable &grid, RunReporter *reporter)
    : rules_(rules), grid_(grid), reporter_(reporter), remaining_(rules.RemainingTable())
{
}

} // namespace engine
