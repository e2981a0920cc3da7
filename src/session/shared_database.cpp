// The shared database of the data folder, which every window uses through Module1.
// It belongs to the session, not to the data store: the data store only says what a
// database is.

#include "datastore/database.h"

namespace Module1 {

datastore::Database &SharedDatabase()
{
    // Never destroyed on purpose: static destruction at exit runs after Qt Sql's own
    // registry is gone.
    static auto *shared = new datastore::Database;
    return *shared;
}

QString DatabasePath() { return SharedDatabase().Path(); }
platform::SqlConnection &DbConnection() { return SharedDatabase().Connection(); }
ConnectionState State() { return SharedDatabase().State(); }
platform::SqlConnection *OpenDatabase() { return SharedDatabase().Open(); }
void CloseDatabase() { SharedDatabase().Close(); }
platform::RecordsetPtr OpenRecordset(const QString &sql, const QVariantList &values)
{
    return SharedDatabase().OpenRecordset(sql, values);
}
bool ExecuteSql(const QString &sql, const QVariantList &values) { return SharedDatabase().ExecuteSql(sql, values); }
bool BeginTrans() { return SharedDatabase().BeginTrans(); }
bool CommitTrans() { return SharedDatabase().CommitTrans(); }
bool RollbackTrans() { return SharedDatabase().RollbackTrans(); }

} // namespace Module1
