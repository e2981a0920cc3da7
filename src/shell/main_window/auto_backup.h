#pragma once
// The automatic backup at start: made when the backup cycle has passed since the
// last manual backup. It never writes BackUpDate, so once the cycle has passed every
// start backs up again until the next manual backup; the backups are dated, so these
// copies replace only the same day's and push out only the oldest.

#include <QDate>
#include <QString>
#include <optional>

namespace shell {

struct BackupSettings {
    QString date;  // BackUpDate, "YYYY/MM/DD"
    QString path;  // BackUpPath
    QString cycle; // BackUpCycle, whole days; 0 means never
};

BackupSettings readBackupSettings(); // from Config.ini, section AppVer

// A date as the settings hold it ("2024/03/05", also "2024/3/5" or "2024-03-05").
std::optional<QDate> parseSettingsDate(const QString &text);

// Whether the copy is due on that day.
bool autoBackupDue(const BackupSettings &settings, const QDate &today);

// Makes the dated backup of the databases in BackUpPath when due. True when it was
// made; a failed one leaves the older backups whole and is not reported.
bool runAutoBackup(const BackupSettings &settings, const QDate &today);

} // namespace shell
