#pragma once
// The paths a rule row takes besides the run: the entry window's save and, through an
// import workbook of the stored tables, 检查数据 and the import.

#include "datastore/database.h"
#include "entry/entry_columns.h"
#include "entry/table_save.h"
#include "exchange/check_pass.h"
#include "exchange/import_pass.h"
#include "exchange/import_sheets.h"
#include "platform/workbook/workbook_reader.h"
#include "platform/workbook/workbook_writer.h"

#include <QMap>
#include <gtest/gtest.h>

namespace rulepaths {

inline const QStringList kRuleTables = {"组合科目", "合班科目", "固定科目", "固定不安排", "教师特定安排", "教师互斥"};
inline const QStringList kImportedSheets = {"每天课时", "科目课时", "教师课程", "组合科目", "合班科目",
                                         "固定科目", "固定不安排", "教师特定安排"};

// The stored tables as an import workbook: a header row, then each row with its 编号.
inline QString schoolWorkbook(const QString &path)
{
    platform::WorkbookWriter book;
    for (const QString &table : kImportedSheets) {
        platform::SheetWriter &sheet = book.addSheet(table);
        auto rs = Module1::OpenRecordset(QStringLiteral("select * from %1 order by rowid").arg(table));
        for (int c = 0; rs && c < rs->FieldCount(); ++c)
            sheet.setText(1, c + 1, rs->FieldName(c));
        for (int r = 0; rs && r < rs->RecordCount(); ++r) {
            sheet.setNumber(r + 2, 1, r + 1);
            for (int c = 1; c < rs->FieldCount(); ++c) {
                const QVariant v = rs->ValueAt(r, c);
                if (v.isNull() || v.toString().isEmpty())
                    continue;
                if (v.typeId() == QMetaType::QString)
                    sheet.setText(r + 2, c + 1, v.toString());
                else
                    sheet.setNumber(r + 2, c + 1, v.toDouble());
            }
        }
    }
    QString error;
    EXPECT_TRUE(book.save(path, &error)) << error.toStdString();
    return path;
}

// What `say` makes of each table's stored rows, read as the entry window reads them.
template <typename Say>
QMap<QString, QString> entrySays(const QStringList &tables, Say say)
{
    QMap<QString, QString> out;
    for (const QString &table : tables) {
        const std::vector<entry::GridColumn> columns = entry::catalogueColumns(table.toUtf8().constData());
        QString error;
        const std::optional<std::vector<entry::GridRow>> rows = entry::readTable(table, columns, &error);
        EXPECT_TRUE(rows) << error.toStdString();
        if (rows)
            out.insert(table, say(table, columns, *rows));
    }
    return out;
}

// What the entry window's save says of each table's stored rows ("" when it saves).
inline QMap<QString, QString> entryRefusals(const QStringList &tables = kRuleTables)
{
    return entrySays(tables, [](const QString &table, const auto &columns, const auto &rows) {
        return entry::saveProblems(table, columns, rows).value_or(QString());
    });
}

// What the entry window's save stores and yet names, for each table ("" when nothing).
inline QMap<QString, QString> entryRemarks(const QStringList &tables)
{
    return entrySays(tables, [](const QString &table, const auto &columns, const auto &rows) {
        return entry::saveRemarks(table, columns, rows).join('\n');
    });
}

// What 检查数据 says of the stored tables and how the import takes each sheet.
struct WorkbookPaths {
    QString checked;
    QMap<QString, exchange::SheetImport> imported;
};

inline WorkbookPaths checkAndImport(const QString &path)
{
    WorkbookPaths out;
    platform::WorkbookReader book;
    EXPECT_TRUE(book.open(schoolWorkbook(path)));
    out.checked = exchange::checkWorkbook(book, {}, kImportedSheets).text();
    for (int k = 0; k < int(exchange::importSheets().size()); ++k)
        if (kImportedSheets.contains(exchange::importSheets()[size_t(k)].name))
            out.imported.insert(exchange::importSheets()[size_t(k)].name, exchange::importSheet(book, k));
    return out;
}

} // namespace rulepaths
