#pragma once
// Dated backups of the two databases in a folder of the user's choice: each backup
// day has its own files (Database_2026-12-17.db, main_2026-12-17.db), a later backup
// of the same day replaces that day's files, and only the newest few days are kept,
// so a damaged database can never replace every good copy at once.

#include <QDate>
#include <QString>
#include <QStringList>

namespace backup {

constexpr int DefaultKeep = 10;

// How many dated backups to keep: AppVer/BackUpKeep, 10 when unset or not a positive number.
int keepCount();

// "<base>_<yyyy-MM-dd>.db".
QString datedName(const QString &base, const QDate &day);

// Copies Database.db, and main.db when the data folder has one, from the data folder
// into the backup folder under that day's names, then removes the oldest dated copies
// beyond keep. An empty text on success, else the reason (the older backups whole).
QString backUp(const QString &dataFolder, const QString &backupFolder, const QDate &day, int keep);

// The dated copies of one database in a folder, newest first (file paths).
QStringList datedCopies(const QString &folder, const QString &base);

// Removes the oldest files of a list given newest first, beyond keep.
void removeBeyond(const QStringList &newestFirst, int keep);

} // namespace backup
