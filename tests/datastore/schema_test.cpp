/*
 * Compares the layout of the timetable database and the main database with lists written out here,
 * and then with the catalogue. Two helpers read the layout back from SQLite's own schema tables,
 * so what is checked is what the opened database holds. Each test creates its temporary data
 * folder before it touches a connection. Names are compared as ordered lists, so a moved table or
 * column fails as surely as a missing one.
 */
#include "datastore/catalogue/tables.h"
#include "datastore/database.h"
#include "datastore/main_db.h"
#include "support/temp_data_dir.h"

#include <gtest/gtest.h>

namespace {

// Sorting by cid gives the columns in declared order. SQLite returns no rows for an unknown table,
// so a missing one shows up as an empty list.
QStringList columnsOf(platform::SqlConnection &conn, const QString &table)
{
    QStringList names;
    auto rs = conn.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        names << rs->Text(0);
    return names;
}

QStringList tablesOf(platform::SqlConnection &conn)
{
    QStringList names;
    // In a newly made database rowid follows the order of creation. SQLite's internal tables are
    // listed too: an AUTOINCREMENT column would add sqlite_sequence and break the comparisons.
    auto rs = conn.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        names << rs->Text(0);
    return names;
}

struct TableColumns {
    const char *table;
    QStringList columns;
};

} // namespace

TEST(Schema, TimetableDatabaseTablesAndColumnOrder)
{
    testsupport::TempDataDir data;
    ASSERT_TRUE(Module1::OpenDatabase());
    const std::vector<TableColumns> expected = {
        {"每天课时", {"ID", "年级", "星期", "课时", "上午", "下午", "晚上"}},
        {"科目课时", {"ID", "年级", "科目", "课时", "连堂课", "主副课"}},
        {"教师课程", {"ID", "年级", "班级", "科目", "教师"}},
        {"组合科目", {"ID", "组合名称", "科目"}},
        {"合班科目", {"ID", "年级", "科目", "合班数", "合班班级"}},
        {"固定科目", {"ID", "年级", "班级", "星期", "节次", "科目"}},
        {"固定不安排", {"ID", "年级", "班级", "星期几", "至星期几", "第几节", "至几节", "科目"}},
        {"教师特定安排", {"ID", "教师", "星期几", "至星期几", "第几节", "至几节"}},
        {"教师互斥", {"ID", "教师1", "教师2", "星期几", "至星期几", "第几节", "至几节"}},
        {"科目顺序", {"order_no", "科目"}},
        {"临时课时", {"年级", "班级", "科目", "课时", "连堂课", "主副课"}},
        {"课表", {"ID", "年级", "班级", "星期", "节数", "科目", "教师", "状态"}},
        {"学校设置", {"编号", "学期", "单位"}},
        {"调代课表", {"ID", "调代类型", "年级", "班级", "星期", "节数", "教师", "科目", "原上课日期",
                     "调课教师", "调课科目", "调课班级", "调课星期", "调课节数", "新上课日期", "请假原因",
                     "请假起始日期", "请假结束日期"}},
    };
    QStringList tables;
    for (const auto &t : expected) {
        tables << t.table;
        EXPECT_EQ(columnsOf(Module1::DbConnection(), t.table), t.columns) << t.table;
    }
    // The loop looks up expected names, so an extra table or a different order shows up here.
    EXPECT_EQ(tablesOf(Module1::DbConnection()), tables);
}

// Neither insert gives an ID, so the numbers come from the database; 1 and 2 hold because the
// table starts empty.
TEST(Schema, SubstituteRecordsAreNumberedByTheDatabase)
{
    testsupport::TempDataDir data;
    ASSERT_TRUE(Module1::ExecuteSql("INSERT INTO 调代课表 (调代类型, 教师) VALUES (?, ?)", {"代课", "张三"}));
    ASSERT_TRUE(Module1::ExecuteSql("INSERT INTO 调代课表 (调代类型, 教师) VALUES (?, ?)", {"调课", "李四"}));
    auto rs = Module1::OpenRecordset("SELECT ID FROM 调代课表 ORDER BY ID");
    ASSERT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->TextAt(0, 0), "1");
    EXPECT_EQ(rs->TextAt(1, 0), "2");
}

TEST(Schema, MainDatabaseTablesAndColumnOrder)
{
    testsupport::TempDataDir data;
    ASSERT_TRUE(连监考::MainDbConnection().isOpen());
    // Both score tables take these nine columns as one block: 成绩表 has 4 + 9 + 2 = 15 columns,
    // 教师分工表 2 + 9 + 2 = 13.
    const QStringList subjects = {"语文", "数学", "英语", "物理", "化学", "生物", "政治", "历史", "地理"};
    const std::vector<TableColumns> expected = {
        {"考试科目", {"编号", "科目序号", "考试科目", "监考补助", "开始日期", "星期", "开始时间", "结束时间"}},
        {"监考设置", {"编号", "试室", "监考人数", "试室地点"}},
        {"教师名单", {"编号", "姓名", "任教科目", "监考场数", "不监考场次", "指定监考场次"}},
        {"成绩表", QStringList{"编号", "班别", "座号", "姓名"} + subjects + QStringList{"总分", "考试名称"}},
        {"教师分工表", QStringList{"编号", "班别"} + subjects + QStringList{"总分", "年级和级别"}},
    };
    QStringList tables;
    for (const auto &t : expected) {
        tables << t.table;
        EXPECT_EQ(columnsOf(连监考::MainDbConnection(), t.table), t.columns) << t.table;
    }
    EXPECT_EQ(tablesOf(连监考::MainDbConnection()), tables);
}

// The delivered files are made from the catalogue that the entry windows, the import
// and its checks read: each column with its declared type, no table missing or extra.
TEST(Schema, BothDatabasesAreTheCatalogue)
{
    testsupport::TempDataDir data;
    ASSERT_TRUE(Module1::OpenDatabase());
    ASSERT_TRUE(连监考::MainDbConnection().isOpen());
    // Indexed by the numeric value of a column's type, so the order here must follow the
    // enumerators in the catalogue.
    const char *types[] = {"INTEGER", "TEXT", "REAL", "DATE"};
    QStringList timetableTables, mainTables;
    for (const catalogue::Table &t : catalogue::tables()) {
        const bool main = t.db == catalogue::Db::Main;
        platform::SqlConnection &conn = main ? 连监考::MainDbConnection() : Module1::DbConnection();
        (main ? mainTables : timetableTables) << t.name;
        auto rs = conn.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {t.name});
        ASSERT_TRUE(rs);
        // Must stop the test on a mismatch, because the loop uses the row number as an index into
        // t.columns.
        ASSERT_EQ(rs->RecordCount(), int(t.columns.size())) << t.name;
        for (int c = 0; c < rs->RecordCount(); ++c) {
            EXPECT_EQ(rs->TextAt(c, 0), QString::fromUtf8(t.columns[size_t(c)].name)) << t.name;
            EXPECT_EQ(rs->TextAt(c, 1), types[int(t.columns[size_t(c)].type)]) << t.name << " " << c;
        }
    }
    // The lists were filled in catalogue order, so within each database that order must also be
    // the order of creation.
    EXPECT_EQ(tablesOf(Module1::DbConnection()), timetableTables);
    EXPECT_EQ(tablesOf(连监考::MainDbConnection()), mainTables);
}
