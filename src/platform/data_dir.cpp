#include "data_dir.h"

#include "write_refusal.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <filesystem>

#ifndef LANXU_TEMPLATE_FROM_BIN
#define LANXU_TEMPLATE_FROM_BIN "../share/lanxu/data"
#endif
#ifndef LANXU_BUILD_TEMPLATE_FROM_BIN
#define LANXU_BUILD_TEMPLATE_FROM_BIN "../data-template"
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

QString templateAt(const QString &dir)
{
    return QFileInfo(dir + QStringLiteral("/Database.db")).isFile() ? dir : QString();
}

// Makes the folder and the folders above it; false with the reason in `error`.
bool makeFolder(const QString &dir, QString *error)
{
    std::error_code code;
    std::filesystem::create_directories(QFile::encodeName(dir).toStdString(), code);
    if (!code && QFileInfo(dir).isDir())
        return true;
    const QString raw = code ? QString::fromLocal8Bit(std::strerror(code.value()))
                             : QString::fromLocal8Bit(std::strerror(ENOTDIR));
    return fail(error, notSavedMessage(QStringLiteral("无法建立数据文件夹：%1").arg(QDir::toNativeSeparators(dir)),
                                       raw));
}

// Whether the folder holds either of the school's databases: then it is someone's
// data, whatever else lies beside them.
bool holdsDatabase(const QString &dir)
{
    return QFileInfo::exists(dir + QStringLiteral("/Database.db")) || QFileInfo::exists(dir + QStringLiteral("/main.db"));
}

} // namespace

QString installedTemplateDir(const QString &programDir)
{
    return templateAt(QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(LANXU_TEMPLATE_FROM_BIN)));
}

QString templateDirFor(const QString &programDir)
{
    const QString installed = installedTemplateDir(programDir);
    return !installed.isEmpty()
        ? installed
        : templateAt(QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(LANXU_BUILD_TEMPLATE_FROM_BIN)));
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
        if (!makeFolder(QFileInfo(target).absolutePath(), error))
            return false;
        if (QFile in(file); !in.copy(target))
            return fail(error, notSavedMessage(QStringLiteral("无法复制文件：%1 → %2")
                                                   .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(target)),
                                               in.errorString()));
        // Installed files may be read-only; the user's copy is his to change.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return true;
}

bool prepareDataDir(QString *error)
{
    const QString dir = dataDir();
    const QString templateDir = templateDirFor(programDir());
    // A folder with a database is someone's data, the more so when it lacks a file (a
    // folder brought over with only main.db): it is filled around what it has. Where it
    // cannot be written, it opens as it stands and the start says why nothing can be
    // saved there.
    const bool someonesData = QFileInfo(dir).isDir() && holdsDatabase(dir);
    QString fillError;
    const bool filled = (someonesData || makeFolder(dir, &fillError))
        && (templateDir.isEmpty() || copyMissingFiles(templateDir, dir, &fillError));
    if (!filled && !someonesData)
        return fail(error, fillError);
    return true;
}

} // namespace platform
