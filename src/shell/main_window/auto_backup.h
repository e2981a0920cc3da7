#pragma once
// The automatic copy of Database.db at start: made when the backup cycle has passed
// since the last manual backup. It never writes BackUpDate, so once the cycle has
// passed every start copies again until the next manual backup.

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

// Copies Database.db over <BackUpPath>/Database.db when due. True when a copy was
// made; a failed copy leaves any older backup whole and is not reported.
bool runAutoBackup(const BackupSettings &settings, const QDate &today);

} // namespace shell
