// A save that the system cut short (here a file-size limit) leaves the database file
// with part of the new pages and a hot journal holding the old ones. Every copy the
// program makes of the database then (a backup of either database, the safety copy
// before a restore) is the database as it was before that save, whole; or there is no
// copy and what was there before stays byte for byte.

#include "datastore/backup/backup_files.h"
#include "datastore/backup/restore.h"
#include "support/file_bytes.h"
#include "support/temp_data_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void exec(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The first column of every row of a statement, read-only, joined; or the error.
QString read(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QStringList rows;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt *stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        if (rc != SQLITE_DONE)
            rows << QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows.join(QLatin1Char('\n'));
}

QString content(const QString &path) { return read(path, "select n || t from 名单 order by n"); }
QString integrity(const QString &path) { return read(path, "pragma integrity_check"); }

// A child process changes a few rows across the file and adds many new ones with its
// files limited to half the database's size: the journal of the old pages is written
// whole, the changed pages of the first half reach the file, the later ones are
// refused and so is the roll-back. It dies then, as a program closed or a machine
// switched off after the failed save would.
void failSaveLeavingHotJournal(const QString &path)
{
    const rlim_t room = rlim_t(QFileInfo(path).size() / 2 / 4096 * 4096);
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = room;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        const int rc = sqlite3_exec(db,
                                    "begin; update 名单 set t = '改过' || t where n % 1000 = 0;"
                                    "insert into 名单 (t) select hex(randomblob(400)) from 名单 where n < 500;"
                                    "commit",
                                    nullptr, nullptr, nullptr);
        ::_exit(rc == SQLITE_OK ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save was not cut short";
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral("-journal"))) << "no journal was left";
}

} // namespace

TEST(BackupAfterFailedSave, EveryCopyIsTheDatabaseBeforeTheSaveOrNone)
{
    struct Case {
        const char *what;
        const char *live;
        // Makes the copy: an empty text, else the reason it was refused.
        std::function<QString(const testsupport::TempDataDir &, const QString &folder)> copy;
        // Where the copy lies.
        std::function<QString(const testsupport::TempDataDir &, const QString &folder)> copyPath;
    };
    const QDate day(2026, 12, 17);
    const QDateTime now(day, QTime(9, 30));
    const auto backUp = [&](const testsupport::TempDataDir &data, const QString &folder) {
        return backup::backUp(data.path(), folder, day, 3);
    };
    const Case cases[] = {
        {"backup of Database.db", "Database.db", backUp,
         [&](auto &, const QString &folder) { return QDir(folder).filePath(backup::datedName("Database", day)); }},
        {"backup of main.db", "main.db", backUp,
         [&](auto &, const QString &folder) { return QDir(folder).filePath(backup::datedName("main", day)); }},
        {"safety copy before a restore", "Database.db",
         [&](const testsupport::TempDataDir &data, const QString &folder) {
             return backup::restore(QDir(folder).filePath("chosen.db"), data.file("Database.db"), now, 3);
         },
         [&](const testsupport::TempDataDir &data, auto &) {
             return data.file(backup::safetyCopyName("Database", now));
         }},
    };
    for (const Case &c : cases) {
        testsupport::TempDataDir data;
        QTemporaryDir folder;
        const QString live = data.file(QString::fromUtf8(c.live));
        ASSERT_TRUE(QFile::copy(live, folder.filePath("chosen.db")));
        exec(live, "create table 名单 (n integer primary key, t text);"
                   "with recursive k(i) as (select 1 union all select i + 1 from k where i < 3000)"
                   " insert into 名单 select i, '教师' || i || hex(randomblob(20)) from k");
        const QString before = content(live);
        // A good copy of that day stands already.
        ASSERT_EQ(backup::backUp(data.path(), folder.path(), day, 3), QString()) << c.what;
        const QString copyPath = c.copyPath(data, folder.path());
        const bool stood = QFileInfo::exists(copyPath);
        const QByteArray earlier = testsupport::fileBytes(copyPath);

        failSaveLeavingHotJournal(live);
        if (HasFatalFailure())
            return;
        const QString refused = c.copy(data, folder.path());
        if (!refused.isEmpty()) {
            EXPECT_EQ(QFileInfo::exists(copyPath), stood) << c.what << ": " << refused.toStdString();
            EXPECT_EQ(testsupport::fileBytes(copyPath), earlier) << c.what << ": " << refused.toStdString();
            EXPECT_TRUE(content(live) == before) << c.what << ": " << refused.toStdString();
            continue;
        }
        EXPECT_EQ(integrity(copyPath).toStdString(), "ok") << c.what;
        EXPECT_TRUE(content(copyPath) == before) << c.what << ": the copy holds part of the failed save";
    }
}
