/*
 * Checks the automatic backup from two sides: whether one is due, and what a run leaves on disk.
 * The first test passes settings straight to the decision. The others run real copies from a
 * temporary data folder into a temporary backup folder and compare the results. The current day is
 * passed in, so file names and day counts don't depend on the clock.
 */
#include "datastore/ini.h"
#include "shell/main_window/auto_backup.h"
#include "support/temp_data_dir.h"
#include "support/database_rows.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using shell::BackupSettings;

namespace {

// The fixed day that ages are counted from: daysBack(7) gives 2024/03/05, the slash form the
// settings use, while backup file names use dashes.
const QDate Today(2024, 3, 12);

QString daysBack(int days) { return Today.addDays(-days).toString(QStringLiteral("yyyy/MM/dd")); }

QByteArray readAll(const QString &path)
{
    QFile f(path);
    // A file that can't be opened reads as empty, so a lost backup fails the comparison with "old
    // backup".
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A backup folder holding an earlier dated copy; returns the copy's path.
QString oldBackup(const QTemporaryDir &folder)
{
    const QString path = folder.filePath("Database_2024-03-01.db");
    QFile old(path);
    if (old.open(QIODevice::WriteOnly))
        old.write("old backup");
    return path;
}

} // namespace

TEST(AutoBackup, DueOnlyWhenEveryTestHolds)
{
    struct Case { const char *what; QString cycle, date, path; bool due; };
    // Each row differs from a due backup in one respect. Halves round to the even number: 6.5
    // becomes 6, so six days are enough, but 7.5 becomes 8, so seven are not. In the 40000 row the
    // age of 50000 days would suffice, so the size of the cycle is what refuses it.
    const std::vector<Case> cases = {
        {"seven days, cycle 7", "7", daysBack(7), "/backup", true},
        {"six days, cycle 7", "7", daysBack(6), "/backup", false},
        {"a year back", "7", daysBack(365), "/backup", true},
        {"cycle 0", "0", daysBack(30), "/backup", false},
        {"cycle not a number", "abc", daysBack(30), "/backup", false},
        {"cycle empty", "", daysBack(30), "/backup", false},
        {"date empty", "7", "", "/backup", false},
        {"date not a date", "7", "2024/13/40", "/backup", false},
        {"date in the future", "7", Today.addDays(3).toString("yyyy/MM/dd"), "/backup", false},
        {"path empty", "7", daysBack(30), "", false},
        {"short date form", "7", "2024/3/5", "/backup", true},
        {"cycle 6.5 rounds to 6", "6.5", daysBack(6), "/backup", true},
        {"cycle 7.5 rounds to 8", "7.5", daysBack(7), "/backup", false},
        {"cycle beyond 16 bits", "40000", daysBack(50000), "/backup", false},
        {"cycle with spaces", " 7 ", daysBack(7), "/backup", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shell::autoBackupDue({c.date, c.path, c.cycle}, Today), c.due) << c.what;
}

TEST(AutoBackup, MakesTodaysDatedBackupAndLeavesTheDate)
{
    testsupport::TempDataDir data;
    QTemporaryDir backup;
    const QString older = oldBackup(backup);
    settings::setAppVer("BackUpPath", backup.path());
    settings::setAppVer("BackUpDate", daysBack(7));
    settings::setAppVer("BackUpCycle", "7");
    // Taken after the three settings are written, so a write made by the backup itself would show
    // up in the later comparison.
    const QByteArray config = readAll(settings::configPath());

    ASSERT_TRUE(shell::runAutoBackup(shell::readBackupSettings(), Today));
    EXPECT_EQ(testsupport::databaseRows(backup.filePath("Database_2024-03-12.db")),
              testsupport::databaseRows(data.file("Database.db")));
    EXPECT_EQ(testsupport::databaseRows(backup.filePath("main_2024-03-12.db")),
              testsupport::databaseRows(data.file("main.db")));
    EXPECT_EQ(readAll(older), QByteArray("old backup"));
    // The date stays, so the next start backs up again; the older days are kept.
    EXPECT_EQ(readAll(settings::configPath()), config);
    // Before the last run's pruning the folder has seen copies for 03-01, 03-12, 03-13 and 03-14;
    // with a keep of 2 only the newest two remain.
    settings::setAppVer("BackUpKeep", "2");
    EXPECT_TRUE(shell::runAutoBackup(shell::readBackupSettings(), Today.addDays(1)));
    EXPECT_TRUE(shell::runAutoBackup(shell::readBackupSettings(), Today.addDays(2)));
    EXPECT_EQ(QDir(backup.path()).entryList({"Database_*"}, QDir::Files),
              QStringList({"Database_2024-03-13.db", "Database_2024-03-14.db"}));
}

TEST(AutoBackup, FailedCopyKeepsTheOldBackup)
{
    testsupport::TempDataDir data;
    QTemporaryDir backup;
    const QString target = oldBackup(backup);
    // With its source gone the copy must fail; the full folder listing below also shows that no
    // partial file and no main.db copy stay behind.
    ASSERT_TRUE(QFile::remove(data.file("Database.db")));
    EXPECT_FALSE(shell::runAutoBackup({daysBack(7), backup.path(), "7"}, Today));
    EXPECT_EQ(readAll(target), QByteArray("old backup"));
    EXPECT_EQ(QDir(backup.path()).entryList(QDir::Files), QStringList{"Database_2024-03-01.db"});
    EXPECT_FALSE(shell::runAutoBackup({daysBack(7), backup.filePath("missing/folder"), "7"}, Today));
}
