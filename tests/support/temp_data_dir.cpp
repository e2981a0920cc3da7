/*
 * Gives a test its own copy of the data template and points LANXU_DATA_DIR at it until the object
 * is destroyed. The variable, the database connections and the school session are shared by the
 * whole process, so both ends of that lifetime reset them. Further helpers provide places where
 * writing fails.
 */
#include "temp_data_dir.h"

#include "datastore/database.h"
#include "datastore/main_db.h"
#include "session/school.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace testsupport {

namespace {
void releaseConnections();
} // namespace

QString templateDir() { return QStringLiteral(LANXU_TEMPLATE_DIR); }

// File permissions would not stop root, so a real attempt to create a file decides; the result is
// empty if it succeeds.
QString unwritableFolder()
{
    const QString folder = QStringLiteral("/sys/kernel");
    QFile probe(folder + QStringLiteral("/lanxu-write-test"));
    if (!QFileInfo(folder).isDir() || probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        return {};
    }
    return folder;
}

bool refuseDatabaseWrites(const QString &databasePath)
{
    releaseConnections();
    QFile file(databasePath);
    // SQLite treats a file whose write version is above 2 as read-only, while the untouched read
    // version still lets it be read.
    constexpr qint64 WriteVersionOffset = 18;
    return file.open(QIODevice::ReadWrite) && file.seek(WriteVersionOffset) && file.write("\x03", 1) == 1;
}

bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString rel = QDir(from).relativeFilePath(src);
        const QString dst = to + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(dst).path());
        if (!QFile::copy(src, dst))
            return false;
        // The copy inherits the source's permissions, so a read-only template would otherwise give
        // files the test cannot change.
        QFile::setPermissions(dst, QFile::permissions(dst) | QFileDevice::WriteOwner);
    }
    return true;
}

namespace {
// A test that left a transaction open must not hand its connection to the next one:
// unlike a window's close, this one always closes.
void releaseConnections()
{
    Module1::SharedDatabase().Close();
    if (连监考::MainDbExists() && 连监考::MainDbConnection().inTransaction())
        连监考::MainDbConnection().rollback();
    session::school().closeMainDb();
}
} // namespace

TempDataDir::TempDataDir()
    : previous_(qgetenv("LANXU_DATA_DIR")), hadPrevious_(qEnvironmentVariableIsSet("LANXU_DATA_DIR"))
{
    releaseConnections();
    session::school().forget();
    // The variable is set only after this succeeds, because no destructor would restore it after a
    // throw.
    if (!dir_.isValid() || !copyTree(templateDir(), dir_.path()))
        throw std::runtime_error("cannot copy the data template");
    qputenv("LANXU_DATA_DIR", dir_.path().toUtf8());
}

TempDataDir::~TempDataDir()
{
    releaseConnections();
    session::school().forget();
    if (hadPrevious_)
        qputenv("LANXU_DATA_DIR", previous_);
    else
        qunsetenv("LANXU_DATA_DIR");
}

} // namespace testsupport
