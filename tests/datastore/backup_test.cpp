/*
 * Makes backups of and restores over real SQLite files, then checks both the returned text and
 * what is left on disk. An empty string means success and any other text is the reason for
 * refusal. The live databases sit in one temporary folder and the copies in another, so leftovers
 * can be found by listing either. Bytes are compared where a file must be untouched or restored
 * exactly; rows are compared where a backup or safety copy only has to hold the same content.
 */
#include "datastore/backup/backup_files.h"
#include "datastore/backup/restore.h"
#include "platform/write_refusal.h"
#include "support/file_size_limit.h"
#include "support/temp_data_dir.h"
#include "support/file_bytes.h"
#include "support/database_rows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Runs statements on a database file (made when missing).
void exec(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    // sqlite3_open creates a missing file, which is how a test gets a new database. A failed
    // ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // SQLite allocates the message, so it is freed with sqlite3_free, which accepts the null left
    // by a successful run.
    sqlite3_free(error);
    sqlite3_close(db);
}

QStringList names(const QStringList &paths)
{
    // The order of the paths is kept, so comparing the result with a list also checks that
    // datedCopies gives the newest first.
    QStringList out;
    for (const QString &p : paths)
        out << QFileInfo(p).fileName();
    return out;
}

} // namespace

TEST(Backup, DatedCopiesOfBothDatabasesOnlyTheNewestKept)
{
    testsupport::TempDataDir data;
    QTemporaryDir folder;
    const QString legacy = folder.filePath("Database.db");
    // A file without a date in its name must be neither counted among the three kept nor removed;
    // its bytes are checked after the five backups.
    testsupport::writeFileBytes(legacy, "a backup from before dated names");
    const QDate first(2026, 12, 1);
    // Five days, December 1 to 5, with three copies kept: the 1st and 2nd must go, for each
    // database separately.
    for (int day = 0; day < 5; ++day)
        ASSERT_EQ(backup::backUp(data.path(), folder.path(), first.addDays(day), 3), QString());
    EXPECT_EQ(names(backup::datedCopies(folder.path(), "Database")),
              QStringList({"Database_2026-12-05.db", "Database_2026-12-04.db", "Database_2026-12-03.db"}));
    EXPECT_EQ(names(backup::datedCopies(folder.path(), "main")),
              QStringList({"main_2026-12-05.db", "main_2026-12-04.db", "main_2026-12-03.db"}));
    EXPECT_EQ(testsupport::databaseRows(folder.filePath("main_2026-12-05.db")), testsupport::databaseRows(data.file("main.db")));
    EXPECT_EQ(testsupport::fileBytes(legacy), QByteArray("a backup from before dated names"));

    // A second backup of the same day replaces that day's copy only.
    exec(data.file("Database.db"), "insert into 学校设置 values (1, '上学期', '第一中学')");
    // first.addDays(4) is December 5 again, so the new row must appear in that copy while the copy
    // of the 4th still lacks it.
    ASSERT_EQ(backup::backUp(data.path(), folder.path(), first.addDays(4), 3), QString());
    EXPECT_EQ(testsupport::databaseRows(folder.filePath("Database_2026-12-05.db")), testsupport::databaseRows(data.file("Database.db")));
    EXPECT_NE(testsupport::databaseRows(folder.filePath("Database_2026-12-04.db")), testsupport::databaseRows(data.file("Database.db")));

    // Copies dated after today (a wrong clock once) never push out the one just made.
    ASSERT_EQ(backup::backUp(data.path(), folder.path(), first.addDays(-10), 3), QString());
    // November 21 is older than the three December copies already there. Pruning by date alone
    // would remove it at once; instead it stays, and the total is still three.
    EXPECT_TRUE(QFile::exists(folder.filePath("Database_2026-11-21.db")));
    EXPECT_EQ(backup::datedCopies(folder.path(), "Database").size(), 3);

    // A backup folder that does not exist gives a reason rather than success.
    EXPECT_FALSE(backup::backUp(data.path(), folder.filePath("missing"), first, 3).isEmpty());
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.part"}, QDir::Files).isEmpty());
}

// A copy cut short by a file-size limit during the second database leaves the backup
// folder as it was: no copy of one database without the other, no older backup
// removed, and the reason is the system's, not "Unknown error", told of the copy in
// the backup folder, which is where room is lacking, not of the live database.
TEST(Backup, ABackupThatRunsShortLeavesTheFolderAsItWas)
{
    testsupport::TempDataDir data;
    QTemporaryDir folder;
    // The random blob makes main.db at least 100000 bytes larger in content, so it outgrows the
    // limit taken from Database.db below.
    exec(data.file("main.db"), "create table 填充 (x); insert into 填充 values (randomblob(100000))");
    const qint64 room = QFileInfo(data.file("Database.db")).size(); // room for Database.db only
    ASSERT_GT(QFileInfo(data.file("main.db")).size(), room);
    const QDate day(2026, 12, 1);
    // Copies of November 30 and 29 already fill the limit of two. A successful backup would push
    // out the 29th, so the unchanged listing also shows that nothing is pruned before both copies
    // are complete.
    for (int back = 1; back <= 2; ++back)
        ASSERT_EQ(backup::backUp(data.path(), folder.path(), day.addDays(-back), 2), QString());
    const QStringList before = QDir(folder.path()).entryList(QDir::Files);

    QString reason;
    {
        // The limit lives only in this block, so it does not outlast the backup it is meant to cut
        // short.
        testsupport::FileSizeLimit limit{rlim_t(room)};
        reason = backup::backUp(data.path(), folder.path(), day, 2);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    // The kind of refusal is recognised from the message text itself, so the system's wording has
    // to survive inside the reason.
    EXPECT_EQ(platform::writeRefusal(reason), platform::WriteRefusal::FileTooLarge) << reason.toStdString();
    EXPECT_FALSE(reason.contains("Unknown error")) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QDir::toNativeSeparators(folder.filePath("main_2026-12-01.db")))) << reason.toStdString();
    EXPECT_FALSE(reason.contains(QDir::toNativeSeparators(data.file("main.db")))) << reason.toStdString();
}

TEST(Backup, RestoreRefusesWhatIsNotThisProgramsDatabase)
{
    testsupport::TempDataDir data;
    QTemporaryDir folder;
    const QString live = data.file("Database.db");
    exec(live, "insert into 学校设置 values (1, '上学期', '第一中学')");
    // Taken after the insert, so a refused restore that touched the live file in any way shows up
    // as a difference.
    const QByteArray before = testsupport::fileBytes(live);

    const QString text = folder.filePath("notes.db");
    testsupport::writeFileBytes(text, "这不是数据库\n");
    const QString empty = folder.filePath("empty.db");
    // SQLite opens a file of zero bytes as a valid database without tables, so the expected reason
    // is a missing table, not a file of the wrong kind.
    testsupport::writeFileBytes(empty, "");
    const QString foreign = folder.filePath("foreign.db");
    exec(foreign, "create table 成绩 (姓名 text)");
    const QString lacksColumn = folder.filePath("lacks_column.db");
    QFile::copy(live, lacksColumn);
    // All tables are present here and one column is gone, so checking table names alone would let
    // this file through.
    exec(lacksColumn, "alter table 课表 drop column 状态");
    // A database whose pages were overwritten after the header.
    const QString damaged = folder.filePath("damaged.db");
    QFile::copy(live, damaged);
    exec(damaged, "create table 填充 (x); insert into 填充 values (randomblob(20000));");
    QByteArray broken = testsupport::fileBytes(damaged);
    // The first 4096 bytes stay intact, so the file still looks like a database. The blob added
    // above gives it enough content beyond that point to be damaged.
    for (qsizetype i = 4096; i < broken.size(); i += 7)
        broken[i] = char(0xA5);
    testsupport::writeFileBytes(damaged, broken);

    struct Case { QString file; const char *reason; };
    // Each expected text is only a part of the reason. An empty path is answered like a file that
    // is gone.
    for (const Case &c : {Case{text, "不是数据库文件"}, Case{empty, "缺少: 表 "}, Case{foreign, "缺少: 表 "},
                          Case{lacksColumn, "课表 表的列 状态"}, Case{damaged, "损坏"},
                          Case{folder.filePath("gone.db"), "文件不存在"}, Case{QString(), "文件不存在"}}) {
        const QString reason = backup::restore(c.file, live, QDateTime::currentDateTime(), 10);
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reason))) << c.file.toStdString() << ": " << reason.toStdString();
        EXPECT_EQ(testsupport::fileBytes(live), before) << c.file.toStdString();
    }
    // The question mark needs at least one character after "Database", so safety copies and
    // half-restored files would be listed too. Only the live file may be there: a refusal leaves
    // no safety copy.
    EXPECT_EQ(QDir(data.path()).entryList({"Database?*"}, QDir::Files), QStringList{"Database.db"});
}

TEST(Backup, RestorePutsTheBackupInPlaceAndKeepsTheOldFileAside)
{
    testsupport::TempDataDir data;
    QTemporaryDir folder;
    const QString live = data.file("Database.db");
    const QString good = folder.filePath("Database_2026-12-01.db");
    QFile::copy(live, good);
    exec(good, "insert into 学校设置 values (1, '上学期', '备份中学')");
    // A fixed time makes the safety copy names predictable; each turn adds one second so that the
    // names differ.
    const QDateTime now(QDate(2026, 12, 17), QTime(9, 30));
    for (int i = 0; i < 3; ++i) {
        exec(live, "delete from 学校设置; insert into 学校设置 values (2, '下学期', '改过的')");
        // Read before the restore, because afterwards these rows exist only in the safety copy.
        const QString changed = testsupport::databaseRows(live);
        ASSERT_EQ(backup::restore(good, live, now.addSecs(i), 2).toStdString(), "");
        EXPECT_EQ(testsupport::fileBytes(live), testsupport::fileBytes(good));
        EXPECT_EQ(testsupport::databaseRows(data.file(backup::safetyCopyName("Database", now.addSecs(i)))), changed);
    }
    // Only the newest safety copies stay.
    EXPECT_EQ(QDir(data.path()).entryList({"Database_*.db"}, QDir::Files),
              QStringList({backup::safetyCopyName("Database", now.addSecs(1)), backup::safetyCopyName("Database", now.addSecs(2))}));
    EXPECT_FALSE(QFile::exists(live + ".restore"));
}

// A copy of main.db restores main.db, checked against the invigilation and score
// tables; a copy of the other database is refused either way round.
TEST(Backup, RestoreOfMainDbIsCheckedAgainstItsOwnTables)
{
    struct Name { const char *file; const char *restores; };
    // The choice follows the start of the file name, ignoring case; a name that fits neither
    // database counts as Database.db.
    for (const Name &n : {Name{"main_2026-12-01.db", "main.db"}, Name{"main_恢复前_2026-12-17_093000000.db", "main.db"},
                          Name{"MAIN_2026-12-01.db", "main.db"}, Name{"Database_2026-12-01.db", "Database.db"},
                          Name{"Database.db", "Database.db"}, Name{"别的.db", "Database.db"}})
        EXPECT_EQ(backup::restoredFileName(QStringLiteral("/备份/") + QString::fromUtf8(n.file)),
                  QString::fromUtf8(n.restores)) << n.file;

    testsupport::TempDataDir data;
    QTemporaryDir folder;
    const QString liveMain = data.file("main.db"), liveTimetable = data.file("Database.db");
    const QString good = folder.filePath("main_2026-12-01.db");
    ASSERT_TRUE(QFile::copy(liveMain, good));
    // The live file now lacks required tables itself. The restore below must still succeed, since
    // the chosen file has to pass the check, not the one being replaced.
    exec(liveMain, "drop table 成绩表; drop table 监考设置");
    const QByteArray changedMain = testsupport::fileBytes(liveMain), timetable = testsupport::fileBytes(liveTimetable);
    const QString changedMainRows = testsupport::databaseRows(liveMain);

    struct Refusal { QString chosen, live; const char *reason; };
    // Each file is a sound database offered for the wrong place, so only the check of its tables
    // can refuse it.
    for (const Refusal &r : {Refusal{liveTimetable, liveMain, "缺少: 表 "}, Refusal{good, liveTimetable, "缺少: 表 每天课时"}}) {
        const QString reason = backup::restore(r.chosen, r.live, QDateTime::currentDateTime(), 10);
        EXPECT_TRUE(reason.contains(QString::fromUtf8(r.reason))) << reason.toStdString();
    }
    EXPECT_EQ(testsupport::fileBytes(liveMain), changedMain);
    EXPECT_EQ(testsupport::fileBytes(liveTimetable), timetable);

    const QDateTime now(QDate(2026, 12, 17), QTime(9, 30));
    ASSERT_EQ(backup::restore(good, liveMain, now, 10).toStdString(), "");
    EXPECT_EQ(testsupport::fileBytes(liveMain), testsupport::fileBytes(good));
    EXPECT_EQ(testsupport::databaseRows(data.file(backup::safetyCopyName("main", now))), changedMainRows);
    EXPECT_EQ(testsupport::fileBytes(liveTimetable), timetable);
    // Restoring main.db makes a safety copy under the name main and none for the timetable
    // database.
    EXPECT_EQ(QDir(data.path()).entryList({"Database_*"}, QDir::Files), QStringList());
}

// A database whose pages were damaged is copied page for page, but the copy fails its
// integrity check: the backup is refused and that day's good copy stays as it was.
TEST(Backup, ADamagedDatabaseNeverReplacesAGoodBackup)
{
    testsupport::TempDataDir data;
    QTemporaryDir folder;
    const QString live = data.file("Database.db");
    // 2000 rows of 60 characters each bring the file above 120000 bytes, so the last 8 * 4096 =
    // 32768 bytes, overwritten below, lie far from the first page.
    exec(live, "create table 填充 (n integer primary key, t text);"
               "with recursive k(i) as (select 1 union all select i + 1 from k where i < 2000)"
               " insert into 填充 select i, hex(randomblob(30)) from k");
    const QDate day(2026, 12, 17);
    ASSERT_EQ(backup::backUp(data.path(), folder.path(), day, 3), QString());
    const QString copy = folder.filePath(backup::datedName("Database", day));
    const QByteArray good = testsupport::fileBytes(copy);

    QByteArray broken = testsupport::fileBytes(live);
    for (qsizetype i = broken.size() - 8 * 4096; i < broken.size(); i += 7)
        broken[i] = char(0xA5);
    testsupport::writeFileBytes(live, broken);

    // The same day as the good backup, so a successful run would write over that very copy.
    const QString reason = backup::backUp(data.path(), folder.path(), day, 3);
    EXPECT_TRUE(reason.contains(QStringLiteral("完整性检查"))) << reason.toStdString();
    EXPECT_EQ(testsupport::fileBytes(copy), good);
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.part"}, QDir::Files).isEmpty());
}
