#pragma once
// Putting a backup of a database (Database.db, or main.db of the invigilation and
// scores) back in place of the live file. The chosen file is copied beside the live
// one, and that copy must open read-only as an SQLite database that passes its quick
// check and holds every table and column of this program's database of that name;
// only then is the live file kept as a dated safety copy and the new one renamed over
// it in one step. A refused or failed restore leaves the live file byte for byte.

#include "datastore/catalogue/tables.h"

#include <QDateTime>
#include <QString>

namespace backup {

// Why the file is not a usable database of the given kind, or an empty text when it is.
QString checkDatabase(const QString &file, catalogue::Db kind);

// The data folder's file a backup restores, from the backup's name: main.db for the
// copies of main.db (main_<date>.db, main_恢复前_….db), else Database.db.
QString restoredFileName(const QString &backupFile);

// "<base>_恢复前_<yyyy-MM-dd_HHmmsszzz>.db": the live file as it was before a restore
// (base: Database or main).
QString safetyCopyName(const QString &base, const QDateTime &when);

// Replaces the live database (Database.db or main.db, which also says what the
// chosen file must hold) by the chosen file; the caller has closed every connection
// to it. Keeps the newest keep safety copies beside the live file. An empty text on
// success, else the reason in words for the user.
QString restore(const QString &chosen, const QString &live, const QDateTime &now, int keep);

} // namespace backup
