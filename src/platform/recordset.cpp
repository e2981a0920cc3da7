/*
 * Keeps a query's result in memory, a cell grid with one state entry per row, and writes changed
 * rows back with generated SQL. Reads go through the bounds check in ValueAt, so a bad position,
 * index or name yields an invalid QVariant. SetField and AddNew mark rows pending, writeRow turns
 * a pending row into an INSERT or UPDATE, and Update or UpdateBatch clears the mark once the write
 * succeeded. The connection is held by name and looked up at each write.
 */
#include "recordset.h"

#include "sql_connection.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace platform {

QString variantText(const QVariant &value)
{
    // An invalid or null value reads as an empty text that is not a null QString.
    if (!value.isValid() || value.isNull())
        return QString(QLatin1String(""));
    if (value.metaType().id() == QMetaType::Double) {
        const double d = value.toDouble();
        // The 1e15 bound keeps the cast well inside 64 bits, and isfinite keeps out infinities and
        // NaN: 3.0 gives "3", while 2.5 falls through to toString().
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qlonglong>(d));
    }
    return value.toString();
}

Recordset::Recordset(QString connectionName, QString table, QStringList fields,
                     std::vector<std::vector<QVariant>> rows)
    : connection_(std::move(connectionName)), table_(std::move(table)), fields_(std::move(fields)),
      rows_(std::move(rows)), state_(rows_.size())
{
    // When two columns differ only in case, the later one wins: with "ID" and "id", a lookup by
    // name finds position 1, and the first stays reachable by index.
    for (int i = 0; i < fields_.size(); ++i)
        index_.insert(fields_[i].toLower(), i);
}

int Recordset::FieldIndex(const QString &name) const { return index_.value(name.toLower(), -1); }

QVariant Recordset::ValueAt(int row, int col) const
{
    // Columns are checked against the field list, not the row itself, so every row handed to the
    // constructor must have as many cells as there are fields.
    if (row < 0 || row >= RecordCount() || col < 0 || col >= FieldCount())
        return {};
    return rows_[row][col];
}

QString Recordset::TextAt(int row, int col) const { return variantText(ValueAt(row, col)); }

QVariant Recordset::Field(int index) const { return ValueAt(pos_, index); }
// An unknown name becomes index -1, which ValueAt answers with an invalid value.
QVariant Recordset::Field(const QString &name) const { return Field(FieldIndex(name)); }
QString Recordset::Text(int index) const { return variantText(Field(index)); }
QString Recordset::Text(const QString &name) const { return variantText(Field(name)); }

void Recordset::AddNew()
{
    // The new cells are invalid QVariants, which writeRow leaves out of the INSERT. rows_ and
    // state_ must grow together, as both are indexed by the same row number.
    rows_.emplace_back(fields_.size());
    RowState st;
    st.added = true;
    state_.push_back(st);
    pos_ = RecordCount() - 1;
}

bool Recordset::SetField(int index, const QVariant &value)
{
    if (pos_ < 0 || pos_ >= RecordCount() || index < 0 || index >= FieldCount()) {
        lastError_ = QStringLiteral("没有当前记录或字段。");
        return false;
    }
    RowState &st = state_[pos_];
    // Only the first change takes the snapshot: a cell going 1, 2, 3 keeps 1 as its original,
    // which is what the table still holds. Added rows need none, having nothing to find.
    if (!st.added && !st.changed) {
        st.original = rows_[pos_];
        st.changed = true;
    }
    rows_[pos_][index] = value;
    return true;
}

bool Recordset::SetField(const QString &name, const QVariant &value)
{
    const int i = FieldIndex(name);
    if (i < 0) {
        lastError_ = QStringLiteral("找不到字段“%1”。").arg(name);
        return false;
    }
    return SetField(i, value);
}

int Recordset::PendingCount() const
{
    int n = 0;
    for (const auto &st : state_)
        n += (st.added || st.changed) ? 1 : 0;
    return n;
}

bool Recordset::writeRow(int row)
{
    RowState &st = state_[row];
    if (!st.added && !st.changed)
        return true;
    if (table_.isEmpty()) {
        lastError_ = QStringLiteral("该记录集不能写回数据库。");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen()) {
        lastError_ = QStringLiteral("数据库连接未打开。");
        return false;
    }
    QSqlQuery q(db);
    QVariantList values;
    QString sql;
    if (st.added) {
        QStringList names, marks;
        for (int i = 0; i < FieldCount(); ++i) {
            if (!rows_[row][i].isValid())
                continue; // left to the column's default (e.g. a number the database assigns)
            names.append(QLatin1Char('"') + fields_[i] + QLatin1Char('"'));
            marks.append(QStringLiteral("?"));
            values.append(rows_[row][i]);
        }
        sql = names.isEmpty() ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(table_)
                              : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                    .arg(table_, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        QStringList sets, where;
        for (int i = 0; i < FieldCount(); ++i) {
            sets.append(QLatin1Char('"') + fields_[i] + QStringLiteral("\"=?"));
            values.append(rows_[row][i]);
        }
        // IS rather than = lets a NULL original match, since "= NULL" is never true. These values
        // are bound after the SET values, in the order of the markers.
        for (int i = 0; i < FieldCount(); ++i) {
            where.append(QLatin1Char('"') + fields_[i] + QStringLiteral("\" IS ?"));
            values.append(st.original[i]);
        }
        // Without a known key the row is found by its original values. LIMIT 1 changes a single
        // row even when several are identical.
        sql = QStringLiteral("UPDATE \"%1\" SET %2 WHERE rowid = (SELECT rowid FROM \"%1\" WHERE %3 LIMIT 1)")
                  .arg(table_, sets.join(QLatin1Char(',')), where.join(QStringLiteral(" AND ")));
    }
    if (!q.prepare(sql)) {
        lastError_ = withSystemReason(db, q.lastError().text());
        return false;
    }
    bindValues(q, values);
    if (!q.exec()) {
        lastError_ = withSystemReason(db, q.lastError().text());
        return false;
    }
    // No match means that the row was deleted or altered in the table since it was read.
    if (!st.added && q.numRowsAffected() != 1) {
        lastError_ = QStringLiteral("要更新的记录已不存在。");
        return false;
    }
    return true;
}

bool Recordset::Update()
{
    lastError_.clear();
    if (pos_ < 0 || pos_ >= RecordCount())
        return true;
    if (!writeRow(pos_))
        return false;
    // Dropping the snapshot makes the next SetField take a new one from the values just stored.
    state_[pos_] = RowState();
    return true;
}

bool Recordset::UpdateBatch()
{
    lastError_.clear();
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.isOpen()) {
        lastError_ = QStringLiteral("数据库连接未打开。");
        return false;
    }
    // Join a transaction the caller already holds; otherwise hold one of our own.
    QSqlQuery tx(db);
    // SQLite does not nest BEGIN. In a caller's transaction a failure here rolls nothing back, so
    // that decision stays with the caller.
    const bool own = !inTransaction(db);
    if (own && !tx.exec(QStringLiteral("BEGIN"))) {
        lastError_ = withSystemReason(db, tx.lastError().text());
        return false;
    }
    for (int row = 0; row < RecordCount(); ++row) {
        if (!writeRow(row)) {
            if (own)
                tx.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (own && !tx.exec(QStringLiteral("COMMIT"))) {
        lastError_ = withSystemReason(db, tx.lastError().text());
        // A COMMIT refused because of a lock leaves the transaction open, so it is ended here.
        tx.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    // Only now are the rows stored; a failure above leaves them all pending.
    for (auto &st : state_)
        st = RowState();
    return true;
}

} // namespace platform
