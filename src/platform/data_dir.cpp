#include "data_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#ifndef LANXU_TEMPLATE_FROM_BIN
#define LANXU_TEMPLATE_FROM_BIN "../share/lanxu/data"
#endif

namespace platform {

namespace {

QString programDir()
{
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

} // namespace

QString installedTemplateDir(const QString &programDir)
{
    const QString dir = QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(LANXU_TEMPLATE_FROM_BIN));
    return QFileInfo(dir + QStringLiteral("/Database.db")).isFile() ? dir : QString();
}

QString userDataDir()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QStringLiteral("/岚序排课"));
}

QString dataDirFor(const QString &programDir)
{
    const QString fromEnv = qEnvironmentVariable("LANXU_DATA_DIR");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    const QString besideProgram = QDir::cleanPath(programDir + QStringLiteral("/data"));
    if (QFileInfo(besideProgram).isDir() || installedTemplateDir(programDir).isEmpty())
        return besideProgram;
    return userDataDir();
}

QString dataDir()
{
    if (qEnvironmentVariableIsSet("LANXU_DATA_DIR") || !QCoreApplication::instance())
        return dataDirFor(programDir());
    // The program's folder and its layout do not change while it runs.
    static const QString resolved = dataDirFor(programDir());
    return resolved;
}

QString dataFile(const QString &relativePath)
{
    QString rel = relativePath;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return QDir::cleanPath(dataDir() + QLatin1Char('/') + rel);
}

QString importTemplatesFolderName() { return QStringLiteral("模板"); }

QString importTemplatesDir() { return dataFile(importTemplatesFolderName()); }

bool copyMissingFiles(const QString &from, const QString &to, QString *error)
{
    const QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = QDir::cleanPath(to + QLatin1Char('/') + source.relativeFilePath(file));
        if (QFileInfo::exists(target))
            continue;
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return fail(error, QStringLiteral("无法建立文件夹：") + QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return fail(error, QStringLiteral("无法复制文件：") + file + QStringLiteral(" → ") + target);
        // Installed files may be read-only; the user's copy is his to change.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return true;
}

bool prepareDataDir(QString *error)
{
    const QString templateDir = installedTemplateDir(programDir());
    const QString dir = dataDir();
    if (templateDir.isEmpty() || dir != userDataDir())
        return true;
    if (!QDir().mkpath(dir))
        return fail(error, QStringLiteral("无法建立数据文件夹：") + dir);
    return copyMissingFiles(templateDir, dir, error);
}

} // namespace platform
