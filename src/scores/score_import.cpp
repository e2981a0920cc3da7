#include "score_import.h"

#include "datastore/catalogue/column_names.h"
#include "datastore/ini.h"
#include "datastore/main_db.h"
#include "platform/dialogs.h"
#include "platform/sql_connection.h"
#include "platform/workbook/workbook_reader.h"

#include <QCoreApplication>

namespace scores {

namespace {

constexpr int kMaxDataRows = 32767;

struct SheetLayout {
    QString name;        // sheet and table
    QStringList columns; // table columns, filled from the sheet's columns in order
};

SheetLayout layoutOf(ScoreSheet which)
{
    if (which == ScoreSheet::Scores)
        return {QStringLiteral("成绩表"), catalogue::columnNames("成绩表")};
    return {QStringLiteral("教师分工表"), catalogue::columnNames("教师分工表")};
}

void tell(const QString &text) { platform::dialogs().msgBox(text); }

void tellFailure(const QString &sheet, const QString &reason)
{
    tell(QStringLiteral("《%1》导入失败，原表未作改动：%2").arg(sheet, reason));
}

bool endsData(const QVariant &firstCell)
{
    if (firstCell.isNull())
        return true;
    const QString text = firstCell.toString();
    return text.isEmpty() || text.trimmed() == QStringLiteral("结束");
}

// Deletes the table's rows and appends the sheet's rows up to the end row, all in one
// transaction; on any failure the transaction is rolled back and the table keeps its rows.
bool replaceTable(const SheetLayout &layout, const platform::SheetTable &table, QString *error)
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
    QStringList quoted, markers;
    for (const QString &c : layout.columns) {
        quoted.append(QLatin1Char('"') + c + QLatin1Char('"'));
        markers.append(QStringLiteral("?"));
    }
    const QString insert = QStringLiteral("insert into \"%1\" (%2) values (%3)")
                               .arg(layout.name, quoted.join(QLatin1Char(',')), markers.join(QLatin1Char(',')));
    bool ok = db.execute(QStringLiteral("delete from \"%1\"").arg(layout.name));
    for (const QVariantList &row : table.rows) {
        if (!ok)
            break;
        if (endsData(row.value(0))) {
            QCoreApplication::processEvents();
            break;
        }
        QVariantList values;
        for (int c = 0; c < layout.columns.size(); ++c) {
            const QVariant v = row.value(c);
            // An empty cell is stored as no value, never as an empty text or zero.
            values.append(v.isNull() ? QVariant() : v);
        }
        ok = db.execute(insert, values);
    }
    if (ok)
        ok = db.commit();
    if (!ok) {
        *error = db.lastError();
        db.rollback();
    }
    return ok;
}

bool importSheet(const platform::WorkbookReader &book, ScoreSheet which)
{
    const SheetLayout layout = layoutOf(which);
    const platform::WorkbookSheet *sheet = book.sheet(layout.name);
    if (!sheet) {
        tellFailure(layout.name, QStringLiteral("工作簿中没有这张表。"));
        return false;
    }
    const platform::SheetTable table = sheet->table();
    if (table.rows.empty()) {
        tell(QStringLiteral("《") + layout.name + QStringLiteral("$》表中没有资料可以导入的!请检查导入表是否正确！"));
        return false;
    }
    if (table.columnCount < layout.columns.size()) {
        tellFailure(layout.name, QStringLiteral("表中只有 %1 列，应有 %2 列。")
                                   .arg(table.columnCount)
                                   .arg(layout.columns.size()));
        return false;
    }
    if (table.rows.size() > size_t(kMaxDataRows)) {
        tellFailure(layout.name, QStringLiteral("表中超过 %1 行。").arg(kMaxDataRows));
        return false;
    }
    QString error;
    if (!replaceTable(layout, table, &error)) {
        tellFailure(layout.name, error);
        return false;
    }
    return true;
}

} // namespace

int importScoreWorkbook(const QString &path, ImportChoice choice)
{
    platform::WorkbookReader book;
    if (!book.open(path)) {
        tell(QStringLiteral("无法读取该工作簿：") + book.errorString());
        return 0;
    }
    int replaced = 0;
    if (choice.scores && importSheet(book, ScoreSheet::Scores))
        ++replaced;
    if (choice.duties && importSheet(book, ScoreSheet::Duties))
        ++replaced;
    return replaced;
}

} // namespace scores
