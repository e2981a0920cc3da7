#pragma once
// Reading and changing Database.db in a test over a connection of its own, so that
// the shared connection of the code under test is left as it is.

#include "datastore/database.h"
#include "platform/sql_connection.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

namespace testsupport {

// The rows of a table as texts, in insertion order (Database.db unless another
// database file is named).
inline std::vector<QStringList> tableRows(const QString &table, const QString &databasePath = Module1::DatabasePath())
{
    platform::SqlConnection db;
    EXPECT_TRUE(db.open(databasePath));
    std::vector<QStringList> rows;
    const platform::RecordsetPtr rs = db.query(QStringLiteral("select * from \"%1\" order by rowid").arg(table));
    EXPECT_TRUE(rs) << db.lastError().toStdString();
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rs->FieldCount(); ++c)
            row.append(rs->TextAt(r, c));
        rows.push_back(row);
    }
    return rows;
}

inline bool execute(const QString &sql, const QVariantList &values = {},
                    const QString &databasePath = Module1::DatabasePath())
{
    platform::SqlConnection db;
    return db.open(databasePath) && db.execute(sql, values);
}

} // namespace testsupport
