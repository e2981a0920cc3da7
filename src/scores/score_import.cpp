/*
 * Replaces the score table and the duty table with the contents of the workbook sheets that bear
 * their names. For a chosen table, importSheet takes the columns and cell kinds from layoutOf,
 * checks the sheet as a whole and hands the rows it read to replaceTable. Each table has a
 * transaction of its own, so one can be replaced while the other keeps its rows. Refusals and
 * failed writes gather in NotImported, and importScoreWorkbook reports them once at the end, in a
 * message box or through the caller's StoredRows.
 */
#include "score_import.h"

#include "datastore/catalogue/column_names.h"
#include "datastore/ini.h"
#include "datastore/main_db.h"
#include "platform/dialogs.h"
#include "platform/grouped_refusals.h"
#include "platform/sql_connection.h"
#include "platform/workbook/workbook_reader.h"
#include "datastore/typed_sheet.h"

#include <QCoreApplication>

namespace scores {

namespace {

constexpr int kMaxDataRows = 32767;

// The values of a read row are bound to the insert by position, so columns and cells must keep the
// same order.
struct SheetLayout {
    QString name;        // sheet and table
    QStringList columns; // table columns, filled from the sheet's columns in order
    std::vector<typed::SheetColumn> cells; // how each column's cells are read
};

SheetLayout layoutOf(ScoreSheet which)
{
    using typed::Kind;
    const char *table = which == ScoreSheet::Scores ? "成绩表" : "教师分工表";
    SheetLayout layout{QString::fromUtf8(table), catalogue::columnNames(table), {}};
    // Whole numbers are 编号, 班别 and 座号; the marks are the other number columns.
    std::vector<Kind> kinds;
    // Both tables must be in the catalogue, as the result of find() is dereferenced directly. Each
    // column adds one kind, in catalogue order.
    for (const catalogue::Column &column : catalogue::find(table)->columns)
        kinds.push_back(column.type == catalogue::Type::Integer ? Kind::Whole
                            : column.type == catalogue::Type::Real ? Kind::Mark
                                                                   : Kind::Text);
    layout.cells = typed::catalogueColumns(table, kinds);
    return layout;
}

// What the import did not store, said once when it ends.
struct NotImported {
    QStringList problems; // sheets refused before anything was written
    std::vector<platform::NotSavedItem> notStored; // sheets whose write failed, and why

    void refuse(const QString &sheet, const QString &reason)
    {
        problems << QStringLiteral("《%1》导入失败，原表未作改动：%2").arg(sheet, reason);
    }
    // Empty when no sheet was refused and no write failed; importScoreWorkbook then has nothing to
    // report.
    QString text() const
    {
        QStringList paragraphs = problems;
        if (!notStored.empty())
            paragraphs << platform::groupedNotSavedMessage(notStored, [](const QStringList &sheets) {
                return sheets.join(QStringLiteral("、")) + QStringLiteral("导入失败，原表未作改动。");
            });
        return paragraphs.join(QStringLiteral("\n\n"));
    }
};

// Deletes the table's rows and appends the read rows, all in one transaction; on any
// failure the transaction is rolled back and the table keeps its rows.
bool replaceTable(const SheetLayout &layout, const std::vector<QVariantList> &rows, QString *error, int *stored)
{
    platform::SqlConnection db;
    if (!db.open(连监考::MainDbPath(), settings::dbPassword())) {
        *error = db.lastError();
        return false;
    }
    if (!db.beginTransaction()) {
        *error = db.lastError();
        return false;
    }
    // There is one marker per table column, so each row must bring exactly that many values.
    QStringList quoted, markers;
    for (const QString &c : layout.columns) {
        quoted.append(QLatin1Char('"') + c + QLatin1Char('"'));
        markers.append(QStringLiteral("?"));
    }
    const QString insert = QStringLiteral("insert into \"%1\" (%2) values (%3)")
                               .arg(layout.name, quoted.join(QLatin1Char(',')), markers.join(QLatin1Char(',')));
    // The old rows go first, inside the transaction. If this fails, the loop stops before its
    // first insert and ok stays false through to the rollback.
    bool ok = db.execute(QStringLiteral("delete from \"%1\"").arg(layout.name));
    for (const QVariantList &row : rows) {
        if (!ok)
            break;
        // stored counts the inserts as they succeed, so it tells the rows kept in the table only
        // when the function returns true.
        ok = db.execute(insert, row);
        *stored += ok ? 1 : 0;
    }
    QCoreApplication::processEvents();
    if (ok)
        ok = db.commit();
    // The error is read before the rollback, so that it is taken from the step that failed. A
    // failed commit comes through here as well.
    if (!ok) {
        *error = db.lastError();
        db.rollback();
    }
    return ok;
}

// The rows stored, or nothing when the table was left as it was (and why, in `told`).
std::optional<int> importSheet(const platform::WorkbookReader &book, ScoreSheet which, NotImported &told)
{
    const SheetLayout layout = layoutOf(which);
    const platform::WorkbookSheet *sheet = book.sheet(layout.name);
    if (!sheet) {
        told.refuse(layout.name, QStringLiteral("工作簿中没有这张表。"));
        return std::nullopt;
    }
    // This view serves the checks for rows and width; the values to be stored come from readSheet
    // below.
    const platform::SheetTable table = sheet->table();
    if (table.rows.empty()) {
        told.problems << QStringLiteral("《") + layout.name
                + QStringLiteral("$》表中没有资料可以导入的!请检查导入表是否正确！");
        return std::nullopt;
    }
    // A sheet with more columns than the table passes this check; one with fewer could not fill
    // each table column.
    if (table.columnCount < layout.columns.size()) {
        told.refuse(layout.name,
                    QStringLiteral("表中只有 %1 列，应有 %2 列。").arg(table.columnCount).arg(layout.columns.size()));
        return std::nullopt;
    }
    const typed::SheetReading read = typed::readSheet(*sheet, layout.name, layout.cells, kMaxDataRows);
    // One refusal rejects the whole sheet, so a table is not replaced by just the readable part of
    // it.
    if (!read.refused.isEmpty()) {
        told.refuse(layout.name, QStringLiteral("\n") + read.refused.join(u'\n'));
        return std::nullopt;
    }
    QString error;
    int stored = 0;
    if (!replaceTable(layout, read.rows, &error, &stored)) {
        told.notStored.push_back({QStringLiteral("《%1》").arg(layout.name), error});
        return std::nullopt;
    }
    return stored;
}

// The rows of 成绩表 per 考试名称, as stored.
std::vector<std::pair<QString, int>> rowsPerExam()
{
    std::vector<std::pair<QString, int>> exams;
    // NULL and empty exam names fall into one group, and min(rowid) lists the exams by their first
    // row in the table. Without a recordset the list is empty.
    const platform::RecordsetPtr rs = 连监考::GetRecordset(
        QStringLiteral("select ifnull(考试名称, ''), count(*) from 成绩表 group by ifnull(考试名称, '') order by min(rowid)"));
    for (int r = 0; rs && r < rs->RecordCount(); ++r)
        exams.emplace_back(rs->TextAt(r, 0), rs->TextAt(r, 1).toInt());
    return exams;
}

} // namespace

// A line for the scores reads, for example, "成绩表：导入 90 行（期中 45 行，期末 45 行）". A table that was not
// replaced has no line.
QString StoredRows::summary() const
{
    QStringList lines;
    if (scores) {
        QStringList perExam;
        for (const auto &[exam, rows] : exams)
            perExam << QStringLiteral("%1 %2 行").arg(exam.isEmpty() ? QStringLiteral("（无考试名称）") : exam).arg(rows);
        lines << QStringLiteral("成绩表：导入 %1 行").arg(*scores)
                     + (perExam.isEmpty() ? QString() : QStringLiteral("（%1）").arg(perExam.join(QStringLiteral("，"))));
    }
    if (duties)
        lines << QStringLiteral("教师分工表：导入 %1 行").arg(*duties);
    // An empty line sets the failures apart. When nothing was stored the summary stays empty, even
    // if notImported holds a text.
    if (!lines.isEmpty() && !notImported.isEmpty())
        lines << QString() << notImported;
    return lines.join(QLatin1Char('\n'));
}

// Returns how many tables were replaced, 0 to 2. An unreadable workbook returns before *stored is
// touched; after that point *stored is overwritten even when no table was replaced.
int importScoreWorkbook(const QString &path, ImportChoice choice, StoredRows *stored)
{
    platform::WorkbookReader book;
    if (!book.open(path)) {
        platform::dialogs().msgBox(QStringLiteral("无法读取该工作簿，没有导入任何数据：") + book.errorString());
        return 0;
    }
    StoredRows result;
    NotImported told;
    if (choice.scores)
        result.scores = importSheet(book, ScoreSheet::Scores, told);
    // The counts come from the table itself, so they are taken after its commit, and not at all
    // when the import failed, as they would then describe the old rows.
    if (result.scores)
        result.exams = rowsPerExam();
    if (choice.duties)
        result.duties = importSheet(book, ScoreSheet::Duties, told);
    const int replaced = int(result.scores.has_value()) + int(result.duties.has_value());
    const QString problems = told.text();
    // If the duties fail after the scores were stored, a caller that passed stored gets the reason
    // in notImported and no box appears. Without stored, or when no table was replaced, the box is
    // shown here, and in the second case it opens by saying that all tables keep their data.
    if (stored && replaced > 0)
        result.notImported = problems; // said once, with what was stored
    else if (!problems.isEmpty())
        platform::dialogs().msgBox(replaced == 0 ? QStringLiteral("没有导入任何数据，各表保持导入前的数据。\n\n") + problems
                                                 : problems);
    if (stored)
        *stored = result;
    return replaced;
}

} // namespace scores
