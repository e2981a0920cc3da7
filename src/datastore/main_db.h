#pragma once
// The connection to main.db (invigilation and scores) of the current school. Unlike
// the timetable database, its procedures fail silently. Defined by the session
// library (src/session/main_db.cpp): the school owns the connection, hands it out
// open and alone closes it (session::School::closeMainDb).

#include "platform/recordset.h"
#include "platform/sql_connection.h"

#include <QString>
#include <QVariantList>

namespace 连监考 {

// Runs a query, opening the connection first when it is closed. nullptr on failure.
platform::RecordsetPtr GetRecordset(const QString &sql, const QVariantList &values = {});

// The connection, opened when it is closed; when the file cannot be opened it stays
// closed and says why in lastError().
platform::SqlConnection &MainDbConnection();
bool MainDbExists(); // whether the connection object exists
QString MainDbPath();

} // namespace 连监考
