/*
 * Takes one sheet of an import workbook into its database table and words what was not imported.
 * importSheet finds the sheet, has its rows read and checked, and only then lets replaceRows empty
 * and refill the table. Sheets should be taken in ascending index, since each is judged against
 * what the earlier ones stored. A caller can gather the sheets that were not imported in
 * NotImported, which turns their numbers back into names for the message and its details.
 */
#include "import_pass.h"

#include "check_pass.h"
#include "import_sheets.h"
#include "sheet_rows.h"

#include "datastore/catalogue/row_checks.h"
#include "datastore/database.h"
#include "datastore/ini.h"
#include "platform/recordset.h"
#include "platform/sql_connection.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/grouped_refusals.h"
#include "platform/write_refusal.h"

#include <QSqlError>
#include <QSqlQuery>
#include <optional>

namespace exchange {

namespace {

// An empty `error` is the sign that the rows may be stored; importSheet looks at nothing else to
// decide this.
struct PreparedRows {
    std::vector<QVariantList> rows;
    bool endMarkerMet = false;
    QString error;
    QStringList problems;
};

PreparedRows prepareRows(const ImportSheet &def, const platform::WorkbookSheet &sheet,
                         const catalogue::KnownNames &known)
{
    const SheetRows read = readSheetRows(def, sheet, known);
    // Cells refused while reading come first, then the findings of the row checks. Both go into
    // one list, so a single problem of either kind refuses the whole sheet.
    PreparedRows out{read.rows, read.endMarkerMet, {}, {}};
    // The checks of the entry windows, on the rows as they would be stored.
    const QStringList problems = read.refused + catalogue::checkRows(
        {def.table, read.rows, read.rowNumbers, QStringLiteral("《%1》工作表").arg(def.name), {}, &known},
        catalogue::PeriodLimits::fromDatabase(Module1::DatabasePath()));
    // Every line stands in the details: each refused cell is named, however many there are.
    if (!problems.isEmpty()) {
        out.error = catalogue::joinProblems(problems);
        out.problems = catalogue::problemsPastShown(problems);
    }
    return out;
}

// Field names and marks come from the same loop, so they agree in number and order: columns a and
// b of table T give "insert into T (a,b) values (?,?)". Each row must hold its values in the order
// of def.columns, because they are bound by position.
QString insertStatement(const ImportSheet &def)
{
    QStringList fields;
    QStringList marks;
    for (const ImportColumn &column : def.columns) {
        fields.append(column.field);
        marks.append(QStringLiteral("?"));
    }
    return QStringLiteral("insert into %1 (%2) values (%3)").arg(def.name, fields.join(QLatin1Char(',')),
                                                                 marks.join(QLatin1Char(',')));
}

// Deletes the table's rows and writes the new ones, all or nothing.
std::optional<QString> replaceRows(const ImportSheet &def, const std::vector<QVariantList> &rows)
{
    // The result is reversed from what a reader may expect: nullopt means the rows are stored, a
    // value is the error text.
    platform::SqlConnection db;
    if (!db.open(Module1::DatabasePath(), settings::dbPassword()))
        return db.lastError();
    if (!db.beginTransaction())
        return db.lastError();
    auto fail = [&db](const QString &error) -> std::optional<QString> {
        db.rollback();
        return error;
    };
    // The delete belongs to the same transaction as the inserts. If the third of five rows is
    // refused, the rollback takes back the first two and restores the deleted rows.
    if (!db.execute(QStringLiteral("delete from %1").arg(def.name)))
        return fail(db.lastError());
    {
        // The statement is prepared once and run for each row. The enclosing block ends its life
        // before the commit.
        QSqlQuery insert(db.database());
        if (!insert.prepare(insertStatement(def)))
            return fail(insert.lastError().text());
        for (const QVariantList &row : rows) {
            platform::bindValues(insert, row);
            if (!insert.exec())
                return fail(insert.lastError().text());
        }
    }
    if (!db.commit())
        return fail(db.lastError());
    return std::nullopt;
}

} // namespace

SheetImport importSheet(const platform::WorkbookReader &book, int index, const std::function<void()> &yield,
                        const std::optional<QStringList> &imported)
{
    // at() throws for an index outside the list; a negative one becomes a huge size_t and throws
    // too.
    const ImportSheet &def = importSheets().at(size_t(index));
    const platform::WorkbookSheet *sheet = findSheet(book, def.name);
    if (!sheet)
        return {SheetImport::Outcome::Failed, 0, QStringLiteral("工作簿中没有这张表。")};
    if (!replacesTable(*sheet))
        return {SheetImport::Outcome::NoData, 0, {}};

    // The sheets before this one are stored already: their subjects and classes count,
    // and the rows are judged beside what the sheets after it bring.
    const PreparedRows prepared = prepareRows(def, *sheet, schoolAfterImport(book, imported));
    if (!prepared.error.isEmpty())
        return {SheetImport::Outcome::Failed, 0, prepared.error, prepared.problems};
    // Yielding here, after the checks and before the transaction is opened, means that no write is
    // pending while the caller's events run.
    if (prepared.endMarkerMet && yield)
        yield();
    if (const auto error = replaceRows(def, prepared.rows))
        return {SheetImport::Outcome::Failed, 0, *error};
    return {SheetImport::Outcome::Imported, int(prepared.rows.size()), {}};
}

namespace {

QString sheetName(int index) { return importSheets().at(size_t(index)).name; }

QString noDataSentence(const QStringList &quotedNames)
{
    return quotedNames.join(QStringLiteral("、")) + QStringLiteral("表中没有资料可以导入的!请检查导入表是否正确！");
}

QString failedSentence(const QStringList &quotedNames)
{
    return quotedNames.join(QStringLiteral("、"))
        + (quotedNames.size() == 1 ? QStringLiteral("表没有导入，该表保持导入前的数据。")
                                   : QStringLiteral("表没有导入，这些表保持导入前的数据。"));
}

} // namespace

// The $ is literal text: arg() replaces only %1, so 每天课时 is shown as 《每天课时$》 here and as 《每天课时》 in
// the messages for failed sheets.
QString noDataMessage(int index) { return noDataSentence({QStringLiteral("《%1$》").arg(sheetName(index))}); }

QString failedMessage(int index, const QString &error)
{
    return platform::notSavedMessage(failedSentence({QStringLiteral("《%1》").arg(sheetName(index))}), error);
}

QString NotImported::message() const
{
    QStringList paragraphs;
    if (!withoutData.isEmpty()) {
        QStringList names;
        for (int index : withoutData)
            names << QStringLiteral("《%1$》").arg(sheetName(index));
        paragraphs << noDataSentence(names);
    }
    std::vector<platform::NotSavedItem> items;
    for (const auto &[index, error] : failed)
        items.push_back({QStringLiteral("《%1》").arg(sheetName(index)), error});
    // failedSentence is passed as a function so that the sentence can be worded for a group of
    // names, with singular or plural to match.
    if (!items.empty())
        paragraphs << platform::groupedNotSavedMessage(items, failedSentence);
    // At most two paragraphs, split by a blank line; with nothing to report the text is empty.
    return paragraphs.join(QStringLiteral("\n\n"));
}

QStringList NotImported::details() const
{
    QStringList lines;
    for (const auto &[index, sheetProblems] : problems)
        for (const QString &line : sheetProblems)
            lines << QStringLiteral("《%1》").arg(sheetName(index)) + line;
    return lines;
}

} // namespace exchange
