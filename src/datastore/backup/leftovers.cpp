#include "leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace backup {

QStringList removeLeftovers(const QString &dataFolder, const QString &backupFolder)
{
    // The copy a restore checks before renaming it over the live file, and the
    // staged file of every copy of a database (dated backups, safety copies before a
    // restore).
    static const QRegularExpression unfinished(QStringLiteral("^(Database|main)(\\.db\\.restore|_.+\\.db\\.part)$"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList removed;
    for (const QString &folder : {dataFolder, backupFolder}) {
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            continue;
        const QDir dir(folder);
        for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden)) {
            const QString path = dir.filePath(name);
            if (unfinished.match(name).hasMatch() && QFile::remove(path))
                removed << path;
        }
    }
    return removed;
}

} // namespace backup
