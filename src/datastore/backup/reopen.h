#pragma once
// After the database file was replaced under the program: the shared connection
// and everything loaded from the old file must go, or a window would later write
// old data over the new file.

namespace backup {

// Closes and reopens the shared connection to Database.db and, when a timetable grid
// was loaded, reloads the rules and the grid from the new file (the grid is dropped
// when the new file's timetable cannot be read whole, so the next window loads it).
void reopenTimetableDatabase();

} // namespace backup
