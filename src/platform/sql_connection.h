#pragma once
// One connection to a SQLite database file. Opening never creates a missing file.
// Every connection registers the "ZH" text order. Every value goes in as a bound
// parameter ("?" markers in the statement text, values in order).

#include "recordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <functional>

class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlConnection {
public:
    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    // False with the reason in lastError() when the file is missing, locked or no
    // database. The password is accepted for files that carry none.
    bool open(const QString &path, const QString &password = {});
    void close();
    bool isOpen() const;
    QString path() const { return path_; }
    QString connectionName() const { return name_; }
    QString lastError() const { return lastError_; }

    // The whole result, or nullptr with lastError() set.
    RecordsetPtr query(const QString &sql, const QVariantList &values = {});
    // Runs a statement and discards its rows.
    bool execute(const QString &sql, const QVariantList &values = {});
    // Runs one statement, prepared once, for each of `rowCount` rows; `rowValues`
    // fills a row's values (bound as in execute()). Stops at the first failing row
    // with lastError() set. Hold a transaction around it: rows already run stay.
    bool executeForRows(const QString &sql, int rowCount,
                        const std::function<void(int row, QVariantList &values)> &rowValues);

    // Runs a select straight on SQLite and hands each row's columns, as text, to
    // `row`: for whole-table reads that only count or index, without a result set kept
    // in memory. Values are bound as in execute(); false with lastError() set on failure.
    bool forEachRow(const QString &sql, const QVariantList &values,
                    const std::function<void(const QStringList &columns)> &row);

    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    QSqlDatabase database() const;

private:
    // The statement prepared straight on this connection's SQLite handle, or null with
    // lastError() set; the caller finalizes it.
    sqlite3_stmt *prepareRaw(const QString &sql, sqlite3 *&handle);
    bool openFile(const QString &path);
    // Why a statement on the closed connection fails: the failed open's reason when
    // there was one, so a locked or missing file is named where it is used.
    QString notOpenError() const;

    QString name_;
    QString path_;
    QString lastError_;
    QString openError_;
};

// How long a connection opened from now on waits for another program's lock before
// its statement fails with "database is locked" (2 s unless set; tests wait less).
void setBusyTimeout(int milliseconds);

// Binds values in order; a null text is bound as an empty text, an invalid
// QVariant as NULL.
void bindValues(QSqlQuery &query, const QVariantList &values);

// The SQLite handle under a Qt connection, or nullptr.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

// A failure's text with the system's reason added where SQLite gives only its own
// "disk I/O error" for a write the system refused (a file-size limit, a quota).
QString withSystemReason(const QSqlDatabase &db, const QString &text);
// The same for a handle of SQLite's own (nullptr: the text as it is).
QString withSystemReason(sqlite3 *handle, QString text);

// Whether the connection is inside a transaction.
bool inTransaction(const QSqlDatabase &db);

} // namespace platform
