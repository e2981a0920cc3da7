#pragma once
// A restore or backup ended half way (the program killed, the power cut) leaves its
// unfinished copy behind: Database.db.restore beside the live file, or
// Database_<date>.db.part in the backup folder, each as large as the database.
// Nothing but the next start can tell they are abandoned.

#include <QString>
#include <QStringList>

namespace backup {

// Removes the unfinished copies of both databases from the data folder and the
// backup folder (either may be empty). Only the program that holds the data folder
// may call it, before it starts any backup or restore of its own. The removed files.
QStringList removeLeftovers(const QString &dataFolder, const QString &backupFolder);

} // namespace backup
