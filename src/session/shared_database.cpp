// Module1: the windows' way to the database of the current school. The school owns
// the connection and alone closes it; the data store only says what a database is.

#include "datastore/database.h"
#include "school.h"

namespace Module1 {

datastore::Database &SharedDatabase() { return session::school().database(); }

QString DatabasePath() { return SharedDatabase().Path(); }
platform::SqlConnection &DbConnection() { return SharedDatabase().Connection(); }
ConnectionState State() { return SharedDatabase().State(); }
platform::SqlConnection *OpenDatabase() { return SharedDatabase().Open(); }
platform::RecordsetPtr OpenRecordset(const QString &sql, const QVariantList &values)
{
    return SharedDatabase().OpenRecordset(sql, values);
}
bool ExecuteSql(const QString &sql, const QVariantList &values) { return SharedDatabase().ExecuteSql(sql, values); }
bool BeginTrans() { return SharedDatabase().BeginTrans(); }
bool CommitTrans() { return SharedDatabase().CommitTrans(); }
bool RollbackTrans() { return SharedDatabase().RollbackTrans(); }

} // namespace Module1
