#pragma once
// Replacing a file without ever leaving it half written: the new content goes to a
// temporary file beside the target, every write, the sync and the close are checked,
// and only then is it renamed over the target in one step. A full disk, a read-only
// folder or a process killed at any moment leaves the target either as it was or as
// the new file.
//
// Neither QSaveFile nor QFile is used for the writing: Qt 6.4's QSaveFile::commit()
// reports success when its buffered write failed and renames the short file over the
// target, and QFile reports a short write (the usual first sign of a full disk)
// without a reason. The reasons given here are the system's text for the failed step.

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

// A new version of one file, staged as target + ".part". The target is untouched
// until replaceTarget() succeeds; a staged file that failed or is dropped unused is
// removed.
class StagedFile {
public:
    explicit StagedFile(const QString &target);
    ~StagedFile();
    StagedFile(const StagedFile &) = delete;
    StagedFile &operator=(const StagedFile &) = delete;

    // Writes the whole content and syncs it to the disk. An empty text, else the reason.
    QString write(const QByteArray &content);
    // The same with the content of another file.
    QString copyFrom(const QString &source);
    // The same with a file that build writes at the path it is given (made empty
    // beforehand, with the target's permissions); build gives an empty text, else the
    // reason it failed.
    QString build(const std::function<QString(const QString &path)> &build);
    // Renames the written file over the target. An empty text, else the reason.
    QString replaceTarget();

    const QString &target() const { return target_; }

private:
    QString target_;
    QString staged_;
    bool pending_ = false; // a written file waits beside the target
};

// Writes content over target through a staged file. An empty text on success, else
// the reason, with the target as it was.
QString replaceFile(const QString &target, const QByteArray &content);

// Copies source into a new file (replacing an older one of that name) and flushes it
// to the disk. An empty text on success, else the reason; a failed copy leaves no
// file behind.
QString writeCopy(const QString &source, const QString &copy);

// Renames a finished file over the target (both in one folder). An empty text on
// success, else the reason; on failure the finished file is removed.
QString renameOver(const QString &finished, const QString &target);

// Copies source over target through target + ".part". An empty text on success,
// else the reason; on failure the target is as it was.
QString copyFileOver(const QString &source, const QString &target);

} // namespace platform
