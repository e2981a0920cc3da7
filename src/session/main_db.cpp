// 连监考: the windows' way to main.db of the current school, which owns the connection.

#include "datastore/main_db.h"

#include "platform/data_dir.h"
#include "school.h"

namespace 连监考 {

QString MainDbPath() { return platform::dataFile(QStringLiteral("main.db")); }

platform::SqlConnection &MainDbConnection() { return session::school().mainDb(); }

bool MainDbExists() { return session::school().hasMainDb(); }

bool OpenMainDb()
{
    if (MainDbConnection().isOpen())
        return false;
    return MainDbConnection().open(MainDbPath());
}

platform::RecordsetPtr GetRecordset(const QString &sql, const QVariantList &values)
{
    if (!MainDbConnection().isOpen() && !OpenMainDb())
        return nullptr;
    return MainDbConnection().query(sql, values);
}

void CloseMainDb() { session::school().closeMainDb(); }

} // namespace 连监考
