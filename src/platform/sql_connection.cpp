/*
 * Wraps one named Qt SQLite connection and offers two ways to run statements. query and execute go
 * through QSqlQuery, and query hands its rows to a Recordset that can later write back through the
 * same connection name. executeForRows and forEachRow prepare on the raw SQLite handle instead,
 * for bulk work, and bind by the same null rules. Each of these needs a successful open first;
 * until then it fails with the reason the last open left behind.
 */
#include "sql_connection.h"

#include "zh_collation.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QRegularExpression>
#include <cstring>
#include <sqlite3.h>

namespace platform {

namespace {

QAtomicInt g_counter;
// Read when a connection opens, so a change does not reach connections already open.
QAtomicInt g_busyTimeoutMs = 2000;

// Binds as bindValues() does: a null text as an empty text, an invalid value as NULL.
int bindOne(sqlite3_stmt *stmt, int index, const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::UnknownType:
        return sqlite3_bind_null(stmt, index);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return v.isNull() ? sqlite3_bind_null(stmt, index) : sqlite3_bind_int64(stmt, index, v.toLongLong());
    case QMetaType::Double:
        return v.isNull() ? sqlite3_bind_null(stmt, index) : sqlite3_bind_double(stmt, index, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, as the local buffer is gone when this
        // returns.
        return sqlite3_bind_blob(stmt, index, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QString text = v.toString();
        // A null pointer would bind NULL, hence the u"" for a null text. The length is in bytes:
        // "ab" passes 4.
        return sqlite3_bind_text16(stmt, index, text.isNull() ? static_cast<const void *>(u"") : text.utf16(),
                                   int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
    }
    }
}

} // namespace

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant h = db.driver()->handle();
    // The driver's handle is a QVariant of driver-specific type; the type name must match before
    // its data may be read as a sqlite3 pointer.
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(h.data());
}

bool inTransaction(const QSqlDatabase &db)
{
    sqlite3 *h = db.isOpen() ? sqliteHandle(db) : nullptr;
    // SQLite switches autocommit off at BEGIN and on again when the transaction ends.
    return h && sqlite3_get_autocommit(h) == 0;
}

// SQLite says "disk I/O error" for a write that the system refused other than for a
// plain full disk (a file-size limit, a quota, a disk gone read-only); the system's
// reason, which it keeps, is what tells the user why.
QString withSystemReason(sqlite3 *h, QString text)
{
    if (!h)
        return text;
    // The low byte of an extended code is its primary code: 778, a failed write, becomes 10,
    // SQLITE_IOERR.
    const int code = sqlite3_extended_errcode(h) & 0xff;
    const int systemError = sqlite3_system_errno(h);
    if ((code == SQLITE_IOERR || code == SQLITE_FULL || code == SQLITE_CANTOPEN) && systemError != 0)
        text += QStringLiteral("（%1）").arg(QString::fromLocal8Bit(std::strerror(systemError)));
    return text;
}

QString withSystemReason(const QSqlDatabase &db, const QString &text) { return withSystemReason(sqliteHandle(db), text); }

namespace {

QString errorText(const QSqlError &e)
{
    QString text = e.driverText();
    const QString db = e.databaseText();
    if (!db.isEmpty())
        text = text.isEmpty() ? db : text + QStringLiteral(": ") + db;
    return text.isEmpty() ? QStringLiteral("未知错误") : text;
}

// The one table a plain "select … from <table>" reads, for writing rows back.
QString sourceTable(const QString &sql)
{
    // Only a table name followed by WHERE, ORDER, a semicolon or the end is accepted, with
    // optional brackets: "select * from [t] where a=1" gives t. With GROUP BY there is no match,
    // and the empty name makes the Recordset refuse to write.
    static const QRegularExpression re(
        QStringLiteral(R"(^\s*select\s.+?\sfrom\s+\[?([^\s\[\],;()]+)\]?\s*(?:where\s|order\s|$|;))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression join(QStringLiteral(R"(\sjoin\s|\bfrom\s+\S+\s*,)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch() || join.match(sql).hasMatch())
        return {};
    return m.captured(1);
}

} // namespace

void bindValues(QSqlQuery &query, const QVariantList &values)
{
    for (const QVariant &v : values) {
        // Qt's SQLite driver would bind a null QString as NULL; the empty text keeps it a text.
        if (v.metaType().id() == QMetaType::QString && v.toString().isNull())
            query.addBindValue(QString(QLatin1String("")));
        else
            query.addBindValue(v);
    }
}

void setBusyTimeout(int milliseconds) { g_busyTimeoutMs.storeRelaxed(milliseconds); }

SqlConnection::SqlConnection()
    : name_(QStringLiteral("lanxu-conn-%1").arg(g_counter.fetchAndAddRelaxed(1)))
{
}

SqlConnection::~SqlConnection()
{
    // The connection has to be closed, with no QSqlDatabase copy left in use, before Qt can remove
    // its name. Recordsets from it stay readable, but can no longer write.
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

QString SqlConnection::notOpenError() const
{
    return openError_.isEmpty() ? QStringLiteral("数据库连接未打开。") : openError_;
}

bool SqlConnection::open(const QString &path, const QString &)
{
    const bool opened = openFile(path);
    // Kept apart from lastError_, which each statement clears, so that later calls can still say
    // why the open failed.
    openError_ = opened ? QString() : lastError_;
    return opened;
}

bool SqlConnection::openFile(const QString &path)
{
    lastError_.clear();
    path_ = path;
    // SQLite would otherwise create an empty database at a missing path.
    if (!QFileInfo(path).isFile()) {
        // Named with its folder: which data folder lacks it is what the user must find.
        lastError_ = QStringLiteral("找不到数据库文件“%1”。").arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        return false;
    }
    QSqlDatabase db = QSqlDatabase::contains(name_) ? QSqlDatabase::database(name_, false)
                                                    : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(g_busyTimeoutMs.loadRelaxed()));
    if (!db.open()) {
        lastError_ = withSystemReason(sqliteHandle(db), errorText(db.lastError()));
        return false;
    }
    // SQLite opens lazily: read the schema now so a damaged file fails here.
    QSqlQuery probe(db);
    if (!probe.exec(QStringLiteral("PRAGMA schema_version"))) {
        lastError_ = withSystemReason(sqliteHandle(db), errorText(probe.lastError()));
        // The query must let go of its statement before the connection closes. The error text is
        // taken first, while the handle is still there.
        probe = QSqlQuery();
        db.close();
        return false;
    }
    // A collation belongs to a single SQLite handle, so every open has to register it again.
    registerZhCollation(sqliteHandle(db));
    return true;
}

void SqlConnection::close()
{
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
}

bool SqlConnection::isOpen() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

// Passing false stops Qt from opening a closed connection as a side effect of the lookup.
QSqlDatabase SqlConnection::database() const { return QSqlDatabase::database(name_, false); }

RecordsetPtr SqlConnection::query(const QString &sql, const QVariantList &values)
{
    lastError_.clear();
    if (!isOpen()) {
        lastError_ = notOpenError();
        return nullptr;
    }
    QSqlQuery q(database());
    // Rows are copied out once in order, so the driver need not cache them as well.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        lastError_ = withSystemReason(sqliteHandle(database()), errorText(q.lastError()));
        return nullptr;
    }
    bindValues(q, values);
    if (!q.exec()) {
        lastError_ = withSystemReason(sqliteHandle(database()), errorText(q.lastError()));
        return nullptr;
    }
    const QSqlRecord rec = q.record();
    QStringList fields;
    for (int i = 0; i < rec.count(); ++i)
        fields.append(rec.fieldName(i));
    std::vector<std::vector<QVariant>> rows;
    while (q.next()) {
        // Cells start as invalid QVariants and NULL columns stay so, which is the form bindValues
        // turns back into NULL.
        std::vector<QVariant> row(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            if (!q.isNull(i))
                row[i] = q.value(i);
        rows.push_back(std::move(row));
    }
    // next() returns false both at the end and on an error; without this check a read that broke
    // off would pass for a complete result.
    if (q.lastError().isValid()) {
        lastError_ = withSystemReason(sqliteHandle(database()), errorText(q.lastError()));
        return nullptr;
    }
    return std::make_shared<Recordset>(name_, sourceTable(sql), fields, std::move(rows));
}

bool SqlConnection::execute(const QString &sql, const QVariantList &values)
{
    lastError_.clear();
    if (!isOpen()) {
        lastError_ = notOpenError();
        return false;
    }
    QSqlQuery q(database());
    if (!q.prepare(sql)) {
        lastError_ = withSystemReason(sqliteHandle(database()), errorText(q.lastError()));
        return false;
    }
    bindValues(q, values);
    if (!q.exec()) {
        lastError_ = withSystemReason(sqliteHandle(database()), errorText(q.lastError()));
        return false;
    }
    return true;
}

sqlite3_stmt *SqlConnection::prepareRaw(const QString &sql, sqlite3 *&handle)
{
    lastError_.clear();
    handle = isOpen() ? sqliteHandle(database()) : nullptr;
    if (!handle) {
        lastError_ = notOpenError();
        return nullptr;
    }
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare16_v2(handle, sql.utf16(), int(sql.size() * sizeof(char16_t)), &stmt, nullptr) != SQLITE_OK) {
        lastError_ = QString::fromUtf8(sqlite3_errmsg(handle));
        // stmt is null after a failed prepare, and finalizing null does nothing.
        sqlite3_finalize(stmt);
        return nullptr;
    }
    return stmt;
}

bool SqlConnection::executeForRows(const QString &sql, int rowCount,
                                   const std::function<void(int row, QVariantList &values)> &rowValues)
{
    // Straight on the SQLite handle: many rows through one statement, without a query
    // object's per-row bookkeeping.
    sqlite3 *h = nullptr;
    sqlite3_stmt *stmt = prepareRaw(sql, h);
    if (!stmt)
        return false;
    QVariantList values;
    bool ok = true;
    for (int row = 0; ok && row < rowCount; ++row) {
        values.clear();
        rowValues(row, values);
        // SQLite numbers parameters from 1, the list from 0.
        for (int i = 0; ok && i < values.size(); ++i)
            ok = bindOne(stmt, i + 1, values[i]) == SQLITE_OK;
        // Anything but SQLITE_DONE counts as failure, so a statement that returns rows does not
        // fit here.
        if (ok)
            ok = sqlite3_step(stmt) == SQLITE_DONE;
        if (!ok)
            lastError_ = withSystemReason(h, QString::fromUtf8(sqlite3_errmsg(h)));
        // A statement that has been stepped takes new bindings only after a reset. Clearing them
        // makes a marker the next row leaves unfilled NULL instead of the previous row's value.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    sqlite3_finalize(stmt);
    return ok;
}

bool SqlConnection::forEachRow(const QString &sql, const QVariantList &values,
                               const std::function<void(const QStringList &columns)> &row)
{
    sqlite3 *h = nullptr;
    sqlite3_stmt *stmt = prepareRaw(sql, h);
    if (!stmt)
        return false;
    bool ok = true;
    for (int i = 0; ok && i < values.size(); ++i)
        ok = bindOne(stmt, i + 1, values[i]) == SQLITE_OK;
    const int columns = sqlite3_column_count(stmt);
    QStringList cells;
    int step = SQLITE_DONE;
    while (ok && (step = sqlite3_step(stmt)) == SQLITE_ROW) {
        cells.clear();
        for (int c = 0; c < columns; ++c) {
            // The text call comes first because it converts the cell to UTF-16, and the byte count
            // then refers to that form: 4 bytes make 2 characters. NULL gives a null QString.
            const auto *text = static_cast<const char16_t *>(sqlite3_column_text16(stmt, c));
            cells << (text ? QString::fromUtf16(text, sqlite3_column_bytes16(stmt, c) / int(sizeof(char16_t))) : QString());
        }
        // The same list is refilled for the next row, so the callback must copy what it wants to
        // keep.
        row(cells);
    }
    // After a failed bind the loop never runs and step still says SQLITE_DONE, so ok is tested
    // too. Rows handed over before a failing step are not taken back.
    if (!ok || step != SQLITE_DONE) {
        ok = false;
        lastError_ = withSystemReason(h, QString::fromUtf8(sqlite3_errmsg(h)));
    }
    sqlite3_finalize(stmt);
    return ok;
}

bool SqlConnection::beginTransaction()
{
    // Fails when a transaction is already open, since SQLite does not nest them; inTransaction()
    // tells beforehand.
    return execute(QStringLiteral("BEGIN"));
}

bool SqlConnection::commit()
{
    return execute(QStringLiteral("COMMIT"));
}

bool SqlConnection::rollback()
{
    return execute(QStringLiteral("ROLLBACK"));
}

// The qualified name is needed because this member hides the free function.
bool SqlConnection::inTransaction() const { return isOpen() && platform::inTransaction(database()); }

} // namespace platform
