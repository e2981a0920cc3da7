#include "exchange_fixture.h"

#include "exchange/check_pass.h"
#include "exchange/import_pass.h"
#include "exchange/import_sheets.h"
#include "platform/workbook/workbook_reader.h"
#include "support/temp_data_dir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace exchangetest;

namespace {

// The seven scanned sheets, each correct, and the two more the import takes (the lists
// are read against 教师课程's subjects and classes); every lesson falls on 星期一, the one
// school day of 每天课时.
std::vector<FixtureSheet> cleanSheets()
{
    return {
        {"每天课时", {{s("ID"), s("年级"), s("星期"), s("课时"), s("上午"), s("下午"), s("晚上")},
                      {1, s("高一"), 1, 8, 4, 4, 0}}},
        {"科目课时", {{s("ID"), s("年级"), s("科目"), s("课时"), s("连堂课"), s("主副课")},
                      {1, s("高一"), s("语文"), 6, 1, s("主")}, {2, s("高一"), s("数学"), 6, 1, s("主")},
                      {3, s("高一"), s("英语"), 6, 1, s("主")}, {4, s("高一"), s("物理"), 4, 0, s("主")},
                      {5, s("高一"), s("体育"), 6, 0, s("副")}}},
        {"组合科目", {{s("ID"), s("名称"), s("科目")}, {1, s("文科"), s("语文,体育")}}},
        {"合班科目", {{s("ID"), s("年级"), s("科目"), s("合班数"), s("合班班级")},
                      {1, s("高一"), s("体育"), 2, s("高一1;高一2")}}},
        {"固定科目", {{s("ID"), s("年级"), s("班级"), s("星期"), s("节次"), s("科目")},
                      {1, s("高一"), s("高一1"), 1, 8, s("体育")}}},
        {"教师特定安排", {{s("ID"), s("教师"), s("从"), s("至"), s("第"), s("至")}, {1, s("王五"), 1, 1, 5, 8}}},
        {"固定不安排", {{s("ID"), s("年级"), s("班级"), s("从"), s("至"), s("第"), s("至"), s("科目")},
                        {1, s("高一"), s("全年级"), 1, 5, 1, 1, s("体育")}}},
        {"教师课程", {{s("ID"), s("年级"), s("班级"), s("科目"), s("教师")},
                      {1, s("高一"), s("高一1"), s("体育"), s("王五")},
                      {2, s("高一"), s("高一2"), s("体育"), s("王五")}}},
        {"科目顺序", {{s("order_no"), s("科目")}, {1, s("语文")}}},
    };
}

class CheckPassTest : public ::testing::Test {
protected:
    QString check(const std::vector<FixtureSheet> &sheets, std::vector<int> *progress = nullptr, int *yields = nullptr)
    {
        platform::WorkbookReader book;
        EXPECT_TRUE(book.open(writeWorkbook(data.file("check.xlsx"), sheets)));
        return exchange::checkWorkbook(
                   book,
                   [progress](int v) {
                       if (progress)
                           progress->push_back(v);
                   },
                   std::nullopt,
                   [yields] {
                       if (yields)
                           ++*yields;
                   })
            .text();
    }
    testsupport::TempDataDir data;
};

TEST_F(CheckPassTest, CleanWorkbookHasNoProblemAndWalksTheProgressValues)
{
    std::vector<int> progress;
    int yields = 0;
    EXPECT_EQ(check(cleanSheets(), &progress, &yields), QString());
    EXPECT_EQ(progress, (std::vector<int>{5, 10, 20, 30, 40, 50, 60, 70, 80, 90, 94, 95, 96, 97, 98, 99}));
    // A window waiting on the check lets its events run between the steps: at least
    // once for each sheet the check reads.
    EXPECT_GE(yields, 9 + 7);
}

TEST_F(CheckPassTest, ProblemLines)
{
    struct Case {
        const char *what;
        FixtureSheet sheet;
        QString lines;
    };
    FixtureSheet emptyCell = cleanSheets()[1];
    emptyCell.rows[4][2] = none; // row 5, column 3
    FixtureSheet blankRow = cleanSheets()[0];
    blankRow.rows.push_back({none, none, none, none, none, none, none});
    blankRow.rows.push_back({2, s("高一"), 2, 8, 4, 4, 0});
    QString blankLines;
    for (int c = 1; c <= 7; ++c)
        blankLines += QStringLiteral("每天课时， 不能为空!如不开设,请在第: 3 行, 第 %1 列,填上 “0” \r\n").arg(c);
    blankLines += QStringLiteral("每天课时 中: 第 3 行第一格是空的，导入到此为止，下面各行的数据不会导入。"
                                 "请删去空行或填上这一格；如要在此结束，请填上“结束”\r\n");
    FixtureSheet fixedRepeat = cleanSheets()[4];
    for (int i = 2; i <= 6; ++i)
        fixedRepeat.rows.push_back({i, s("高一"), s("高一1"), 1, i, s("体育")});
    fixedRepeat.rows[6] = {6, s("高一"), s("高一1"), 1, 2, s("体育")}; // row 7 repeats row 3
    FixtureSheet teacherTimes = cleanSheets()[5];
    teacherTimes.rows.push_back({2, s("王五"), 1, 1, 5, 7}); // differs only in 至几节
    teacherTimes.rows.push_back({3, s("王五"), 1, 1, 5, 8});
    FixtureSheet firstRowEmpty = cleanSheets()[2];
    firstRowEmpty.rows[1][1] = none;
    FixtureSheet marker = cleanSheets()[4];
    marker.rows.push_back({s("结束"), none, none, none, none, none});
    marker.rows.push_back({none, none, none, none, none, none});
    marker.rows.push_back({none, s("高一"), s("高一1"), 1, 8, none}); // row 5 repeats row 2
    marker.rows.push_back({none, none, none, none, none, none, s("备注")});
    FixtureSheet longGroup = cleanSheets()[4];
    for (int i = 2; i <= 12; ++i)
        longGroup.rows.push_back({i, s("高一"), s("高一1"), 1, 8, s("体育")});
    // A value far to the right, far below the data: the rows in between are blank.
    FixtureSheet strayCell = cleanSheets()[4];
    strayCell.rows.resize(300);
    strayCell.rows.back() = {none, none, none, none, none, none, none, 1};
    FixtureSheet refusedAssignment = cleanSheets()[7];
    refusedAssignment.rows[2][0] = s("x"); // the one row of 高一2
    FixtureSheet emptyRun = cleanSheets()[1];
    for (int r : {2, 3, 4})
        emptyRun.rows[size_t(r)][4] = none; // rows 3 to 5, column 5
    FixtureSheet shortMessage = cleanSheets()[5];
    shortMessage.rows[1][3] = none;

    const Case cases[] = {
        // 组合科目 is judged against the workbook's 科目课时, empty cell or not.
        {"empty cell", emptyCell, QStringLiteral("科目课时， 不能为空!如不开设,请在第: 5 行, 第 3 列,填上 “0” \r\n")},
        {"blank row inside the data", blankRow, blankLines},
        {"a run of empty cells down a column is one line", emptyRun,
         QStringLiteral("科目课时， 第 3–5 行第 5 列是空的，不能为空!如不开设,请填上 “0” \r\n")},
        {"repeated fixed lesson", fixedRepeat, QStringLiteral("固定科目 ,   第 3、7 行相同,固定设置重复！\r\n")},
        {"repeated teacher time", teacherTimes, QStringLiteral("教师特定安排 中:  第 2、4 行相同,设置重复！\r\n")},
        {"a long group is one line with its count", longGroup,
         QStringLiteral("固定科目 ,   第 2、3、4、5、6、7、8、9、10、11……等 12 行相同,固定设置重复！\r\n")},
        {"empty first data row", firstRowEmpty,
         QStringLiteral("组合科目: 表中数据不能为空,至少要一个设置！\r\n"
                        "组合科目， 不能为空!如不开设,请在第: 2 行, 第 2 列,填上 “0” \r\n")},
        // Rows whose compared cells are all empty set nothing and repeat nothing.
        {"rows below the marker are compared, not scanned", marker,
         QStringLiteral("固定科目 ,   第 2、5 行相同,固定设置重复！\r\n")},
        {"a stray cell far below adds no line per blank row", strayCell,
         QStringLiteral("固定科目 中: 第 3 行第一格是空的，导入到此为止，下面各行的数据不会导入。"
                        "请删去空行或填上这一格；如要在此结束，请填上“结束”\r\n")},
        // 合班科目's classes stand in the workbook's 教师课程, refused cell or not.
        {"a refused cell of 教师课程", refusedAssignment,
         QStringLiteral("教师课程 中: 第 3 行第 1 列“x”不是整数。\r\n")},
        {"short empty-cell line", shortMessage,
         QStringLiteral("教师特定安排， 不能为空,请在第: 2 行, 第 4 列,填上 “0” \r\n")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(check(replaced(cleanSheets(), c.sheet)).toStdString(), c.lines.toStdString()) << c.what;
}

TEST_F(CheckPassTest, MissingSheetIsAProblem)
{
    std::vector<FixtureSheet> sheets = cleanSheets();
    std::erase_if(sheets, [](const FixtureSheet &f) { return f.name == "固定不安排"; });
    EXPECT_EQ(check(sheets), QStringLiteral("固定不安排: 工作簿中没有这张表,请检查导入表是否正确！\r\n"));
}

// What the check passes the import takes, and what the import refuses the check names:
// sheet names as the import finds them, sheets only the import reads, error values
// that a spreadsheet program saved in place of a formula's result.
TEST_F(CheckPassTest, CheckAndImportAgreeOnSheetsAndErrorValues)
{
    const auto without = [](const char *name) {
        std::vector<FixtureSheet> sheets = schoolSheets();
        std::erase_if(sheets, [name](const FixtureSheet &f) { return f.name == QString::fromUtf8(name); });
        return sheets;
    };
    std::vector<FixtureSheet> spaced = schoolSheets();
    for (FixtureSheet &f : spaced)
        if (f.name == "教师课程")
            f.name = "教师课程 ";
    const QString fixtures = QStringLiteral(EXCHANGE_FIXTURES "/");
    const auto errorLine = [](int row, int column, const char *error) {
        return QStringLiteral("第 %1 行第 %2 列是错误值 %3，请在表格程序中改正这一格后保存")
            .arg(row)
            .arg(column)
            .arg(QString::fromUtf8(error));
    };
    struct Case {
        const char *what;
        QString path;
        QString problems;
        QStringList refusedSheets;
        QStringList importErrors; // what the import's refusal of each sheet names
    };
    const Case cases[] = {
        {"a sheet name with a trailing space", writeWorkbook(data.file("spaced.xlsx"), spaced), {}, {}},
        {"no 教师课程", writeWorkbook(data.file("no-teachers.xlsx"), without("教师课程")),
         QStringLiteral("教师课程: 工作簿中没有这张表,请检查导入表是否正确！\r\n"), {"教师课程"}},
        {"no 科目顺序", writeWorkbook(data.file("no-order.xlsx"), without("科目顺序")),
         QStringLiteral("科目顺序: 工作簿中没有这张表,请检查导入表是否正确！\r\n"), {"科目顺序"}},
    };
    std::vector<Case> all(std::begin(cases), std::end(cases));
    for (const char *saved : {"error_value.ods", "error_value.xlsx", "error_value.xls"})
        all.push_back({saved, fixtures + saved, QStringLiteral("科目课时 中: ") + errorLine(3, 4, "#DIV/0!") + "\r\n",
                       {"科目课时"}, {errorLine(3, 4, "#DIV/0!")}});
    // #N/A typed as a value (no formula), as openpyxl writes it, and that file saved
    // again by Calc: in a number column, and in the first column, where an empty cell
    // would end the sheet.
    for (const char *saved : {"error_constant.xlsx", "error_constant_calc.xlsx"})
        all.push_back({saved, fixtures + saved,
                       QStringLiteral("科目课时 中: ") + errorLine(3, 4, "#N/A") + "\r\n" + "教师课程 中: "
                           + errorLine(3, 1, "#N/A") + "\r\n" + "科目顺序 中: " + errorLine(2, 1, "#N/A") + "\r\n",
                       {"科目课时", "教师课程", "科目顺序"},
                       {errorLine(3, 4, "#N/A"), errorLine(3, 1, "#N/A"), errorLine(2, 1, "#N/A")}});

    for (const Case &c : all) {
        platform::WorkbookReader book;
        ASSERT_TRUE(book.open(c.path)) << c.what << book.errorString().toStdString();
        const exchange::CheckReport report = exchange::checkWorkbook(book);
        EXPECT_EQ(report.problems.toStdString(), c.problems.toStdString()) << c.what;
        QStringList refused;
        for (int k = 0; k < int(exchange::importSheets().size()); ++k) {
            const exchange::SheetImport result = exchange::importSheet(book, k);
            if (result.outcome == exchange::SheetImport::Outcome::Failed) {
                refused << exchange::importSheets()[size_t(k)].name;
                if (refused.size() <= c.importErrors.size()) {
                    EXPECT_TRUE(result.error.contains(c.importErrors[refused.size() - 1]))
                        << c.what << result.error.toStdString();
                }
            }
        }
        EXPECT_EQ(refused, c.refusedSheets) << c.what;
        EXPECT_EQ(report.passed(), refused.isEmpty()) << c.what;
    }
}

} // namespace

namespace {

// A re-import: the lists are read against the subjects and classes the school will
// have once the ticked sheets are imported (a ticked 科目课时 or 教师课程 replaces its
// table's names, an unticked one keeps them), so that the check passes what the
// import takes and names what it refuses.
TEST_F(CheckPassTest, ListsAreReadAgainstTheNamesTheImportLeaves)
{
    platform::WorkbookReader stored;
    ASSERT_TRUE(stored.open(writeWorkbook(data.file("stored.xlsx"), schoolSheets())));
    // 体育 becomes 运动 and 高一2 becomes 高一二, but 组合科目 still reads "语文,体育"
    // and 合班科目 "高一1;高一2".
    std::vector<FixtureSheet> renamed = schoolSheets();
    for (FixtureSheet &sheet : renamed)
        if (sheet.name == "科目课时" || sheet.name == "教师课程" || sheet.name == "科目顺序")
            for (QVariantList &row : sheet.rows)
                for (QVariant &cell : row)
                    cell = cell == s("体育") ? s("运动") : cell == s("高一2") ? s("高一二") : cell;
    platform::WorkbookReader book;
    ASSERT_TRUE(book.open(writeWorkbook(data.file("renamed.xlsx"), renamed)));

    QStringList all;
    for (const exchange::ImportSheet &sheet : exchange::importSheets())
        all << sheet.name;
    struct Case {
        const char *what;
        QStringList ticked;
        QStringList refused;  // by the import, in its order
        QStringList named;    // in the check's problems
    };
    const Case cases[] = {
        // 张三 teaches 语文 in 高一1 and 高一二, which no combined row joins any more: the
        // whole-school fixed 语文 would put him in both at once.
        {"every sheet", all, {"组合科目", "固定科目", "固定不安排", "合班科目"}, {"“体育”", "“高一2”", "“张三”（高一1、高一二）"}},
        {"the lists alone", {"组合科目", "合班科目"}, {}, {}},
        {"科目课时 alone renamed: 教师课程 keeps 体育 and 高一2", {"科目课时", "组合科目", "合班科目"}, {}, {}},
        {"教师课程 alone renamed: 科目课时 keeps 体育", {"教师课程", "组合科目", "合班科目"}, {"合班科目"}, {"“高一2”"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 0; k < int(all.size()); ++k)
            ASSERT_EQ(exchange::importSheet(stored, k).outcome, exchange::SheetImport::Outcome::Imported) << k;
        const exchange::CheckReport report = exchange::checkWorkbook(book, {}, c.ticked);
        QStringList refused;
        for (int k = 0; k < int(all.size()); ++k)
            if (c.ticked.contains(all[k])
                && exchange::importSheet(book, k, {}, c.ticked).outcome == exchange::SheetImport::Outcome::Failed)
                refused << all[k];
        EXPECT_EQ(refused.join(" ").toStdString(), c.refused.join(" ").toStdString()) << report.text().toStdString();
        EXPECT_EQ(report.passed(), refused.isEmpty()) << report.text().toStdString();
        for (const QString &sheet : refused)
            EXPECT_TRUE(report.problems.contains(sheet + " 中: ")) << report.text().toStdString();
        for (const QString &name : c.named)
            EXPECT_TRUE(report.problems.contains(name)) << report.text().toStdString();
    }
}

} // namespace


// The import reads a sheet from its first used column: an empty column before the
// data is no empty cell of it, on any row.
TEST_F(CheckPassTest, AnEmptyFirstColumnIsNoEmptyCell)
{
    for (const char *shifted : {"教师课程", "科目课时", "教师特定安排"}) {
        SCOPED_TRACE(shifted);
        std::vector<FixtureSheet> sheets = cleanSheets();
        for (FixtureSheet &f : sheets)
            if (f.name == QString::fromUtf8(shifted))
                for (QVariantList &row : f.rows)
                    row.prepend(none);
        EXPECT_EQ(check(sheets), QString());
    }
}
