#pragma once
// The connection to a timetable database Database.db. A `Database` is the one door to
// its file: whoever asks for the connection gets it open (opened on demand) and it
// stays open between calls. Only the owner of the database closes it (a restore
// replacing the file, the end of the program); nobody closes it under another.
// Failures of queries and statements are shown to the user in a message box titled
// "出错啦!".
//
// `Module1` is the database of the current school (session::school()), the one every
// window uses; each `School` owns its own. The facade is defined by the session
// library (src/session/shared_database.cpp), which every window library links; the
// data store itself never reaches for it.

#include "platform/recordset.h"
#include "platform/sql_connection.h"

#include <QString>
#include <QVariantList>
#include <memory>

namespace datastore {

enum class ConnectionState { NoObject, Closed, Open };

class Database {
public:
    // A database of the file at `path`; an empty path names Database.db of the data
    // folder at each open (the data folder may change between opens).
    explicit Database(QString path = {});
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString Path() const;
    // The connection, opened when it is closed; an open one is kept as it is. nullptr
    // when it cannot be opened (the open's own error is silent).
    platform::SqlConnection *Open();
    // Closes and releases the connection; never fails.
    void Close();
    // The owner's close (to copy or replace the file, at the end): while the database
    // is held (a scheduling run yields to the event loop in the middle of its work) or
    // a transaction is open, the close waits until that ends. True when the
    // connection is closed now.
    bool RequestClose();
    // Keeps the connection from a requested close while it lives.
    class Hold {
    public:
        explicit Hold(Database &db);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        Database &db_;
    };
    bool IsHeld() const { return holds_ > 0; }
    // Runs a query, opening the connection first when it is closed. nullptr on failure.
    platform::RecordsetPtr OpenRecordset(const QString &sql, const QVariantList &values = {});
    // Runs a statement, opening the connection first when it is closed.
    bool ExecuteSql(const QString &sql, const QVariantList &values = {});
    // Runs one statement, prepared once, for each of `rowCount` rows whose values
    // `rowValues` fills; the first failure is shown like ExecuteSql's and ends it.
    bool ExecuteForRows(const QString &sql, int rowCount,
                        const std::function<void(int row, QVariantList &values)> &rowValues);
    // Hands each row of a select, its columns as text, to `row` without keeping a result
    // set; a failure is shown like OpenRecordset's.
    bool ForEachRow(const QString &sql, const QVariantList &values,
                    const std::function<void(const QStringList &columns)> &row);
    // The connection, opened when it is closed. When it cannot be opened, the
    // unopened connection says why in lastError().
    platform::SqlConnection &Connection();
    ConnectionState State() const;
    // Transactions, opening the connection first when it is closed.
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();

private:
    // The connection object as it is (created unopened on first use).
    platform::SqlConnection &connectionObject();
    bool ensureOpen();
    // ensureOpen(), saying why when the connection cannot be opened.
    bool openOrSay();
    // `ok`, after showing the connection's last error when it is false.
    bool sayIfFailed(bool ok);
    void showError(const QString &description) const;
    bool inUse() const;
    // Carries out a close that was requested while in use, once nothing uses it.
    void closeIfRequested();

    QString path_;
    int holds_ = 0;
    bool closeRequested_ = false;
    std::unique_ptr<platform::SqlConnection> connection_;
};

} // namespace datastore

namespace Module1 {

using datastore::ConnectionState;

// The database of the current school (defined in the session library). Windows only
// use it; closing it belongs to the school (session::School::closeDatabase).
datastore::Database &SharedDatabase();

// The open connection, or nullptr when the file cannot be opened; never reopens.
platform::SqlConnection *OpenDatabase();
platform::RecordsetPtr OpenRecordset(const QString &sql, const QVariantList &values = {});
bool ExecuteSql(const QString &sql, const QVariantList &values = {});
// The connection, opened when it is closed.
platform::SqlConnection &DbConnection();
ConnectionState State();
bool BeginTrans();
bool CommitTrans();
bool RollbackTrans();
QString DatabasePath();

} // namespace Module1
