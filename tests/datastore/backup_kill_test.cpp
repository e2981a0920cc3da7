#include "support/temp_data_dir.h"
#include "support/file_bytes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <csignal>
#include <sqlite3.h>

namespace {

QString integrity(const QString &path)
{
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK)
            while (sqlite3_step(stmt) == SQLITE_ROW)
                result += QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
    }
    if (result.isEmpty())
        result = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return result;
}

// A copy of the empty database with a timetable of some size, so that copies take a
// moment and kills land inside them.
void makeSchool(const QString &from, const QString &to, const char *subject)
{
    ASSERT_TRUE(QFile::copy(from, to));
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(to).constData(), &db), SQLITE_OK);
    const QByteArray sql = QByteArray("with recursive n(i) as (select 1 union all select i + 1 from n where i < 4000) "
                                      "insert into 课表 select i, '高一', (i % 40) || '班', i % 5 + 1, i % 8 + 1, '")
                           + subject + "', '教师' || (i % 97), '' from n";
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

// A process that restores and backs up in a loop is killed at random moments: the
// live database is always whole, and always one of the two files, never a mixture.
TEST(BackupKill, LiveDatabaseIsWholeAfterEveryKill)
{
    testsupport::TempDataDir data;
    QTemporaryDir work;
    const QString live = data.file("Database.db");
    const QString first = work.filePath("first.db");
    const QString second = work.filePath("second.db");
    makeSchool(live, first, "语文");
    makeSchool(live, second, "数学");
    ASSERT_TRUE(QFile::remove(live));
    ASSERT_TRUE(QFile::copy(first, live));
    ASSERT_TRUE(QDir(work.path()).mkpath("backups"));
    const QByteArray firstBytes = testsupport::fileBytes(first), secondBytes = testsupport::fileBytes(second);
    ASSERT_NE(firstBytes, secondBytes);

    constexpr int kills = 200;
    int sawFirst = 0, sawSecond = 0;
    for (int i = 0; i < kills; ++i) {
        QProcess child;
        child.start(QStringLiteral(BACKUP_KILL_CHILD),
                    {live, work.filePath("backups"), first, second, QString::number(i % 2)});
        ASSERT_TRUE(child.waitForReadyRead(5000)) << child.readAllStandardError().toStdString();
        QThread::usleep(QRandomGenerator::global()->bounded(60000));
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        ASSERT_TRUE(child.waitForFinished(5000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardError().toStdString();

        ASSERT_EQ(integrity(live).toStdString(), "ok") << "after kill " << i;
        const QByteArray now = testsupport::fileBytes(live);
        ASSERT_TRUE(now == firstBytes || now == secondBytes) << "after kill " << i;
        (now == firstBytes ? sawFirst : sawSecond)++;
    }
    // The kills came at different points of the loop, not always at the same one.
    EXPECT_GT(sawFirst, 0);
    EXPECT_GT(sawSecond, 0);
}
