/*
 * Keeps one connection, opened on demand, and runs queries, statements and transactions through
 * it. The methods that run SQL open it first and turn a failure into a message box and a false or
 * null result. A close requested while a Hold lives or a transaction is open is only remembered in
 * closeRequested_; the end of a hold, a commit or a rollback then carries it out once nothing else
 * uses the connection.
 */
#include "database.h"

#include "platform/data_dir.h"
#include "platform/dialogs.h"
#include "platform/write_refusal.h"

#include <QFileInfo>

namespace datastore {

Database::Database(QString path) : path_(std::move(path)) {}

Database::~Database() = default;

QString Database::Path() const
{
    return path_.isEmpty() ? platform::dataFile(QStringLiteral("Database.db")) : path_;
}

void Database::showError(const QString &description) const
{
    platform::dialogs().msgBox(QStringLiteral("Error:") + description, platform::MsgButtons::OK,
                               platform::MsgIcon::Exclamation, QStringLiteral("出错啦!"));
}

bool Database::ensureOpen()
{
    if (!connectionObject().isOpen())
        Open();
    return connectionObject().isOpen();
}

// Never opens anything, so an error can be read after a failed open. Going through Connection()
// instead would try the open again on a new object and replace that error.
platform::SqlConnection &Database::connectionObject()
{
    if (!connection_)
        connection_ = std::make_unique<platform::SqlConnection>();
    return *connection_;
}

platform::SqlConnection &Database::Connection()
{
    ensureOpen();
    return connectionObject();
}

ConnectionState Database::State() const
{
    if (!connection_)
        return ConnectionState::NoObject;
    return connection_->isOpen() ? ConnectionState::Open : ConnectionState::Closed;
}

platform::SqlConnection *Database::Open()
{
    // Reopening would drop the connection from under whoever uses it: an open one is
    // kept, and a close requested meanwhile is no longer wanted.
    closeRequested_ = false;
    if (connection_ && connection_->isOpen())
        return connection_.get();
    // A fresh object keeps no error or path of a failed open.
    connection_ = std::make_unique<platform::SqlConnection>();
    // On failure the unopened object stays in connection_, where openOrSay reads its lastError().
    if (!connection_->open(Path()))
        return nullptr;
    if (!connection_->isOpen()) {
        platform::dialogs().msgBox(QStringLiteral("Connect Database.db Error"));
        return nullptr;
    }
    return connection_.get();
}

void Database::Close()
{
    // A request still standing here would close a connection opened later, at the end of its first
    // hold or transaction.
    closeRequested_ = false;
    connection_.reset();
}

bool Database::inUse() const { return holds_ > 0 || (connection_ && connection_->inTransaction()); }

bool Database::RequestClose()
{
    if (inUse()) {
        closeRequested_ = true;
        return false;
    }
    Close();
    return true;
}

// Has to be called wherever a use may end. With a close requested under two holds, the first
// release leaves holds_ at 1 and nothing happens; the second brings it to 0 and closes, unless a
// transaction is still open.
void Database::closeIfRequested()
{
    if (closeRequested_ && !inUse())
        Close();
}

Database::Hold::Hold(Database &db) : db_(db) { ++db_.holds_; }

Database::Hold::~Hold()
{
    // Counted down first, since inUse() would otherwise still see this hold and the close would
    // not happen.
    --db_.holds_;
    db_.closeIfRequested();
}

bool Database::openOrSay()
{
    if (ensureOpen())
        return true;
    const QString openError = connectionObject().lastError();
    showError(openError.isEmpty() ? QStringLiteral("无法打开数据库 Database.db") : openError);
    return false;
}

bool Database::sayIfFailed(bool ok)
{
    if (ok)
        return ok;
    // A write the disk or the folder refused is said as every other refused write.
    const QString error = connectionObject().lastError();
    // Errors that are not a refused write are shown with their own text; a refused one gets the
    // message that names the database file.
    if (platform::writeRefusal(error) == platform::WriteRefusal::None)
        showError(error);
    else
        platform::dialogs().msgBox(platform::notSavedMessage(QStringLiteral("修改没有保存到数据库 %1。")
                                                                 .arg(QFileInfo(Path()).fileName()),
                                                             error),
                                   platform::MsgButtons::OK, platform::MsgIcon::Exclamation,
                                   QStringLiteral("出错啦!"));
    return ok;
}

platform::RecordsetPtr Database::OpenRecordset(const QString &sql, const QVariantList &values)
{
    if (!openOrSay())
        return nullptr;
    platform::RecordsetPtr rs = Connection().query(sql, values);
    if (!rs)
        showError(connectionObject().lastError());
    return rs;
}

bool Database::ExecuteSql(const QString &sql, const QVariantList &values)
{
    // When the open fails, the statement is not tried and sayIfFailed is not reached, so the user
    // sees the failure of the open alone.
    return openOrSay() && sayIfFailed(Connection().execute(sql, values));
}

bool Database::ExecuteForRows(const QString &sql, int rowCount,
                              const std::function<void(int row, QVariantList &values)> &rowValues)
{
    return openOrSay() && sayIfFailed(Connection().executeForRows(sql, rowCount, rowValues));
}

bool Database::ForEachRow(const QString &sql, const QVariantList &values,
                          const std::function<void(const QStringList &columns)> &row)
{
    return openOrSay() && sayIfFailed(Connection().forEachRow(sql, values, row));
}

bool Database::BeginTrans() { return ensureOpen() && connectionObject().beginTransaction(); }
bool Database::CommitTrans()
{
    // The result is kept before closeIfRequested(), which may destroy the connection. If a failed
    // commit leaves the transaction open, inUse() stays true and a requested close waits on for
    // the rollback.
    const bool ok = connectionObject().commit();
    closeIfRequested();
    return ok;
}

bool Database::RollbackTrans()
{
    const bool ok = connectionObject().rollback();
    closeIfRequested();
    return ok;
}

} // namespace datastore
