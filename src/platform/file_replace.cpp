#include "file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString failure(const QString &step, const QString &path, int error)
{
    return QStringLiteral("%1 %2：%3").arg(step, QDir::toNativeSeparators(path), systemText(error));
}

QString cannotWrite(const QString &path, int error) { return failure(QStringLiteral("无法写入"), path, error); }

// Writes every byte. A disk that fills up first accepts part of a write and refuses
// only the next one, which gives the reason.
bool writeAll(int fd, const char *data, qint64 size, int *error)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            *error = written < 0 ? errno : EIO;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// The permission bits a replacement keeps: the target's own, or the usual ones
// (less the umask) for a new file.
mode_t modeFor(const QString &target)
{
    struct stat info {};
    return ::stat(QFile::encodeName(target).constData(), &info) == 0 ? (info.st_mode & 07777) : 0666;
}

// Creates path anew, lets fill write into it, then syncs and closes it, each step
// checked. An empty text, else the reason; on failure no file is left.
QString writeNewFile(const QString &path, mode_t mode, const std::function<QString(int fd)> &fill)
{
    const QByteArray name = QFile::encodeName(path);
    ::unlink(name.constData());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return failure(QStringLiteral("无法建立"), path, errno);
    if (mode != 0666)
        ::fchmod(fd, mode);
    QString reason = fill(fd);
    if (reason.isEmpty() && ::fsync(fd) != 0)
        reason = cannotWrite(path, errno);
    if (::close(fd) != 0 && reason.isEmpty())
        reason = cannotWrite(path, errno);
    if (!reason.isEmpty())
        ::unlink(name.constData());
    return reason;
}

QString writeBytes(const QString &path, mode_t mode, const QByteArray &content)
{
    return writeNewFile(path, mode, [&](int fd) {
        int error = 0;
        return writeAll(fd, content.constData(), content.size(), &error) ? QString() : cannotWrite(path, error);
    });
}

QString syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return cannotWrite(path, errno);
    QString reason;
    if (::fsync(fd) != 0)
        reason = cannotWrite(path, errno);
    if (::close(fd) != 0 && reason.isEmpty())
        reason = cannotWrite(path, errno);
    return reason;
}

QString copyInto(const QString &source, const QString &path, mode_t mode)
{
    if (source.isEmpty() || !QFileInfo(source).isFile())
        return QStringLiteral("文件不存在: %1").arg(source);
    const int in = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failure(QStringLiteral("无法读取"), source, errno);
    const QString reason = writeNewFile(path, mode, [&](int out) {
        QByteArray block(1 << 20, Qt::Uninitialized);
        for (;;) {
            const ssize_t got = ::read(in, block.data(), size_t(block.size()));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return failure(QStringLiteral("无法读取"), source, errno);
            if (got == 0)
                return QString();
            int error = 0;
            if (!writeAll(out, block.constData(), got, &error))
                return cannotWrite(path, error);
        }
    });
    ::close(in);
    return reason;
}

// A file that may not be written keeps its content, as the folder's permissions alone
// would not stop a rename over it.
QString refusedTarget(const QString &target)
{
    const QByteArray name = QFile::encodeName(target);
    if (QFileInfo(target).isDir())
        return failure(QStringLiteral("无法替换"), target, EISDIR);
    if (::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0)
        return failure(QStringLiteral("无法替换"), target, errno);
    return {};
}

// A link is followed to the file it names (even one not made yet), as the user who
// linked a settings file elsewhere expects that file to change, not the link.
QString followLinks(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 40 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? path : file.filePath();
}

} // namespace

StagedFile::StagedFile(const QString &target)
    : target_(followLinks(target)), staged_(target_ + QStringLiteral(".part"))
{
}

StagedFile::~StagedFile()
{
    if (pending_)
        QFile::remove(staged_);
}

QString StagedFile::write(const QByteArray &content)
{
    if (QString refused = refusedTarget(target_); !refused.isEmpty())
        return refused;
    const QString reason = writeBytes(staged_, modeFor(target_), content);
    pending_ = reason.isEmpty();
    return reason;
}

QString StagedFile::copyFrom(const QString &source)
{
    if (QString refused = refusedTarget(target_); !refused.isEmpty())
        return refused;
    const QString reason = copyInto(source, staged_, modeFor(target_));
    pending_ = reason.isEmpty();
    return reason;
}

QString StagedFile::build(const std::function<QString(const QString &path)> &build)
{
    if (QString refused = refusedTarget(target_); !refused.isEmpty())
        return refused;
    QString reason = writeBytes(staged_, modeFor(target_), {});
    if (reason.isEmpty())
        reason = build(staged_);
    if (reason.isEmpty())
        reason = syncFile(staged_);
    if (!reason.isEmpty())
        QFile::remove(staged_);
    pending_ = reason.isEmpty();
    return reason;
}

QString StagedFile::replaceTarget()
{
    if (!pending_)
        return QStringLiteral("没有写好的文件可以替换 %1").arg(QDir::toNativeSeparators(target_));
    pending_ = false;
    return renameOver(staged_, target_);
}

QString replaceFile(const QString &target, const QByteArray &content)
{
    StagedFile file(target);
    const QString reason = file.write(content);
    return reason.isEmpty() ? file.replaceTarget() : reason;
}

QString writeCopy(const QString &source, const QString &copy) { return copyInto(source, copy, 0666); }

QString renameOver(const QString &finished, const QString &target)
{
    if (::rename(QFile::encodeName(finished).constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        QFile::remove(finished);
        return failure(QStringLiteral("无法替换"), target, error);
    }
    // The rename itself must reach the disk too, or a power cut could bring back the old name.
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return {};
}

QString copyFileOver(const QString &source, const QString &target)
{
    StagedFile file(target);
    const QString reason = file.copyFrom(source);
    return reason.isEmpty() ? file.replaceTarget() : reason;
}

} // namespace platform
