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

    // True when this program now holds the folder, false when another running
    // program does. A folder where no lock file can be made (read-only) is not
    // refused: with nothing written there, nothing can be overwritten.
    bool acquire();

    // In the holder: onAsked runs whenever a later start asks to be brought forward.
    void listen(std::function<void()> onAsked);

    // In a later start: asks the holder to bring its window forward. False when it
    // could not be reached.
    bool askHolderToComeForward();

    // The lock file and the socket's name (tests).
    QString lockFilePath() const { return lock_.fileName(); }
    static QString serverName(const QString &dataFolder);

private:
    QString folder_;
    QLockFile lock_;
    QLocalServer server_;
    std::function<void()> onAsked_;
};

} // namespace platform
