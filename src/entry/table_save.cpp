/*
 * Checks the rows of an entry grid and writes them over a database table. catalogueColumns
 * describes the columns, readTable gives the stored rows, saveProblems judges the edited rows
 * before anything is written, and replaceTable then swaps them in, using the rows as first read to
 * notice a change made meanwhile. saveProblems and saveRemarks share gridCheck, which lines the
 * grid up with the catalogue and reads the school's names. Rows are read and written on Module1's
 * one connection, so replaceTable's own reads fall inside its transaction.
 */
#include "table_save.h"

#include "datastore/catalogue/grade_coverage.h"
#include "datastore/catalogue/row_checks.h"
#include "datastore/catalogue/rule_row_checks.h"
#include "datastore/database.h"
#include "datastore/typed_value.h"
#include "entry_columns.h"

#include <QSet>
#include <algorithm>
#include <QVariant>

namespace entry {

namespace {

std::optional<int> wholeNumber(const QString &text)
{
    const std::optional<qint64> value = typed::readWhole(QVariant(text));
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

QVariant storedValue(const GridColumn &column, const QString &cell, const catalogue::KnownNames &known)
{
    // The dereference relies on saveProblems having refused every number cell that wholeNumber
    // cannot read; the check and the conversion use the same function so that they agree.
    if (column.number)
        return QVariant(*wholeNumber(cell));
    return QVariant(column.toStored ? column.toStored(cell, known) : cell);
}

} // namespace

std::optional<catalogue::KnownNames> knownNames(QString *error)
{
    platform::SqlConnection &db = Module1::DbConnection();
    const platform::RecordsetPtr rs = db.query(catalogue::KnownNames::query());
    if (!rs) {
        *error = db.lastError();
        return std::nullopt;
    }
    return catalogue::KnownNames::fromRows(*rs);
}

QString namesUnreadMessage(const QString &table, const QString &error)
{
    return QStringLiteral("无法读取学校的科目和班级（科目课时、教师课程），《%1》表没有保存：%2").arg(table, error);
}

// A table the catalogue does not know gives no columns. Otherwise they come in catalogue order,
// and the cells of a GridRow must follow that order.
std::vector<GridColumn> catalogueColumns(const char *table)
{
    std::vector<GridColumn> out;
    const catalogue::Table *t = catalogue::find(table);
    if (!t)
        return out;
    for (const catalogue::Column &c : t->columns) {
        GridColumn g{QString::fromUtf8(c.label), QString::fromUtf8(c.name), c.type == catalogue::Type::Integer,
                     nullptr};
        // Columns with none of these checks keep a null toStored. The function holds a reference
        // to the catalogue's own column, so the catalogue must outlive the GridColumn made here.
        if (c.checks & (catalogue::Name | catalogue::ClassList | catalogue::SubjectList))
            g.toStored = [&c](const QString &typed, const catalogue::KnownNames &known) {
                return catalogue::storedText(c, typed, known);
            };
        out.push_back(std::move(g));
    }
    return out;
}

namespace {

// The grid's rows as the catalogue checks them, read against the school's names.
struct GridCheck {
    // gridCheck makes rows.known point at this member, so a GridCheck is filled in place and must
    // not be copied or moved while its rows are in use.
    catalogue::KnownNames known;
    catalogue::RowsToCheck rows;
};

// Fills `out`; the message when the school's names cannot be read.
std::optional<QString> gridCheck(const QString &table, const std::vector<GridColumn> &columns,
                                 const std::vector<GridRow> &rows, GridCheck &out)
{
    const QByteArray name = table.toUtf8();
    const catalogue::Table *t = catalogue::find(name.constData());
    catalogue::RowsToCheck &check = out.rows;
    check.table = t;
    check.where = table + QStringLiteral("表");
    // Grid columns to catalogue columns by name.
    std::vector<int> gridColumnOf;
    for (std::size_t c = 0; t && c < t->columns.size(); ++c) {
        // -1 marks a catalogue column the grid does not have; its cells become null values below.
        int found = -1;
        for (std::size_t g = 0; g < columns.size(); ++g)
            if (columns[g].field == QString::fromUtf8(t->columns[c].name))
                found = int(g);
        gridColumnOf.push_back(found);
    }
    // Lists and rule rows are read against the school's names; without them nothing can be judged.
    const auto readsList = [](const catalogue::Column &c) { return bool(c.checks & (catalogue::ClassList | catalogue::SubjectList)); };
    // The names are read when something needs them: a table whose rows are judged by names, a list
    // column, or a column that rewrites its text. For other tables an unreadable names query does
    // not stop the check.
    if ((t && (catalogue::judgesNames(*t) || std::any_of(t->columns.begin(), t->columns.end(), readsList)))
        || std::any_of(columns.begin(), columns.end(), [](const GridColumn &c) { return bool(c.toStored); })) {
        QString error;
        std::optional<catalogue::KnownNames> read = knownNames(&error);
        if (!read)
            return namesUnreadMessage(table, error);
        out.known = std::move(*read);
    }
    check.known = &out.known;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        QVariantList values;
        // Names are judged as they will be stored: without the blanks around them.
        for (std::size_t c = 0; c < gridColumnOf.size(); ++c) {
            const int g = gridColumnOf[c];
            const QString cell = rows[r].value(g);
            values.append(g < 0 ? QVariant() : (t->columns[c].checks & catalogue::Name) ? QVariant(typed::readName(cell)) : QVariant(cell));
        }
        // The three lists grow together, entry r of each belonging to grid row r; problemLine is
        // given that same index.
        check.rows.push_back(values);
        check.rowNumbers.push_back(int(r) + 1);
        check.ids.push_back(rows[r].value(0));
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> saveProblems(const QString &table, const std::vector<GridColumn> &columns,
                                    const std::vector<GridRow> &rows)
{
    GridCheck grid;
    if (std::optional<QString> unread = gridCheck(table, columns, rows, grid))
        return unread;
    const catalogue::RowsToCheck &check = grid.rows;
    const catalogue::Table *t = check.table;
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
            // The key is the text before "：", so a catalogue line with the same start is dropped
            // whatever it says after it. A line without "：" is its own key, since left(-1) returns
            // the whole string.
            numberCells.insert(line.left(line.indexOf(u'：')));
        }
    }
    if (t) {
        // Grades that no class has do not stop a save; saveRemarks reports them instead.
        for (const QString &line : catalogue::checkRows(check, catalogue::PeriodLimits::fromDatabase(Module1::DatabasePath()),
                                                        catalogue::SkipGradesNoClassHas))
            if (!numberCells.contains(line.left(line.indexOf(u'：'))))
                problems << line;
    }
    if (problems.isEmpty())
        return std::nullopt;
    return catalogue::joinProblems(problems) + QStringLiteral("\n数据没有保存。");
}

QStringList saveRemarks(const QString &table, const std::vector<GridColumn> &columns, const std::vector<GridRow> &rows)
{
    GridCheck grid;
    // Remarks are advice, so unreadable names or a table outside the catalogue yield an empty list
    // and no error.
    if (gridCheck(table, columns, rows, grid) || !grid.rows.table)
        return {};
    return catalogue::gradesNoClassHas(grid.rows);
}

QString savedMessage(const QStringList &remarks)
{
    if (remarks.isEmpty())
        return QStringLiteral("数据保存成功！");
    return QStringLiteral("数据保存成功！但下面的行排课时排不到任何班级，请留意：\n") + catalogue::joinProblems(remarks);
}

namespace {

// An empty table gives an empty vector, a failed query gives nothing; callers must tell the two
// apart. readTable and the comparison in replaceTable both come through here, so an unchanged
// table reads as equal rows.
std::optional<std::vector<GridRow>> readRows(platform::SqlConnection &db, const QString &table,
                                             const std::vector<GridColumn> &columns, QString *error)
{
    QStringList fields;
    for (const GridColumn &c : columns)
        fields << c.field;
    // rowid after ID: rows sharing an ID read in one order every time.
    const platform::RecordsetPtr rs =
        db.query(QStringLiteral("select %1 from %2 order by ID, rowid").arg(fields.join(QLatin1Char(',')), table));
    if (!rs) {
        *error = db.lastError();
        return std::nullopt;
    }
    std::vector<GridRow> rows;
    rows.reserve(size_t(rs->RecordCount()));
    for (int r = 0; r < rs->RecordCount(); ++r) {
        GridRow row;
        for (int c = 0; c < int(columns.size()); ++c)
            row << rs->TextAt(r, c);
        rows.push_back(row);
    }
    return rows;
}

} // namespace

std::optional<std::vector<GridRow>> readTable(const QString &table, const std::vector<GridColumn> &columns,
                                              QString *error)
{
    return readRows(Module1::DbConnection(), table, columns, error);
}

QString tableChangedMessage(const QString &table)
{
    return QStringLiteral("《%1》表在本窗口读取之后已被改动（导入、恢复或其他窗口的保存），本次修改没有保存。\n"
                          "窗口已重新读取该表，请在新的数据上重新修改。")
        .arg(table);
}

// The order matters: begin, reread and compare, delete, insert, reread, commit. A step that fails
// goes through the fail helper, which rolls back, so an error halfway through the inserts does not
// cost the old rows.
TableSave replaceTable(const QString &table, const std::vector<GridColumn> &columns,
                       const std::vector<GridRow> &asRead, const std::vector<GridRow> &rows)
{
    auto fail = [](const QString &description) {
        Module1::RollbackTrans();
        return TableSave{TableSave::Outcome::Failed, description, {}};
    };
    if (!Module1::BeginTrans())
        return fail(Module1::DbConnection().lastError());
    platform::SqlConnection &db = Module1::DbConnection();
    // Compared inside the transaction, so that no other writer comes between the
    // comparison and the replacement.
    QString error;
    const std::optional<std::vector<GridRow>> now = readRows(db, table, columns, &error);
    if (!now)
        return fail(error);
    // The rows must match in number, order and text: one cell read as "3" that is now "4" is
    // enough to refuse. Just the grid's columns are compared. Nothing has been written yet, so the
    // rollback only ends the transaction.
    if (*now != asRead) {
        Module1::RollbackTrans();
        return {TableSave::Outcome::Changed, {}, {}};
    }
    if (!db.execute(QStringLiteral("delete from %1 ").arg(table)))
        return fail(db.lastError());
    // One read serves all the rows. It runs after the delete on the same connection, so it sees
    // this table already emptied.
    const std::optional<catalogue::KnownNames> known = knownNames(&error);
    if (!known)
        return fail(error);
    platform::RecordsetPtr rs = Module1::OpenRecordset(QStringLiteral("select * from %1").arg(table));
    if (!rs)
        return fail(db.lastError());
    for (const GridRow &row : rows) {
        rs->AddNew();
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (!rs->SetField(columns[c].field, storedValue(columns[c], row.value(static_cast<int>(c)), *known)))
                return fail(rs->LastError());
        }
        if (!rs->Update())
            return fail(rs->LastError());
    }
    // Read back before the commit, while a failure can still be rolled back. The result holds the
    // texts as stored, such as a list rewritten by toStored, and can serve as asRead for the next
    // save.
    std::optional<std::vector<GridRow>> stored = readRows(db, table, columns, &error);
    if (!stored)
        return fail(error);
    if (!Module1::CommitTrans())
        return fail(db.lastError());
    return {TableSave::Outcome::Saved, {}, std::move(*stored)};
}

} // namespace entry
