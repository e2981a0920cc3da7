#include "database.h"

#include "platform/data_dir.h"
#include "platform/dialogs.h"


namespace Module1 {

namespace {

// A plain pointer on purpose: the connection must not be destroyed by static
// destruction at exit, after Qt Sql's own registry is gone.
platform::SqlConnection *g_connection = nullptr;

void replaceConnection(platform::SqlConnection *next)
{
    delete g_connection;
    g_connection = next;
}

void showError(const QString &description)
{
    platform::dialogs().msgBox(QStringLiteral("Error:") + description, platform::MsgButtons::OK,
                               platform::MsgIcon::Exclamation, QStringLiteral("出错啦!"));
}

bool ensureOpen()
{
    if (!DbConnection().isOpen())
        OpenDatabase();
    return DbConnection().isOpen();
}

// Opens the connection when it is closed; false, after saying why, when it cannot.
bool openOrSay()
{
    if (ensureOpen())
        return true;
    const QString openError = DbConnection().lastError();
    showError(openError.isEmpty() ? QStringLiteral("无法打开数据库 Database.db") : openError);
    return false;
}

bool sayIfFailed(bool ok)
{
    if (!ok)
        showError(DbConnection().lastError());
    return ok;
}

} // namespace

QString DatabasePath() { return platform::dataFile(QStringLiteral("Database.db")); }

platform::SqlConnection &DbConnection()
{
    if (!g_connection)
        replaceConnection(new platform::SqlConnection);
    return *g_connection;
}

ConnectionState State()
{
    if (!g_connection)
        return ConnectionState::NoObject;
    return g_connection->isOpen() ? ConnectionState::Open : ConnectionState::Closed;
}

platform::SqlConnection *OpenDatabase()
{
    if (g_connection && g_connection->isOpen())
        g_connection->close();
    replaceConnection(new platform::SqlConnection);
    if (!g_connection->open(DatabasePath()))
        return nullptr;
    if (!g_connection->isOpen()) {
        platform::dialogs().msgBox(QStringLiteral("Connect Database.db Error"));
        return nullptr;
    }
    return g_connection;
}

void CloseDatabase() { replaceConnection(nullptr); }

platform::RecordsetPtr OpenRecordset(const QString &sql, const QVariantList &values)
{
    if (!openOrSay())
        return nullptr;
    platform::RecordsetPtr rs = DbConnection().query(sql, values);
    if (!rs)
        showError(DbConnection().lastError());
    return rs;
}

bool ExecuteSql(const QString &sql, const QVariantList &values)
{
    return openOrSay() && sayIfFailed(DbConnection().execute(sql, values));
}

bool ExecuteForRows(const QString &sql, int rowCount,
                    const std::function<void(int row, QVariantList &values)> &rowValues)
{
    return openOrSay() && sayIfFailed(DbConnection().executeForRows(sql, rowCount, rowValues));
}

bool BeginTrans() { return ensureOpen() && DbConnection().beginTransaction(); }
bool CommitTrans() { return DbConnection().commit(); }
bool RollbackTrans() { return DbConnection().rollback(); }

} // namespace Module1
