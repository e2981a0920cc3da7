#include "export_folder.h"

#include "platform/dialogs.h"
#include "platform/file_replace.h"
#include "platform/shell.h"
#include "platform/workbook/workbook_writer.h"
#include "platform/write_refusal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

QString noExportFile(const QString &reason)
{
    const QString text = QStringLiteral("无法在导出文件夹中建立文件：%1").arg(QDir::toNativeSeparators(exportDir()));
    return reason.isEmpty() ? text : text + QStringLiteral("：") + reason;
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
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
    QString dir = qEnvironmentVariable("LANXU_EXPORT_DIR");
    if (dir.isEmpty()) {
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (documents.isEmpty())
            documents = QDir::homePath();
        dir = QDir(documents).filePath(QStringLiteral("导出"));
    }
    return QDir().mkpath(dir) ? QDir(dir).absolutePath() : QString();
}

QString reserveExportPath(const QString &description, const QString &suffix, QString *error)
{
    const QString dir = exportDir();
    if (dir.isEmpty()) {
        fail(error, noExportFile({}));
        return {};
    }
    const QString base = safeFileStem(description) + QLatin1Char(' ')
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n <= 1000; ++n) {
        const QString name = n == 1 ? base : QStringLiteral("%1 (%2)").arg(base).arg(n);
        const QString path = QDir(dir).filePath(name + QLatin1Char('.') + suffix);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (file.error() != QFileDevice::OpenError || !file.exists()) {
            fail(error, noExportFile(file.errorString()));
            return {};
        }
    }
    fail(error, noExportFile({}));
    return {};
}

QString exportWorkbook(const WorkbookWriter &workbook, const QString &description, QString *error)
{
    const QString path = reserveExportPath(description, QStringLiteral("xlsx"), error);
    if (path.isEmpty())
        return {};
    if (!workbook.save(path, error))
        return {};
    showExported(path);
    return path;
}

QString exportCopy(const QString &source, const QString &description, QString *error)
{
    if (!QFileInfo(source).isFile()) {
        fail(error, QStringLiteral("找不到文件：%1").arg(source));
        return {};
    }
    const QString path = reserveExportPath(description, QFileInfo(source).suffix(), error);
    if (path.isEmpty())
        return {};
    if (const QString reason = copyFileOver(source, path); !reason.isEmpty()) {
        fail(error, reason);
        QFile::remove(path);
        return {};
    }
    showExported(path);
    return path;
}

QString exportFailedMessage(const QString &description, const QString &error)
{
    return notSavedMessage(QStringLiteral("%1没有导出。").arg(description), error);
}

} // namespace platform
