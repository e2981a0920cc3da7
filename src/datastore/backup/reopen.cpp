#include "reopen.h"

#include "datastore/database.h"
#include "datastore/rule_model.h"

namespace backup {

void reopenTimetableDatabase()
{
    Module1::CloseDatabase();
    Module1::OpenDatabase();
    // The rules and the grid are loaded together, by the timetable window or a run;
    // what was never loaded loads from the new file when first needed.
    if (Module2::ScheduleGrid().isEmpty())
        return;
    Module2::LoadAllRules();
    if (!Module2::LoadTimetableGrid())
        Module2::ScheduleGrid().RemoveAll();
}

} // namespace backup
