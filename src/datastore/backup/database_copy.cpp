#include "database_copy.h"

#include "platform/sql_connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstring>
#include <sqlite3.h>

namespace backup {

namespace {

struct Handle {
    sqlite3 *db = nullptr;
    ~Handle() { sqlite3_close_v2(db); }
};

// SQLite's text for a failure, with the system's reason where it keeps one.
QString sqliteReason(sqlite3 *db, int rc)
{
    const QString text = db && sqlite3_errcode(db) == (rc & 0xff) ? QString::fromUtf8(sqlite3_errmsg(db))
                                                                   : QString::fromUtf8(sqlite3_errstr(rc));
    return platform::withSystemReason(db, text);
}

QString failure(const QString &step, const QString &path, const QString &reason)
{
    return QStringLiteral("%1 %2：%3").arg(step, QDir::toNativeSeparators(path), reason);
}

// The rows of pragma integrity_check, or the failure's text.
QStringList integrity(sqlite3 *db)
{
    QStringList rows;
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "pragma integrity_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            rows << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
    if (rc != SQLITE_DONE)
        rows << sqliteReason(db, rc);
    sqlite3_finalize(stmt);
    return rows;
}

// Writes the database of source into the empty file at path and checks it.
QString writeInto(sqlite3 *source, const QString &live, const QString &path)
{
    Handle target;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &target.db, SQLITE_OPEN_READWRITE, nullptr);
    // The copy is synced as a whole once it is made and checked; a journal of its own
    // would be one more file for an interrupted backup to leave behind.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(target.db, "pragma journal_mode = off; pragma synchronous = off", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return failure(QStringLiteral("无法写入"), path, sqliteReason(target.db, rc));
    sqlite3_backup *backup = sqlite3_backup_init(target.db, "main", source, "main");
    if (!backup)
        return failure(QStringLiteral("无法备份"), live, sqliteReason(target.db, sqlite3_errcode(target.db)));
    rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) {
        // The system's reason is kept by the connection whose file refused: the copy's
        // for a write, the live one's for a read or a roll-back.
        const int copyError = sqlite3_system_errno(target.db);
        const int liveError = sqlite3_system_errno(source);
        QString reason = QString::fromUtf8(sqlite3_errstr(rc));
        if (const int error = copyError ? copyError : liveError)
            reason += QStringLiteral("（%1）").arg(QString::fromLocal8Bit(std::strerror(error)));
        // A copy that could not be written names the backup folder's file, so that the
        // user frees room there and not beside the live database. A write cut short
        // leaves no system error, only SQLite's "disk is full".
        if (copyError || ((rc & 0xff) == SQLITE_FULL && !liveError))
            return failure(QStringLiteral("无法写入"), path, reason);
        return failure(QStringLiteral("无法备份"), live, reason);
    }
    const QStringList check = integrity(target.db);
    if (check != QStringList{QStringLiteral("ok")})
        return QStringLiteral("数据库 %1 的副本没有通过完整性检查，数据库可能已损坏 (%2)")
            .arg(QDir::toNativeSeparators(live), check.mid(0, 3).join(QStringLiteral("; ")));
    rc = sqlite3_close(target.db);
    target.db = nullptr;
    return rc == SQLITE_OK ? QString() : failure(QStringLiteral("无法写入"), path, QString::fromUtf8(sqlite3_errstr(rc)));
}

} // namespace

QString copyDatabase(const QString &live, platform::StagedFile &copy)
{
    if (!QFileInfo(live).isFile())
        return QStringLiteral("文件不存在: %1").arg(QDir::toNativeSeparators(live));
    // Opened for writing though only read: a journal that a failed save left hot is
    // rolled back into the live file before the first page is read, so the copy holds
    // the database as it was before that save. Where it cannot be rolled back the
    // reading fails and nothing is copied.
    Handle source;
    const int rc = sqlite3_open_v2(QFile::encodeName(live).constData(), &source.db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        return failure(QStringLiteral("无法读取"), live, sqliteReason(source.db, rc));
    sqlite3_busy_timeout(source.db, 5000);
    return copy.build([&](const QString &path) { return writeInto(source.db, live, path); });
}

} // namespace backup
