#pragma once
// Putting a backup of Database.db back in place of the live file. The chosen file is
// copied beside the live one, and that copy must open read-only as an SQLite database
// that passes its quick check and holds every table and column of this program;
// only then is the live file kept as a dated safety copy and the new one renamed over
// it in one step. A refused or failed restore leaves the live file byte for byte.

#include <QDateTime>
#include <QString>

namespace backup {

// Why the file is not a usable timetable database, or an empty text when it is.
QString checkTimetableDatabase(const QString &file);

// "Database_恢复前_<yyyy-MM-dd_HHmmsszzz>.db": the live file as it was before a restore.
QString safetyCopyName(const QDateTime &when);

// Replaces the live database by the chosen file (the caller has closed every
// connection to it). Keeps the newest keep safety copies beside the live file.
// An empty text on success, else the reason in words for the user.
QString restore(const QString &chosen, const QString &live, const QDateTime &now, int keep);

} // namespace backup
