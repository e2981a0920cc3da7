#pragma once
// Helpers of the score tests: workbooks written in the test, main.db read back over
// a connection of its own.

#include "datastore/main_db.h"
#include "platform/sql_connection.h"
#include "support/table_rows.h"
#include "platform/workbook/workbook_writer.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <vector>

namespace scorestest {

// A sheet row: texts, numbers (as QVariant double/int) or empty (invalid QVariant).
using SheetRows = std::vector<QVariantList>;

inline void writeRows(platform::SheetWriter &sheet, const SheetRows &rows)
{
    for (size_t r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            if (!v.isValid())
                continue;
            if (v.typeId() == QMetaType::QString)
                sheet.setText(int(r) + 1, c + 1, v.toString());
            else
                sheet.setNumber(int(r) + 1, c + 1, v.toDouble());
        }
}

inline QVariantList scoreHeader()
{
    return {"编号", "班别", "座号", "姓名", "语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史", "地理",
            "总分", "考试名称"};
}

inline QVariantList dutyHeader()
{
    return {"编号", "班别", "语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史", "地理", "总分",
            "年级和级别"};
}

// A score sheet row: number, class, seat, name, 语文 数学 (the other marks empty), total, exam.
inline QVariantList scoreRow(int no, int cls, int seat, const QString &name, const QVariant &chinese,
                             const QVariant &maths, double total, const QString &exam)
{
    QVariantList row = {no, cls, seat, name, chinese, maths};
    for (int s = 0; s < 7; ++s)
        row.append(QVariant());
    row.append(total);
    row.append(exam);
    return row;
}

inline QVariantList dutyRow(int no, int cls, const QString &teacher, const QString &grade)
{
    QVariantList row = {no, cls};
    for (int s = 0; s < 10; ++s)
        row.append(teacher);
    row.append(grade);
    return row;
}

inline std::vector<QStringList> tableRows(const QString &table)
{
    return testsupport::tableRows(table, 连监考::MainDbPath());
}

inline bool execute(const QString &sql, const QVariantList &values = {})
{
    return testsupport::execute(sql, values, 连监考::MainDbPath());
}

// Saves a workbook with the given sheets into `dir`, returns its path.
inline QString saveWorkbook(const QTemporaryDir &dir, const std::vector<std::pair<QString, SheetRows>> &sheets,
                            const QString &name = QStringLiteral("scores.xlsx"))
{
    platform::WorkbookWriter book;
    for (const auto &[sheetName, rows] : sheets)
        writeRows(book.addSheet(sheetName), rows);
    const QString path = dir.filePath(name);
    QString error;
    EXPECT_TRUE(book.save(path, &error)) << error.toStdString();
    return path;
}

} // namespace scorestest
