#pragma once
// Helpers of the import and export tests: import workbooks written in the test, the
// rows of a table read over a connection of its own, a small hand-made timetable.

#include "exchange/import_sheets.h"
#include "platform/workbook/workbook_writer.h"
#include "support/table_rows.h"

#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <vector>

namespace exchangetest {

using testsupport::execute;
using testsupport::tableRows;

inline const QVariant none;
inline QVariant s(const char *text) { return QString::fromUtf8(text); }

// A sheet of an import workbook: its rows from row 1 (the header row) down. Numbers
// are written as numbers, texts as texts, an invalid QVariant leaves the cell empty.
struct FixtureSheet {
    QString name;
    std::vector<QVariantList> rows;
};

// A whole school's import workbook, one sheet per table, columns as the import
// takes them.
inline std::vector<FixtureSheet> schoolSheets()
{
    return {
        {"每天课时", {{s("编号"), s("年级"), s("星期"), s("课时"), s("上午"), s("下午"), s("晚上")},
                      {1, s("高一"), 1, 8, 4, 4, 0},
                      {2, s("高一"), 2, 8, 4, 4, 0}}},
        {"科目课时", {{s("ID"), s("年级"), s("科目"), s("课时"), s("连堂课"), s("主副课")},
                      {1, s("高一"), s("语文"), 6, 1, s("主")},
                      {2, s("高一"), s("体育"), 2, 0, s("副")}}},
        {"教师课程", {{s("ID"), s("年级"), s("班级"), s("科目"), s("教师")},
                      {1, s("高一"), s("高一1"), s("语文"), s("张三")},
                      {2, s("高一"), s("高一2"), s("语文"), s("张三")},
                      {3, s("高一"), s("高一1"), s("体育"), s("王五")}}},
        {"组合科目", {{s("ID"), s("名称"), s("科目")}, {1, s("文科"), s("语文,体育")}}},
        {"固定科目", {{s("ID"), s("年级"), s("班级"), s("星期"), s("节次"), s("科目")},
                      {1, s("全校"), s("全校"), 2, 8, s("语文")}}},
        {"固定不安排", {{s("ID"), s("年级"), s("班级"), s("从"), s("至"), s("第"), s("至"), s("科目")},
                        {1, s("高一"), s("全年级"), 1, 5, 1, 1, s("体育")}}},
        {"合班科目", {{s("ID"), s("年级"), s("科目"), s("合班数"), s("合班班级")},
                      {1, s("高一"), s("语文"), 2, s("高一1;高一2")}}},
        {"教师特定安排", {{s("ID"), s("教师"), s("从"), s("至"), s("第"), s("至")},
                          {1, s("王五"), 2, 2, 5, 8}}},
        {"科目顺序", {{s("order_no"), s("科目")}, {1, s("语文")}, {2, s("体育")}}},
    };
}

// The sheets with the one of the same name as `sheet` replaced by it.
inline std::vector<FixtureSheet> replaced(std::vector<FixtureSheet> sheets, const FixtureSheet &sheet)
{
    for (FixtureSheet &f : sheets)
        if (f.name == sheet.name)
            f = sheet;
    return sheets;
}

// The import's number of the sheet named `name`, or -1.
inline int sheetIndex(const QString &name)
{
    const auto &sheets = exchange::importSheets();
    for (size_t k = 0; k < sheets.size(); ++k)
        if (sheets[k].name == name)
            return int(k);
    return -1;
}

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

// Three classes of 高一 (高一1, 高一10, 高一2), two days of two periods, with a free
// cell, fixed, double and combined-class lessons, and 科目顺序 语文 1, 数学 2.
//   张三: 语文 高一1 Mon-1, 高一10 Mon-2 and Tue-2; 班会 高一1 Tue-1 (fixed)
//   李四: 数学 高一1 Mon-2 (double), 高一10 Mon-1, 高一2 Mon-2
//   王五: 体育 高一10 and 高一2 together on Tue-1 (no order number)
//   free: 高一1 Tue-2, 高一2 Mon-1; 高一2 has no Tue-2 row
// 每天课时 gives 高一 both periods on both days.
inline void writeSmallTimetable()
{
    ASSERT_TRUE(execute(QStringLiteral("insert into 每天课时 values (1, '高一', 1, 2, 2, 0, 0), (2, '高一', 2, 2, 2, 0, 0)")));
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
