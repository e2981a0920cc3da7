/*
 * Puts a chosen backup in place of a live database file. restore copies the backup beside the live
 * file, has checkDatabase examine that copy, saves the current database under a dated safety name
 * and only then renames the copy over it. A failure before the rename removes the incoming copy
 * and returns the reason as text; an empty text means success. The program's own connection is not
 * touched here, so reopening it is left to the caller.
 */
#include "restore.h"

#include "backup_files.h"
#include "database_copy.h"
#include "datastore/catalogue/tables.h"
#include "platform/file_replace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <sqlite3.h>

namespace backup {

namespace {

const QString kSafetyMark = QStringLiteral("_恢复前_");

// Database or main: the live file's name without .db.
QString baseOf(const QString &live) { return QFileInfo(live).completeBaseName(); }

// Any base name other than main, in whatever case, is treated as the timetable database.
catalogue::Db kindOf(const QString &live)
{
    return baseOf(live).compare(QStringLiteral("main"), Qt::CaseInsensitive) == 0 ? catalogue::Db::Main
                                                                                  : catalogue::Db::Timetable;
}

// sqlite3_close refuses while a statement is still open, so column must finalize its statement
// before this goes out of scope. Closing a null handle does nothing.
struct ReadOnlyDb {
    sqlite3 *db = nullptr;
    ~ReadOnlyDb() { sqlite3_close(db); }
};

// The first column of every row, or the error text in error.
QStringList column(sqlite3 *db, const char *sql, const QByteArray &arg, QString &error)
{
    QStringList values;
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // A null argument means that the query has no parameter, as with the {} passed by
    // checkDatabase.
    if (rc == SQLITE_OK && !arg.isNull())
        sqlite3_bind_text(stmt, 1, arg.constData(), int(arg.size()), SQLITE_TRANSIENT);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    // The message is read before finalizing, while it still belongs to this failure. A failed
    // prepare ends up here too.
    if (rc != SQLITE_DONE)
        error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(stmt);
    return values;
}

QStringList safetyCopies(const QString &folder, const QString &base)
{
    QStringList names = QDir(folder).entryList({base + kSafetyMark + QStringLiteral("*.db")}, QDir::Files);
    // The time in the name has a fixed width, so descending names are newest first, the order
    // removeBeyond needs.
    std::sort(names.begin(), names.end(), std::greater<>());
    QStringList paths;
    for (const QString &name : names)
        paths << QDir(folder).filePath(name);
    return paths;
}

} // namespace

// Returns an empty text when the file is whole and has the tables and columns the catalogue lists
// for this kind. Additional tables or columns are accepted. The file is closed again on return, so
// that restore can rename it.
QString checkDatabase(const QString &file, catalogue::Db kind)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return QStringLiteral("文件不存在: %1").arg(file);
    ReadOnlyDb handle;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &handle.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return QStringLiteral("无法打开文件 (%1)").arg(QString::fromUtf8(sqlite3_errmsg(handle.db)));
    QString error;
    // SQLite opens a file without reading it, so a file that is no database is first noticed by
    // this query. A whole one answers with the single row ok.
    const QStringList check = column(handle.db, "PRAGMA quick_check", {}, error);
    if (!error.isEmpty())
        return QStringLiteral("不是数据库文件 (%1)").arg(error);
    if (check != QStringList{QStringLiteral("ok")})
        return QStringLiteral("数据库文件已损坏 (%1)").arg(check.mid(0, 3).join(QStringLiteral("; ")));

    const QStringList tableList = column(handle.db, "select name from sqlite_master where type = 'table'", {}, error);
    const QSet<QString> tables(tableList.begin(), tableList.end());
    QStringList missing;
    for (const catalogue::Table &table : catalogue::tables()) {
        if (table.db != kind)
            continue;
        const QString name = QString::fromUtf8(table.name);
        if (!tables.contains(name)) {
            missing << QStringLiteral("表 %1").arg(name);
            // A missing table is reported once, without listing its columns as well.
            continue;
        }
        const QStringList columns =
            column(handle.db, "select name from pragma_table_info(?)", name.toUtf8(), error);
        for (const catalogue::Column &c : table.columns)
            if (!columns.contains(QString::fromUtf8(c.name)))
                missing << QStringLiteral("%1 表的列 %2").arg(name, QString::fromUtf8(c.name));
    }
    // At most five names are shown: with seven missing, five are listed and 等 marks the rest.
    if (!missing.isEmpty())
        return QStringLiteral("不是本程序的数据库,缺少: %1").arg(missing.mid(0, 5).join(QStringLiteral(", "))
                                                           + (missing.size() > 5 ? QStringLiteral(" 等") : QString()));
    return {};
}

QString restoredFileName(const QString &backupFile)
{
    return QFileInfo(backupFile).fileName().startsWith(QStringLiteral("main"), Qt::CaseInsensitive)
               ? QStringLiteral("main.db")
               : QStringLiteral("Database.db");
}

QString safetyCopyName(const QString &base, const QDateTime &when)
{
    // Milliseconds keep two restores within the same second from sharing a name.
    return base + kSafetyMark + when.toString(QStringLiteral("yyyy-MM-dd_HHmmsszzz")) + QStringLiteral(".db");
}

QString restore(const QString &chosen, const QString &live, const QDateTime &now, int keep)
{
    // What is checked is the very copy that will be put in place.
    const QString incoming = live + QStringLiteral(".restore");
    QString reason = platform::writeCopy(chosen, incoming);
    if (reason.isEmpty())
        reason = checkDatabase(incoming, kindOf(live));
    if (!reason.isEmpty()) {
        QFile::remove(incoming);
        return reason;
    }
    // The safety copy goes beside the live file, whatever folder the backup came from.
    const QString folder = QFileInfo(live).absolutePath();
    if (QFileInfo::exists(live)) {
        // Copying through SQLite also rolls back a journal that a crash or a failed save
        // left beside the live file, which would otherwise be played into the restored one.
        platform::StagedFile safety(QDir(folder).filePath(safetyCopyName(baseOf(live), now)));
        reason = copyDatabase(live, safety);
        if (reason.isEmpty())
            reason = safety.replaceTarget();
        // Without a safety copy the restore stops, and the live file has not been replaced.
        if (!reason.isEmpty()) {
            QFile::remove(incoming);
            return QStringLiteral("无法保留当前数据库的安全副本 (%1)").arg(reason);
        }
    }
    reason = platform::renameOver(incoming, live);
    // Counts the copy just made: a keep of 3 leaves the three newest for this database. Dated
    // backups lack the safety mark and are not matched.
    removeBeyond(safetyCopies(folder, baseOf(live)), keep);
    return reason;
}

} // namespace backup
