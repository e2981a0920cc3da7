#include "table_save.h"

#include "datastore/catalogue/row_checks.h"
#include "datastore/database.h"
#include "entry_columns.h"

#include <QSet>
#include <QVariant>

namespace entry {

namespace {

std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QVariant storedValue(const GridColumn &column, const QString &cell, const catalogue::KnownNames &known)
{
    if (column.number)
        return QVariant(*wholeNumber(cell));
    return QVariant(column.toStored ? column.toStored(cell, known) : cell);
}

} // namespace

catalogue::KnownNames knownNames()
{
    const platform::RecordsetPtr rs = Module1::OpenRecordset(catalogue::KnownNames::query());
    return rs ? catalogue::KnownNames::fromRows(*rs) : catalogue::KnownNames();
}

std::vector<GridColumn> catalogueColumns(const char *table)
{
    std::vector<GridColumn> out;
    const catalogue::Table *t = catalogue::find(table);
    if (!t)
        return out;
    for (const catalogue::Column &c : t->columns) {
        GridColumn g{QString::fromUtf8(c.label), QString::fromUtf8(c.name), c.type == catalogue::Type::Integer,
                     nullptr};
        if (c.checks & (catalogue::ClassList | catalogue::SubjectList))
            g.toStored = [&c](const QString &typed, const catalogue::KnownNames &known) {
                return catalogue::storedText(c, typed, known);
            };
        out.push_back(std::move(g));
    }
    return out;
}

std::optional<QString> saveProblems(const QString &table, const std::vector<GridColumn> &columns,
                                    const std::vector<GridRow> &rows)
{
    const QByteArray name = table.toUtf8();
    const catalogue::Table *t = catalogue::find(name.constData());
    catalogue::RowsToCheck check;
    check.table = t;
    check.where = table + QStringLiteral("表");
    // Grid columns to catalogue columns by name.
    std::vector<int> gridColumnOf;
    for (std::size_t c = 0; t && c < t->columns.size(); ++c) {
        int found = -1;
        for (std::size_t g = 0; g < columns.size(); ++g)
            if (columns[g].field == QString::fromUtf8(t->columns[c].name))
                found = int(g);
        gridColumnOf.push_back(found);
    }
    const catalogue::KnownNames known = knownNames();
    check.known = &known;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QVariantList values;
        for (int g : gridColumnOf)
            values.append(g < 0 ? QVariant() : QVariant(rows[r].value(g)));
        check.rows.push_back(values);
        check.rowNumbers.push_back(int(r) + 1);
        check.ids.push_back(rows[r].value(0));
    }
    // The database would take any text into a number column: every such cell is named
    // first, and the catalogue's line about the same cell is left out (both lines
    // begin alike up to the "：").
    QStringList problems;
    QSet<QString> numberCells;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QString cell = rows[r].value(int(c));
            if (!columns[c].number || wholeNumber(cell))
                continue;
            const QString line = catalogue::problemLine(
                check, r, columns[c].header,
                cell.trimmed().isEmpty() ? QStringLiteral("不能为空，请填写整数")
                                         : QStringLiteral("“%1”不是整数，请填写整数").arg(cell));
            problems << line;
            numberCells.insert(line.left(line.indexOf(u'：')));
        }
    }
    if (t) {
        for (const QString &line : catalogue::checkRows(check, catalogue::PeriodLimits::fromDatabase(Module1::DatabasePath())))
            if (!numberCells.contains(line.left(line.indexOf(u'：'))))
                problems << line;
    }
    if (problems.isEmpty())
        return std::nullopt;
    return catalogue::joinProblems(problems) + QStringLiteral("\n数据没有保存。");
}

std::optional<QString> replaceTable(const QString &table, const std::vector<GridColumn> &columns,
                                    const std::vector<GridRow> &rows)
{
    // Another window's close mark may have closed the shared connection.
    if (Module1::State() != Module1::ConnectionState::Open)
        Module1::OpenDatabase();

    auto fail = [](const QString &description) -> std::optional<QString> {
        Module1::RollbackTrans();
        return description;
    };
    if (!Module1::BeginTrans())
        return fail(Module1::DbConnection().lastError());
    // Taken only now: opening may have replaced the connection object.
    platform::SqlConnection &db = Module1::DbConnection();
    if (!db.execute(QStringLiteral("delete from %1 ").arg(table)))
        return fail(db.lastError());
    const catalogue::KnownNames known = knownNames();
    platform::RecordsetPtr rs = Module1::OpenRecordset(QStringLiteral("select * from %1").arg(table));
    if (!rs)
        return fail(db.lastError());
    for (const GridRow &row : rows) {
        rs->AddNew();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!rs->SetField(columns[c].field, storedValue(columns[c], row.value(static_cast<int>(c)), known)))
                return fail(rs->LastError());
        }
        if (!rs->Update())
            return fail(rs->LastError());
    }
    if (!Module1::CommitTrans())
        return fail(db.lastError());
    return std::nullopt;
}

} // namespace entry
