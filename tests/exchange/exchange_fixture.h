#pragma once
// Helpers of the import and export tests: import workbooks written in the test, the
// rows of a table read over a connection of its own, a small hand-made timetable.

#include "datastore/database.h"
#include "platform/sql_connection.h"
#include "platform/workbook/workbook_writer.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <vector>

namespace exchangetest {

// A sheet of an import workbook: its rows from row 1 (the header row) down. Numbers
// are written as numbers, texts as texts, an invalid QVariant leaves the cell empty.
struct FixtureSheet {
    QString name;
    std::vector<QVariantList> rows;
};

inline QString writeWorkbook(const QString &path, const std::vector<FixtureSheet> &sheets)
{
    platform::WorkbookWriter book;
    for (const FixtureSheet &s : sheets) {
        platform::SheetWriter &sheet = book.addSheet(s.name);
        for (size_t r = 0; r < s.rows.size(); ++r) {
            for (int c = 0; c < s.rows[r].size(); ++c) {
                const QVariant &v = s.rows[r].at(c);
                if (!v.isValid())
                    continue;
                if (v.typeId() == QMetaType::QString)
                    sheet.setText(int(r) + 1, c + 1, v.toString());
                else
                    sheet.setNumber(int(r) + 1, c + 1, v.toDouble());
            }
        }
    }
    QString error;
    EXPECT_TRUE(book.save(path, &error)) << error.toStdString();
    return path;
}

// The rows of a table as texts, in insertion order, read over a connection of its own.
inline std::vector<QStringList> tableRows(const QString &table)
{
    platform::SqlConnection db;
    EXPECT_TRUE(db.open(Module1::DatabasePath()));
    std::vector<QStringList> rows;
    const platform::RecordsetPtr rs = db.query(QStringLiteral("select * from %1 order by rowid").arg(table));
    EXPECT_TRUE(rs) << db.lastError().toStdString();
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        QStringList row;
        for (int c = 0; c < rs->FieldCount(); ++c)
            row.append(rs->TextAt(r, c));
        rows.push_back(row);
    }
    return rows;
}

inline bool execute(const QString &sql, const QVariantList &values = {})
{
    platform::SqlConnection db;
    return db.open(Module1::DatabasePath()) && db.execute(sql, values);
}

// Three classes of 高一 (高一1, 高一10, 高一2), two days of two periods, with a free
// cell, fixed, double and combined-class lessons, and 科目顺序 语文 1, 数学 2.
//   张三: 语文 高一1 Mon-1, 高一10 Mon-2 and Tue-2; 班会 高一1 Tue-1 (fixed)
//   李四: 数学 高一1 Mon-2 (double), 高一10 Mon-1, 高一2 Mon-2
//   王五: 体育 高一10 and 高一2 together on Tue-1 (no order number)
//   free: 高一1 Tue-2, 高一2 Mon-1; 高一2 has no Tue-2 row
inline void writeSmallTimetable()
{
    struct Lesson { const char *cls; int day, period; const char *subject, *teacher, *status; };
    const Lesson lessons[] = {
        {"高一1", 1, 1, "语文", "张三", ""},      {"高一1", 1, 2, "数学", "李四", "连堂课"},
        {"高一1", 2, 1, "班会", "张三", "固定科目"}, {"高一1", 2, 2, "", "", ""},
        {"高一10", 1, 1, "数学", "李四", ""},     {"高一10", 1, 2, "语文", "张三", ""},
        {"高一10", 2, 1, "体育", "王五", "合班课"},  {"高一10", 2, 2, "语文", "张三", ""},
        {"高一2", 1, 1, "", "", ""},              {"高一2", 1, 2, "数学", "李四", ""},
        {"高一2", 2, 1, "体育", "王五", "合班课"},
    };
    int id = 0;
    for (const Lesson &l : lessons)
        ASSERT_TRUE(execute(QStringLiteral("insert into 课表 values (?,?,?,?,?,?,?,?)"),
                            {++id, QStringLiteral("高一"), QString::fromUtf8(l.cls), l.day, l.period,
                             QString::fromUtf8(l.subject), QString::fromUtf8(l.teacher), QString::fromUtf8(l.status)}));
    ASSERT_TRUE(execute(QStringLiteral("insert into 科目顺序 values (1, '语文'), (2, '数学')")));
}

} // namespace exchangetest
