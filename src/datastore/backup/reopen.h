#pragma once
// After the database file was replaced under the program: the shared connection
// and everything loaded from the old file must go, or a window would later write
// old data over the new file.

namespace backup {

// Closes and reopens the shared connection to Database.db. What the school loaded
// from the old file is the school's to read again (session::School::reload).
void reopenTimetableDatabase();

} // namespace backup
