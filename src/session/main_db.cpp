// 连监考: the windows' way to main.db of the current school, which owns the connection
// and alone closes it.

#include "datastore/main_db.h"

#include "platform/data_dir.h"
#include "school.h"

namespace 连监考 {

QString MainDbPath() { return platform::dataFile(QStringLiteral("main.db")); }

platform::SqlConnection &MainDbConnection() { return session::school().mainDb(); }

bool MainDbExists() { return session::school().hasMainDb(); }

platform::RecordsetPtr GetRecordset(const QString &sql, const QVariantList &values)
{
    platform::SqlConnection &db = MainDbConnection();
    if (!db.isOpen())
        return nullptr;
    return db.query(sql, values);
}

} // namespace 连监考
