#include "auto_backup.h"

#include "datastore/backup/backup_files.h"
#include "datastore/ini.h"
#include "platform/data_dir.h"

#include <QRegularExpression>
#include <cmath>

namespace shell {

BackupSettings readBackupSettings()
{
    BackupSettings s;
    s.date = settings::appVer(QStringLiteral("BackUpDate"));
    s.path = settings::appVer(QStringLiteral("BackUpPath"));
    s.cycle = settings::appVer(QStringLiteral("BackUpCycle"));
    return s;
}

std::optional<QDate> parseSettingsDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{4})([/\\-.])(\\d{1,2})\\2(\\d{1,2})\\s*$"));
    const auto m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    return date.isValid() ? std::optional(date) : std::nullopt;
}

bool autoBackupDue(const BackupSettings &s, const QDate &today)
{
    bool numeric = false;
    const double cycle = s.cycle.trimmed().toDouble(&numeric);
    if (!numeric || cycle == 0 || s.date.isEmpty())
        return false;
    const auto date = parseSettingsDate(s.date);
    if (!date)
        return false;
    // The cycle is taken as a 16-bit whole number, halves to even; one that does not
    // fit makes no copy.
    const double days = std::nearbyint(cycle);
    if (days < -32768 || days > 32767)
        return false;
    return date->daysTo(today) >= days && !s.path.isEmpty();
}

bool runAutoBackup(const BackupSettings &s, const QDate &today)
{
    if (!autoBackupDue(s, today))
        return false;
    // A copy that fails half way must not destroy the backups that are already there.
    return backup::backUp(platform::dataDir(), s.path, today, backup::keepCount()).isEmpty();
}

} // namespace shell
