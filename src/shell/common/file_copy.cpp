/*
 * Replaces a file by copying the source to a sibling ".part" file and renaming that over the
 * target, so a failed copy touches only the sibling.
 */
#include "file_copy.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

namespace shell {

QString renameOver(const QString &finished, const QString &target)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(finished).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (!error)
        return {};
    QFile::remove(finished);
    return QString::fromLocal8Bit(error.message());
}

QString copyFileOver(const QString &source, const QString &target)
{
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return QStringLiteral("文件不存在: %1").arg(source);
    const QString partial = target + QStringLiteral(".part");
    // QFile::copy refuses an existing destination, so a leftover from an interrupted run would
    // block the copy.
    QFile::remove(partial);
    QFile in(source);
    if (!in.copy(partial)) {
        const QString reason = in.errorString();
        QFile::remove(partial);
        return reason;
    }
    return renameOver(partial, target);
}

} // namespace shell
