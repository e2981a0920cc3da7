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

} // namespace testsupport
