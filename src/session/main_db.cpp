// The shared connection to main.db, kept by the session like the shared Database.db.

#include "datastore/main_db.h"

#include "platform/data_dir.h"


namespace 连监考 {

namespace {
// A plain pointer on purpose: the connection must not be destroyed by static
// destruction at exit, after Qt Sql's own registry is gone.
platform::SqlConnection *g_connection = nullptr;

void replaceConnection(platform::SqlConnection *next)
{
    delete g_connection;
    g_connection = next;
}
}

QString MainDbPath() { return platform::dataFile(QStringLiteral("main.db")); }

platform::SqlConnection &MainDbConnection()
{
    if (!g_connection)
        replaceConnection(new platform::SqlConnection);
    return *g_connection;
}

bool MainDbExists() { return g_connection != nullptr; }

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

void CloseMainDb()
{
    if (g_connection && g_connection->isOpen())
        replaceConnection(nullptr);
}

} // namespace 连监考
