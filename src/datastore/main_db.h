#pragma once
// The connection to main.db (invigilation and scores) of the current school. Unlike
// the timetable database, its procedures fail silently. Defined by the session
// library (src/session/main_db.cpp): the school owns the connection.

#include "platform/recordset.h"
#include "platform/sql_connection.h"

#include <QString>
#include <QVariantList>

namespace 连监考 {

// Opens the connection without closing it first: on an open connection the open is
// refused, False is returned and the open connection stays usable.
bool OpenMainDb();
// Runs a query, opening the connection first when it is closed. nullptr on failure.
platform::RecordsetPtr GetRecordset(const QString &sql, const QVariantList &values = {});
// Closes and releases the connection. A connection that was never opened, or one
// inside a transaction, stays.
void CloseMainDb();

platform::SqlConnection &MainDbConnection();
bool MainDbExists(); // whether the connection object exists
QString MainDbPath();

} // namespace 连监考
