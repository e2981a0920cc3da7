#pragma once
// What a database holds, as text: its schema and every row of every table. A copy
// made through SQLite holds the same database in other bytes (its header counts its
// own changes), so copies are compared by this, not byte for byte.

#include <QFile>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace testsupport {

inline QString databaseRows(const QString &path)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("<unreadable>");
    }
    const auto text = [](sqlite3_stmt *stmt, int column) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)));
    };
    QStringList out, tables;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, "select name, sql from sqlite_master order by name", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            tables << text(stmt, 0);
            out << text(stmt, 1);
        }
    sqlite3_finalize(stmt);
    for (const QString &table : tables) {
        const QByteArray sql = "select * from \"" + table.toUtf8() + "\" order by rowid";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK)
            continue; // an index
        while (sqlite3_step(stmt) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                out << text(stmt, i);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out.join(QLatin1Char('|'));
}

} // namespace testsupport
