#include "instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr int ConnectMs = 2000;

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

// Why nothing can be written in the folder: the lock file does not say, so a small
// file is written and removed again, and the file library's text kept.
QString writeFailure(const QString &folder)
{
    QFile probe(QDir(folder).filePath(QStringLiteral(".lanxu-write-test")));
    QString reason;
    if (!probe.open(QIODevice::WriteOnly | QIODevice::Truncate) || probe.write(QByteArray(4096, '\0')) < 0
        || !probe.flush())
        reason = probe.errorString();
    probe.close();
    probe.remove();
    if (!QFileInfo(folder).isDir())
        return QString::fromLocal8Bit(std::strerror(ENOENT));
    return reason.isEmpty() ? QString::fromLocal8Bit(std::strerror(ENOSPC)) : reason;
}

} // namespace

InstanceLock::InstanceLock(const QString &dataFolder)
    : folder_(canonicalFolder(dataFolder)), lock_(QDir(folder_).filePath(QStringLiteral("lanxu.lock")))
{
    // A lock is stale only when the program that wrote it is gone: a program left
    // open for days keeps its folder.
    lock_.setStaleLockTime(0);
}

InstanceLock::~InstanceLock()
{
    server_.close();
    lock_.unlock();
}

QString InstanceLock::serverName(const QString &dataFolder)
{
    const QByteArray hash = QCryptographicHash::hash(canonicalFolder(dataFolder).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("lanxu-") + QString::fromLatin1(hash.toHex().left(24));
}

InstanceLock::Claim InstanceLock::acquire()
{
    lockFailure_.clear();
    if (lock_.isLocked() || lock_.tryLock(0))
        return Claim::Held;
    if (lock_.error() == QLockFile::LockFailedError)
        return Claim::HeldByAnother;
    lockFailure_ = writeFailure(folder_);
    return Claim::NoLockFile;
}

void InstanceLock::listen(std::function<void()> onAsked)
{
    onAsked_ = std::move(onAsked);
    if (server_.isListening())
        return;
    const QString name = serverName(folder_);
    // A socket file left by a program that died would refuse the name; this program
    // holds the folder, so no living holder listens on it.
    QLocalServer::removeServer(name);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name))
        return;
    // The connection itself is the request: there is nothing else a later start asks.
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] {
        bool asked = false;
        while (QLocalSocket *socket = server_.nextPendingConnection()) {
            socket->abort();
            socket->deleteLater();
            asked = true;
        }
        if (asked && onAsked_)
            onAsked_();
    });
}

bool InstanceLock::askHolderToComeForward()
{
    QLocalSocket socket;
    socket.connectToServer(serverName(folder_));
    const bool reached = socket.waitForConnected(ConnectMs);
    socket.abort();
    return reached;
}

} // namespace platform
