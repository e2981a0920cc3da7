/*
 * Exercises the import one sheet at a time: a test writes made-up sheets to a workbook, opens it
 * and calls importSheet with the sheet's index, then compares the returned outcome, count and
 * error with the rows now in the table. Sheets are known by their position in importSheets(), so
 * the numbers passed here depend on that order. Rows inserted before an import tell a table that
 * was replaced from one that was left alone. Accepted sheets, data that ends early, mixed cell
 * types, refused sheets and message texts are covered in turn.
 */
#include "exchange_fixture.h"

#include "exchange/import_pass.h"
#include "exchange/import_sheets.h"
#include "platform/dialogs.h"
#include "platform/workbook/workbook_reader.h"
#include "support/temp_data_dir.h"

#include <gtest/gtest.h>

using namespace exchangetest;
using exchange::SheetImport;

namespace {

class ImportPassTest : public ::testing::Test {
protected:
    // Each call writes the same import.xlsx again, so a test that opens several workbooks in turn
    // overwrites the earlier file. The check is an EXPECT because a fatal ASSERT cannot be used in
    // a function that returns a value.
    platform::WorkbookReader open(const std::vector<FixtureSheet> &sheets)
    {
        platform::WorkbookReader book;
        EXPECT_TRUE(book.open(writeWorkbook(data.file("import.xlsx"), sheets))) << book.errorString().toStdString();
        return book;
    }
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
};

TEST_F(ImportPassTest, WholeSchoolReplacesEveryTable)
{
    // This row is not in the workbook. If the import appended instead of replacing, 教师课程 would
    // hold four rows rather than the three expected below.
    ASSERT_TRUE(execute(QStringLiteral("insert into 教师课程 values (9, '高三', '高三9', '化学', '旧老师')")));
    const platform::WorkbookReader book = open(schoolSheets());
    // Row counts by sheet index: 教师课程 is index 2 and has three rows, 科目顺序 is index 8 and has two.
    // A change to the order of importSheets() must be followed here.
    const std::vector<int> expected = {2, 2, 3, 1, 1, 1, 1, 1, 2};
    for (int k = 0; k < 9; ++k) {
        const SheetImport result = exchange::importSheet(book, k);
        EXPECT_EQ(result.outcome, SheetImport::Outcome::Imported) << k << result.error.toStdString();
        EXPECT_EQ(result.count, expected[size_t(k)]) << k;
        EXPECT_EQ(int(tableRows(exchange::importSheets()[size_t(k)].name).size()), expected[size_t(k)]) << k;
    }
    EXPECT_EQ(tableRows(QStringLiteral("每天课时"))[1],
              QStringList({"2", "高一", "2", "8", "4", "4", "0"}));
    EXPECT_EQ(tableRows(QStringLiteral("教师课程")).front(), QStringList({"1", "高一", "高一1", "语文", "张三"}));
    EXPECT_EQ(tableRows(QStringLiteral("固定不安排")).front(),
              QStringList({"1", "高一", "全年级", "1", "5", "1", "1", "体育"}));
    EXPECT_EQ(tableRows(QStringLiteral("合班科目")).front(), QStringList({"1", "高一", "语文", "2", "高一1;高一2"}));
    EXPECT_EQ(tableRows(QStringLiteral("科目顺序")).back(), QStringList({"2", "体育"}));
    // Tables the workbook has no sheet for are left alone.
    EXPECT_TRUE(dialogs.asked().empty());
}

// Rows are read down to the first one whose first cell is empty or holds the end marker. A sheet
// with nothing below its header is NoData and keeps the old table, while one that starts with the
// marker counts as imported with zero rows and empties it.
TEST_F(ImportPassTest, DataEndAtTheFirstEmptyOrEndMarkedFirstCell)
{
    struct Case {
        const char *what;
        std::vector<QVariantList> rows; // data rows of 科目顺序, below its header
        SheetImport::Outcome outcome;
        int count;
        int tableRows;
    };
    std::vector<QVariantList> tenThenGap;
    for (int i = 1; i <= 10; ++i)
        tenThenGap.push_back({i, QStringLiteral("科目%1").arg(i)});
    // Copied before the gap is added, so this list holds just the ten rows and ends without any
    // marker.
    std::vector<QVariantList> tenOnly = tenThenGap;
    tenThenGap.push_back({none, s("空")});
    tenThenGap.push_back({11, s("不读")});
    std::vector<QVariantList> markerWithSpaces = {{1, s("语文")}, {s("  结束 "), none}, {2, s("不读")}};
    const Case cases[] = {
        {"header only", {}, SheetImport::Outcome::NoData, 0, 1},
        {"end marker first", {{s("结束"), none}, {5, s("不读")}}, SheetImport::Outcome::Imported, 0, 0},
        {"ten rows, a gap, more rows", tenThenGap, SheetImport::Outcome::Imported, 10, 10},
        {"ten rows without marker", tenOnly, SheetImport::Outcome::Imported, 10, 10},
        {"marker with ASCII spaces", markerWithSpaces, SheetImport::Outcome::Imported, 1, 1},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(execute(QStringLiteral("delete from 科目顺序")));
        // The old row makes the two empty cases differ: it survives "header only" (one row left)
        // and is gone after "end marker first" (none left).
        ASSERT_TRUE(execute(QStringLiteral("insert into 科目顺序 values (9, '旧')")));
        FixtureSheet sheet{QStringLiteral("科目顺序"), {{s("order_no"), s("科目")}}};
        sheet.rows.insert(sheet.rows.end(), c.rows.begin(), c.rows.end());
        const platform::WorkbookReader book = open(replaced(schoolSheets(), sheet));
        int yields = 0;
        // Only this sheet is ticked: its made-up subjects are judged against the stored
        // school, which has none yet.
        const SheetImport result =
            exchange::importSheet(book, 8, [&yields] { ++yields; }, QStringList{QStringLiteral("科目顺序")});
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(result.count, c.count) << c.what;
        EXPECT_EQ(int(tableRows(QStringLiteral("科目顺序")).size()), c.tableRows) << c.what;
        // Importing up to ten rows may call the yield callback once at most.
        EXPECT_LE(yields, 1) << c.what;
    }
}

TEST_F(ImportPassTest, EndMarkerIgnoresOnlyAsciiSpaces)
{
    EXPECT_TRUE(exchange::isEndMarker(QString(), true));
    EXPECT_TRUE(exchange::isEndMarker(QStringLiteral("结束"), false));
    EXPECT_TRUE(exchange::isEndMarker(QStringLiteral("   结束  "), false));
    // The spaces here are full-width ones, which are not trimmed, and neither is the tab below.
    // Such a cell is ordinary data and does not end the sheet.
    EXPECT_FALSE(exchange::isEndMarker(QStringLiteral("　结束　"), false));
    EXPECT_FALSE(exchange::isEndMarker(QStringLiteral("结束了"), false));
    EXPECT_FALSE(exchange::isEndMarker(QStringLiteral("\t结束"), false));
}

TEST_F(ImportPassTest, MixedColumnsAndExtraColumnsAreStoredByTheTableTypes)
{
    // 课时 mixes a number with a text that reads as one; 年级 is a number in a text
    // column; a column beyond the listed ones is ignored.
    const FixtureSheet sheet{QStringLiteral("科目课时"),
                             {{s("ID"), s("年级"), s("科目"), s("课时"), s("连堂"), s("主副"), s("备注")},
                              {1, 7, s("语文"), s(" 6 "), 1, s("主"), s("多余")},
                              {2, s("高一"), s("体育"), 2, none, s("副"), s("多余")}}};
    // The grade's classes, for its weekly counts to reach.
    FixtureSheet teaching = schoolSheets()[2];
    // Grade 7 is written as a number here as well, matching the number in the 科目课时 sheet. Both
    // have to come out as the text "7" for the weekly count to find its class.
    teaching.rows.push_back({4, 7, s("7班"), s("语文"), s("张三")});
    const platform::WorkbookReader book = open(replaced(replaced(schoolSheets(), sheet), teaching));
    const SheetImport result = exchange::importSheet(book, 1);
    ASSERT_EQ(result.outcome, SheetImport::Outcome::Imported) << result.error.toStdString();
    EXPECT_EQ(tableRows(QStringLiteral("科目课时")),
              (std::vector<QStringList>{{"1", "7", "语文", "6", "1", "主"}, {"2", "高一", "体育", "2", "", "副"}}));
    platform::SqlConnection db;
    ASSERT_TRUE(db.open(Module1::DatabasePath()));
    // typeof shows what SQLite really stored, which the text from tableRows cannot: " 6 " became
    // an integer, the number 7 became text, and the empty cell is null rather than an empty
    // string.
    const auto types = db.query(QStringLiteral("select typeof(课时), typeof(年级), typeof(连堂课) from 科目课时 order by rowid"));
    EXPECT_EQ(types->TextAt(0, 0), "integer");
    EXPECT_EQ(types->TextAt(0, 1), "text");
    EXPECT_EQ(types->TextAt(1, 2), "null");
}

TEST_F(ImportPassTest, RefusedSheetKeepsItsTableAndEarlierSheetsStayReplaced)
{
    ASSERT_TRUE(execute(QStringLiteral("insert into 科目课时 values (7, '高二', '化学', 3, 0, '主')")));
    FixtureSheet bad{QStringLiteral("科目课时"), {{s("ID"), s("年级"), s("科目"), s("课时"), s("连堂"), s("主副")}}};
    // The first of these four rows stands and the other three repeat its grade and subject, which
    // gives three problems.
    for (int i = 1; i <= 4; ++i)
        bad.rows.push_back({i, s("高一"), s("语文"), 6, 1, s("主")});
    // The header is row 1 of the sheet, so i = 5 stands in row 6 and i = 16 in row 17, the first
    // and last rows the messages below name for 课时.
    for (int i = 5; i <= 16; ++i)
        bad.rows.push_back({i, s("高一"), QStringLiteral("科%1").arg(i), s("六"), 1, s("主")});
    const platform::WorkbookReader book = open(replaced(schoolSheets(), bad));

    EXPECT_EQ(exchange::importSheet(book, 0).outcome, SheetImport::Outcome::Imported);
    const SheetImport result = exchange::importSheet(book, 1);
    EXPECT_EQ(result.outcome, SheetImport::Outcome::Failed);
    EXPECT_EQ(result.count, 0);
    EXPECT_TRUE(result.error.contains(QStringLiteral("第 6 行“课时”：“六”不是整数"))) << result.error.toStdString();
    // The message names the first problems; its details every one, after the sheet's name.
    // Three rows repeat 语文 and twelve have no number: fifteen lines.
    ASSERT_EQ(result.problems.size(), 15) << result.problems.join("\n").toStdString();
    exchange::NotImported notImported;
    notImported.failed.emplace_back(1, result.error);
    notImported.problems.emplace_back(1, result.problems);
    ASSERT_EQ(notImported.details().size(), 15);
    EXPECT_TRUE(notImported.details().last().endsWith(QStringLiteral("第 17 行“课时”：“六”不是整数，请填写整数。")))
        << notImported.details().last().toStdString();
    // The sheet imported before the refused one keeps its two new rows: a failure undoes its own
    // sheet and not the earlier ones.
    EXPECT_EQ(tableRows(QStringLiteral("每天课时")).size(), 2u);
    EXPECT_EQ(tableRows(QStringLiteral("科目课时")),
              (std::vector<QStringList>{{"7", "高二", "化学", "3", "0", "主"}}));
}

TEST_F(ImportPassTest, MissingSheetAndTooFewColumnsAreRefused)
{
    std::vector<FixtureSheet> sheets = schoolSheets();
    sheets.erase(sheets.begin() + 3); // 组合科目
    // Three columns where 每天课时 needs seven. The row stored below must still be there after the
    // refusal.
    sheets[0] = {QStringLiteral("每天课时"), {{s("ID"), s("年级"), s("星期")}, {1, s("高一"), 1}}};
    ASSERT_TRUE(execute(QStringLiteral("insert into 每天课时 values (1, '高一', 1, 8, 4, 4, 0)")));
    const platform::WorkbookReader book = open(sheets);

    const SheetImport fewer = exchange::importSheet(book, 0);
    EXPECT_EQ(fewer.outcome, SheetImport::Outcome::Failed);
    EXPECT_EQ(tableRows(QStringLiteral("每天课时")).size(), 1u);
    // Index 3 still means 组合科目 although the workbook lacks it, because the index counts
    // importSheets() and not the sheets of the file.
    EXPECT_EQ(exchange::importSheet(book, 3).outcome, SheetImport::Outcome::Failed);
}

TEST_F(ImportPassTest, Messages)
{
    EXPECT_EQ(exchange::noDataMessage(0), QStringLiteral("《每天课时$》表中没有资料可以导入的!请检查导入表是否正确！"));
    EXPECT_TRUE(exchange::failedMessage(5, QStringLiteral("原因")).startsWith(QStringLiteral("《固定不安排》")));
}

} // namespace
