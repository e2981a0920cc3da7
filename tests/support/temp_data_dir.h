#pragma once
// A fresh copy of the data template in a temporary folder, named by LANXU_DATA_DIR
// for the test's lifetime. The shared connections are closed on entry and exit, so
// no test sees another's database.

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class TempDataDir {
public:
    TempDataDir();
    ~TempDataDir();
    TempDataDir(const TempDataDir &) = delete;
    TempDataDir &operator=(const TempDataDir &) = delete;

    QString path() const { return dir_.path(); }
    QString file(const QString &relative) const { return dir_.path() + QLatin1Char('/') + relative; }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};

// Copies a folder tree; false on any failure.
bool copyTree(const QString &from, const QString &to);

QString templateDir();

// A folder where no file can be made, not even by root (tests run as root, where a
// folder's write bits stop nothing): sysfs refuses new files. Empty when this system
// lets a file be made there after all (the test then skips).
QString unwritableFolder();

// Makes a SQLite file one that every connection opens read-only, root's too: a
// write-format number above 2 in its header is a promise of a later format that this
// SQLite may read but must not write. Closes the shared connections first; false when
// the file cannot be changed.
bool refuseDatabaseWrites(const QString &databasePath);

} // namespace testsupport
