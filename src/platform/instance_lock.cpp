#include "instance_lock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/types.h>

namespace platform {

namespace {

constexpr int ConnectMs = 2000;
constexpr int HolderAnswerTries = 5;
constexpr int HolderAnswerPauseMs = 300;

QString canonicalFolder(const QString &folder)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

// Why no lock file can be made in the folder: the lock library does not say. A folder
// standing in the lock file's place is named; otherwise a small file is written and
// removed again, and the file library's text kept.
QString writeFailure(const QString &folder, const QString &lockFile)
{
    if (QFileInfo(lockFile).isDir())
        return QStringLiteral("%1：%2").arg(QDir::toNativeSeparators(lockFile),
                                           QString::fromLocal8Bit(std::strerror(EISDIR)));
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

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(4096) : QByteArray();
}

// What a lock file says of its holder, in the lines the lock library writes:
// process id, program name, host name, machine id, boot id.
struct LockHolder {
    qint64 pid = 0;
    QString program;
    QString host;
    QByteArray machineId;
    QByteArray bootId;
};

LockHolder holderOf(const QByteArray &content)
{
    const QList<QByteArray> lines = content.split('\n');
    LockHolder holder;
    holder.pid = lines.value(0).trimmed().toLongLong();
    holder.program = QString::fromUtf8(lines.value(1).trimmed());
    holder.host = QString::fromUtf8(lines.value(2).trimmed());
    holder.machineId = lines.value(3).trimmed();
    holder.bootId = lines.value(4).trimmed();
    return holder;
}

// The program file's name of a running process, as the lock library writes it; empty
// when it cannot be read.
QString programOf(qint64 pid)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    // A program whose file was replaced by an update still runs.
    target.remove(QStringLiteral(" (deleted)"));
    return QFileInfo(target).fileName();
}

bool isRunning(const LockHolder &holder)
{
    if (holder.pid <= 0 || (::kill(pid_t(holder.pid), 0) != 0 && errno != EPERM))
        return false;
    // The number may have been given to another program since.
    const QString running = programOf(holder.pid);
    return holder.program.isEmpty() || running.isEmpty() || running == holder.program;
}

bool isOtherComputer(const LockHolder &holder)
{
    const QByteArray machine = QSysInfo::machineUniqueId();
    if (!holder.machineId.isEmpty() && !machine.isEmpty())
        return holder.machineId != machine;
    return !holder.host.isEmpty() && holder.host != QSysInfo::machineHostName();
}

bool isEarlierBoot(const LockHolder &holder)
{
    const QByteArray boot = QSysInfo::bootUniqueId();
    return !holder.bootId.isEmpty() && !boot.isEmpty() && holder.bootId != boot;
}

} // namespace

InstanceLock::InstanceLock(const QString &dataFolder)
    : folder_(canonicalFolder(dataFolder)), lock_(QDir(folder_).filePath(QStringLiteral("lanxu.lock")))
{
    // A lock is stale only when the program that wrote it is gone: a program left
    // open for days keeps its folder. The judgement is ours (acquire()): the library's
    // own removal of a stale lock writes a second file, which a full or read-only disk
    // refuses, and it takes a lock of another computer for a living one.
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
    if (lock_.error() != QLockFile::LockFailedError) {
        lockFailure_ = writeFailure(folder_, lock_.fileName());
        return Claim::NoLockFile;
    }
    judgedLock_ = contentOf(lock_.fileName());
    const LockHolder holder = holderOf(judgedLock_);
    if (isOtherComputer(holder)) {
        otherComputer_ = {holder.host, QFileInfo(lock_.fileName()).lastModified()};
        return Claim::HeldElsewhere;
    }
    // A lock that names no process (cut short by a kill or a full disk) is nobody's; so
    // is one whose process, though running (its number given to another program of
    // ours, another user's), does not answer for this folder.
    if (!isEarlierBoot(holder) && isRunning(holder) && holderAnswers())
        return Claim::HeldByAnother;
    return takeOver();
}

InstanceLock::Claim InstanceLock::takeOver()
{
    lockFailure_.clear();
    // Another start may have taken the folder since the lock was judged: only the lock
    // that was judged is removed.
    const bool lockLeft = QFileInfo::exists(lock_.fileName());
    if (lockLeft && contentOf(lock_.fileName()) != judgedLock_)
        return Claim::HeldByAnother;
    if (lockLeft && !QFile::remove(lock_.fileName())) {
        // A read-only disk keeps the old lock: the folder opens as one without a lock
        // file would, held by the socket alone.
        lockFailure_ = writeFailure(folder_, lock_.fileName());
        return Claim::NoLockFile;
    }
    if (lock_.tryLock(0))
        return Claim::Held;
    if (lock_.error() == QLockFile::LockFailedError)
        return Claim::HeldByAnother;
    lockFailure_ = writeFailure(folder_, lock_.fileName());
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

bool InstanceLock::holderAnswers()
{
    // A holder that has just taken its lock begins to listen a moment later.
    for (int tries = 0; tries < HolderAnswerTries; ++tries) {
        if (tries > 0)
            QThread::msleep(HolderAnswerPauseMs);
        if (askHolderToComeForward())
            return true;
    }
    return false;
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
