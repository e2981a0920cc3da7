#include "backup_files.h"

#include "database_copy.h"
#include "datastore/ini.h"
#include "platform/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>
#include <utility>
#include <vector>

namespace backup {

namespace {

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QStringList kDatabases = {QStringLiteral("Database"), QStringLiteral("main")};

} // namespace

int keepCount()
{
    bool ok = false;
    const int keep = settings::appVer(QStringLiteral("BackUpKeep")).trimmed().toInt(&ok);
    return ok && keep > 0 ? keep : DefaultKeep;
}

QString datedName(const QString &base, const QDate &day)
{
    return base + QLatin1Char('_') + day.toString(kDateFormat) + QStringLiteral(".db");
}

QStringList datedCopies(const QString &folder, const QString &base)
{
    const QRegularExpression pattern(QStringLiteral("^%1_(\\d{4}-\\d{2}-\\d{2})\\.db$")
                                         .arg(QRegularExpression::escape(base)));
    QStringList names;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        const auto m = pattern.match(name);
        if (m.hasMatch() && QDate::fromString(m.captured(1), kDateFormat).isValid())
            names << name;
    }
    // The date has a fixed width, so the names sort by date.
    std::sort(names.begin(), names.end(), std::greater<>());
    QStringList paths;
    for (const QString &name : names)
        paths << QDir(folder).filePath(name);
    return paths;
}

void removeBeyond(const QStringList &newestFirst, int keep)
{
    for (int i = keep; i < newestFirst.size(); ++i)
        QFile::remove(newestFirst[i]);
}

QString backUp(const QString &dataFolder, const QString &backupFolder, const QDate &day, int keep)
{
    if (backupFolder.isEmpty() || !QFileInfo(backupFolder).isDir())
        return QStringLiteral("备份目录不存在: %1").arg(backupFolder);
    // Both copies are written aside before either replaces a copy of that day or an
    // older one is removed: a disk that fills up on the second leaves the backup
    // folder as it was, so "nothing was backed up" stays true.
    std::vector<std::pair<QString, std::unique_ptr<platform::StagedFile>>> copies;
    for (const QString &base : kDatabases) {
        const QString source = QDir(dataFolder).filePath(base + QStringLiteral(".db"));
        // main.db belongs to the invigilation and scores; a data folder may not have it yet.
        if (base != kDatabases.front() && !QFileInfo::exists(source))
            continue;
        auto copy = std::make_unique<platform::StagedFile>(QDir(backupFolder).filePath(datedName(base, day)));
        if (const QString reason = copyDatabase(source, *copy); !reason.isEmpty())
            return reason;
        copies.emplace_back(base, std::move(copy));
    }
    for (const auto &[base, copy] : copies) {
        if (const QString reason = copy->replaceTarget(); !reason.isEmpty())
            return reason;
        // The copy just made stays even when a wrong clock once wrote later dates.
        QStringList others = datedCopies(backupFolder, base);
        others.removeAll(copy->target());
        removeBeyond(others, keep - 1);
    }
    return {};
}

} // namespace backup
