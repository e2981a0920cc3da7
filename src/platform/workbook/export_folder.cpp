#include "export_folder.h"

#include "platform/dialogs.h"
#include "platform/file_replace.h"
#include "platform/shell.h"
#include "platform/workbook/workbook_writer.h"
#include "platform/write_refusal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace platform {

namespace {

QString safeFileStem(const QString &description)
{
    QString stem;
    for (const QChar ch : description)
        stem += (ch.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(ch)) ? QLatin1Char('_') : ch;
    stem = stem.trimmed();
    while (stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    if (stem.size() > 80)
        stem.truncate(80);
    return stem.isEmpty() ? QStringLiteral("导出") : stem;
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Makes the export folder; empty with the system's reason when it cannot be made.
QString makeExportDir(QString *reason);

QString noExportFile(const QString &folder, const QString &reason)
{
    const QString text = QStringLiteral("无法在导出文件夹中建立文件：%1").arg(QDir::toNativeSeparators(folder));
    return reason.isEmpty() ? text : text + QStringLiteral("：") + reason;
}

// The folder's name, made or not.
QString exportFolderPath()
{
    QString dir = qEnvironmentVariable("LANXU_EXPORT_DIR");
    if (dir.isEmpty()) {
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty())
            documents = QDir::homePath();
        dir = QDir(documents).filePath(QStringLiteral("导出"));
    }
    return QDir(dir).absolutePath();
}

// An export is written under a name of this program's process and given its final
// name only when whole, so that a kill half way leaves no file that looks like an
// export; the next start removes what a killed program left.
const QString UnfinishedPrefix = QStringLiteral(".lanxu-export-");

QString systemText(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

// Flushes a finished file to the disk: a rename is kept only with its content.
QString syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const int code = errno;
        if (fd >= 0)
            ::close(fd);
        return systemText(code);
    }
    ::close(fd);
    return {};
}

// Gives the finished file the first free name "<base>[ (n)].<suffix>", never over a
// file that is there. The final path, or empty with the reason in `reason`.
QString giveFinalName(const QString &finished, const QString &dir, const QString &base, const QString &suffix,
                      QString *reason)
{
    const QByteArray from = QFile::encodeName(finished);
    for (int n = 1; n <= 1000; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
        const QString path = QDir(dir).filePath(name + QLatin1Char('.') + suffix);
        const QByteArray to = QFile::encodeName(path);
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return path;
        if (errno == EEXIST)
            continue;
        // A file system without the no-replace rename: a hard link refuses a taken name
        // as well.
        if (errno != EINVAL && errno != ENOSYS) {
            *reason = systemText(errno);
            return {};
        }
        if (::link(from.constData(), to.constData()) == 0) {
            ::unlink(from.constData());
            return path;
        }
        if (errno == EEXIST)
            continue;
        // Nor links (a FAT stick): the name is taken only when free.
        if (!QFileInfo::exists(path) && ::rename(from.constData(), to.constData()) == 0)
            return path;
        *reason = systemText(errno);
        return {};
    }
    *reason = systemText(EEXIST);
    return {};
}

// Writes a new file of the export folder through `write`, which fills the path it is
// given. The final path, or empty with `error` set.
QString exportFile(const QString &description, const QString &suffix,
                   const std::function<bool(const QString &, QString *)> &write, QString *error)
{
    QString folderError;
    const QString dir = makeExportDir(&folderError);
    if (dir.isEmpty()) {
        fail(error, noExportFile(exportFolderPath(), folderError));
        return {};
    }
    // Made with the permissions of any new file of the user's (a temporary file's
    // would keep the export from others who share the computer).
    QString unfinished;
    for (int attempt = 0; unfinished.isEmpty(); ++attempt) {
        const QString name = UnfinishedPrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-')
            + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part");
        QFile file(QDir(dir).filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            unfinished = file.fileName();
        else if (!file.exists() || attempt == 100) {
            fail(error, noExportFile(dir, file.errorString()));
            return {};
        }
    }
    const QString base = safeFileStem(description) + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!write(unfinished, error)) {
        QFile::remove(unfinished);
        // The user knows the file by the name it was to have, not by the temporary one.
        if (error)
            error->replace(unfinished, QDir(dir).filePath(base + QLatin1Char('.') + suffix));
        return {};
    }
    QString reason = syncFile(unfinished);
    const QString path = reason.isEmpty() ? giveFinalName(unfinished, dir, base, suffix, &reason) : QString();
    if (path.isEmpty()) {
        QFile::remove(unfinished);
        fail(error, noExportFile(dir, reason));
    }
    return path;
}

void sayWhereSaved(const QString &path)
{
    dialogs().msgBox(QStringLiteral("文件已导出到：\n%1\n\n找不到能打开它的程序，请用电子表格程序打开此文件。")
                         .arg(QDir::toNativeSeparators(path)),
                     MsgButtons::OK, MsgIcon::Information);
}

// Shows the new file. Where the desktop cannot show it (no opener, or an opener that
// starts and then finds no program for it), the user is told where it was saved
// instead of seeing the export do nothing.
void showExported(const QString &path)
{
    if (!shell().showFile(path, [path] { sayWhereSaved(path); }))
        sayWhereSaved(path);
}

} // namespace

QString exportDir()
{
    QString reason;
    return makeExportDir(&reason);
}

namespace {

QString makeExportDir(QString *reason)
{
    const QString dir = exportFolderPath();
    std::error_code code;
    std::filesystem::create_directories(QFile::encodeName(dir).toStdString(), code);
    if (!code && QFileInfo(dir).isDir())
        return dir;
    *reason = systemText(code ? code.value() : ENOTDIR);
    return {};
}

} // namespace

QString exportWorkbook(const WorkbookWriter &workbook, const QString &description, QString *error)
{
    const QString path = exportFile(description, QStringLiteral("xlsx"),
                                    [&](const QString &unfinished, QString *why) { return workbook.save(unfinished, why); },
                                    error);
    if (!path.isEmpty())
        showExported(path);
    return path;
}

QString exportCopy(const QString &source, const QString &description, QString *error)
{
    if (!QFileInfo(source).isFile()) {
        fail(error, QStringLiteral("找不到文件：%1").arg(QDir::toNativeSeparators(source)));
        return {};
    }
    const QString path = exportFile(description, QFileInfo(source).suffix(),
                                    [&](const QString &unfinished, QString *why) {
                                        const QString reason = writeCopy(source, unfinished);
                                        return reason.isEmpty() || fail(why, reason);
                                    },
                                    error);
    if (!path.isEmpty())
        showExported(path);
    return path;
}

void removeUnfinishedExports()
{
    const QDir dir(exportFolderPath());
    // Unfinished workbooks, and the folders of their temporary parts.
    for (const QFileInfo &left :
         dir.entryInfoList({UnfinishedPrefix + QLatin1Char('*')}, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        // Only a program that is gone: another program may be exporting right now.
        const qint64 pid = left.fileName().mid(UnfinishedPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong();
        if (pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM))
            continue;
        if (left.isDir())
            QDir(left.filePath()).removeRecursively();
        else
            QFile::remove(left.filePath());
    }
}

QString exportFailedMessage(const QString &description, const QString &error)
{
    return notSavedMessage(QStringLiteral("%1没有导出。").arg(description), error);
}

} // namespace platform
