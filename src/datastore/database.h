#pragma once
// The shared connection to the timetable database Database.db. Opened on demand,
// kept open between calls, closed by many windows when they close (the next query
// opens it again). Failures of queries and statements are shown to the user in a
// message box titled "出错啦!".

#include "platform/recordset.h"
#include "platform/sql_connection.h"

#include <QString>
#include <QVariantList>

namespace Module1 {

enum class ConnectionState { NoObject, Closed, Open };

// Closes the connection if open and opens a fresh one. Returns it when open,
// nullptr otherwise (the open's own error is silent).
platform::SqlConnection *OpenDatabase();
// Closes and releases the connection; never fails.
void CloseDatabase();
// Runs a query, opening the connection first when it is closed. nullptr on failure.
platform::RecordsetPtr OpenRecordset(const QString &sql, const QVariantList &values = {});
// Runs a statement, opening the connection first when it is closed.
bool ExecuteSql(const QString &sql, const QVariantList &values = {});
// Runs one statement, prepared once, for each of `rowCount` rows whose values
// `rowValues` fills; the first failure is shown like ExecuteSql's and ends it.
bool ExecuteForRows(const QString &sql, int rowCount,
                    const std::function<void(int row, QVariantList &values)> &rowValues);

// The shared connection object itself (created unopened on first use), for the
// table saves that run their own statements and transactions.
platform::SqlConnection &DbConnection();
ConnectionState State();

// Transactions on the shared connection, opening it first when it is closed.
bool BeginTrans();
bool CommitTrans();
bool RollbackTrans();

QString DatabasePath();

} // namespace Module1
