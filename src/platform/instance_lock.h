#pragma once
// One running program per data folder: two programs on one folder would each save
// the grids and timetable they read over what the other saved. The holder keeps a
// lock file in the folder (a program that died leaves it behind, and the next start
// takes it over) and listens on a local socket named after the folder, so that a
// later start on the same folder can ask it to bring its window forward.

#include <QLocalServer>
#include <QLockFile>
#include <QString>
#include <functional>

namespace platform {

class InstanceLock {
public:
    explicit InstanceLock(const QString &dataFolder);
    ~InstanceLock();

    enum class Claim {
        Held,          // this program now holds the folder
        HeldByAnother, // another running program holds it
        NoLockFile,    // no lock file can be made there (full disk, read-only folder)
    };
    // Takes the folder's lock file. NoLockFile leaves the refusal's text in
    // lockFailure(); such a folder is still kept from a second program by the socket
    // alone (see listen() and askHolderToComeForward()), which needs no writing there.
    Claim acquire();
    QString lockFailure() const { return lockFailure_; }

    // In the holder: onAsked runs whenever a later start asks to be brought forward.
    // Without the lock file, call it only after askHolderToComeForward() found no
    // holder: it takes the socket's name over.
    void listen(std::function<void()> onAsked);

    // In a later start: asks the holder to bring its window forward. False when it
    // could not be reached.
    bool askHolderToComeForward();

    // The folder as the lock names it (its canonical path).
    QString folder() const { return folder_; }
    // The lock file and the socket's name (tests).
    QString lockFilePath() const { return lock_.fileName(); }
    static QString serverName(const QString &dataFolder);

private:
    QString folder_;
    QLockFile lock_;
    QString lockFailure_;
    QLocalServer server_;
    std::function<void()> onAsked_;
};

} // namespace platform
