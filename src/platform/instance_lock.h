#pragma once
// One running program per data folder: two programs on one folder would each save
// the grids and timetable they read over what the other saved. The holder keeps a
// lock file in the folder (a program that died leaves it behind, and the next start
// takes it over) and listens on a local socket named after the folder, so that a
// later start on the same folder can ask it to bring its window forward.
//
// A lock left behind is judged by what it says of its holder, as desktop programs
// judge their profile locks: one of this computer whose process is gone, or from an
// earlier boot, or whose process does not answer on this folder's socket, is taken
// over; one of another computer (a folder copied while open, or shared over the
// network) is for the user to judge.

#include <QLocalServer>
#include <QLockFile>
#include <QDateTime>
#include <QString>
#include <functional>

namespace platform {

class InstanceLock {
public:
    explicit InstanceLock(const QString &dataFolder);
    ~InstanceLock();

    enum class Claim {
        Held,          // this program now holds the folder
        HeldByAnother, // another running program of this computer holds it
        HeldElsewhere, // the lock names another computer (see otherComputer())
        NoLockFile,    // no lock file can be made there (full disk, read-only folder)
    };
    // Takes the folder's lock file, over a lock whose holder is gone. NoLockFile leaves
    // the refusal's text in lockFailure(); such a folder is still kept from a second
    // program by the socket alone (see listen() and askHolderToComeForward()), which
    // needs no writing there.
    Claim acquire();
    QString lockFailure() const { return lockFailure_; }

    // The computer that HeldElsewhere's lock names, and when it took the lock.
    struct OtherComputer {
        QString name;
        QDateTime since;
    };
    OtherComputer otherComputer() const { return otherComputer_; }
    // Takes the lock that another computer left, once the user has said that nothing
    // there uses the folder. Held, HeldByAnother (a start here took it meanwhile) or
    // NoLockFile.
    Claim takeOver();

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
    // Whether a holder answers on this folder's socket, waiting a moment for one
    // that has only just taken its lock.
    bool holderAnswers();

    QString folder_;
    QLockFile lock_;
    QString lockFailure_;
    OtherComputer otherComputer_;
    QByteArray judgedLock_; // the content of the lock last judged
    QLocalServer server_;
    std::function<void()> onAsked_;
};

} // namespace platform
