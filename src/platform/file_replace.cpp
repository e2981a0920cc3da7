#include "file_replace.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace platform {

namespace {

// Flushes a file or folder to the disk; an empty text or the reason.
QString syncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const int rc = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    return rc == 0 ? QString() : QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString writeCopy(const QString &source, const QString &copy)
{
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return QStringLiteral("文件不存在: %1").arg(source);
    QFile::remove(copy);
    // Copied by hand rather than by QFile::copy, so that the reason is the system's
    // own for the step that failed (a full disk, a read-only folder).
    QFile in(source), out(copy);
    QString reason;
    if (!in.open(QIODevice::ReadOnly))
        reason = in.errorString();
    else if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        reason = out.errorString();
    while (reason.isEmpty() && !in.atEnd()) {
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                reason = in.errorString();
            break;
        }
        if (out.write(block) != block.size())
            reason = out.errorString();
    }
    if (reason.isEmpty() && !out.flush())
        reason = out.errorString();
    out.close();
    if (reason.isEmpty())
        reason = syncPath(copy, O_RDONLY);
    if (!reason.isEmpty())
        QFile::remove(copy);
    return reason;
}

QString renameOver(const QString &finished, const QString &target)
{
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(finished).toStdString(), QFile::encodeName(target).toStdString(), error);
    if (error) {
        QFile::remove(finished);
        return QString::fromLocal8Bit(error.message());
    }
    // The rename itself must reach the disk too, or a power cut could bring back the old name.
    syncPath(QFileInfo(target).absolutePath(), O_RDONLY | O_DIRECTORY);
    return {};
}

QString copyFileOver(const QString &source, const QString &target)
{
    const QString partial = target + QStringLiteral(".part");
    const QString reason = writeCopy(source, partial);
    return reason.isEmpty() ? renameOver(partial, target) : reason;
}

} // namespace platform
