// Bad data in an import workbook: the sheet is refused with a message that names the
// sheet, the row and the column, its table keeps its rows, and the check pass names
// the same problems beforehand.
#include "exchange_fixture.h"

#include "exchange/check_pass.h"
#include "exchange/import_pass.h"
#include "exchange/import_sheets.h"
#include "platform/dialogs.h"
#include "platform/workbook/workbook_reader.h"
#include "support/crafted_xlsx.h"
#include "support/temp_data_dir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace exchangetest;
using exchange::SheetImport;

namespace {

class BadImportTest : public ::testing::Test {
protected:
    testsupport::TempDataDir data;
    platform::ScriptedDialogs dialogs;
};

} // namespace

TEST_F(BadImportTest, RefusedSheetNamesRowAndColumnAndTheCheckPassSaysSoToo)
{
    ASSERT_TRUE(execute(QStringLiteral("insert into 教师课程 values (9, '高三', '高三9', '化学', '旧老师')")));
    ASSERT_TRUE(execute(QStringLiteral("insert into 每天课时 values (1, '高一', 1, 8, 4, 4, 0)")));
    ASSERT_TRUE(execute(QStringLiteral("insert into 科目顺序 values (1, '语文')")));
    struct Case {
        const char *what, *sheet;
        int row, col; // 0-based in the fixture sheet (row 0 is the header)
        QVariant value;
        QStringList expected;
    };
    const Case cases[] = {
        {"class with _", "教师课程", 2, 2, s("2_班"), {"《教师课程》工作表第 3 行“班级”", "“_”"}},
        {"teacher with a zero-width space", "教师课程", 1, 4, s("张三\u200b"), {"第 2 行“教师”", "U+200B"}},
        {"class in two grades", "教师课程", 3, 1, s("高二"), {"第 4 行“班级”", "“高一1”已在“高一”（第 2 行）中", "请把年级改为“高一”"}},
        {"repeated assignment", "教师课程", 3, 3, s("语文"), {"第 4 行“科目”", "与第 2 行的年级、班级、科目相同"}},
        {"repeated weekday", "每天课时", 2, 2, 1, {"《每天课时》工作表第 3 行“星期”", "与第 2 行"}},
        {"weekday out of range", "固定科目", 1, 3, 9, {"《固定科目》工作表第 2 行“星期”", "1 到 7"}},
        {"period beyond the day", "固定科目", 1, 4, 9, {"第 2 行“节次”", "1 到 8"}},
        {"subject with ,", "科目顺序", 1, 1, s("语文,数学"), {"《科目顺序》工作表第 2 行“科目”"}},
        {"class list piece with _", "合班科目", 1, 4, s("高一1;高_一2"), {"第 2 行“合班班级”", "“高_一2”"}},
        {"ID that is no number", "教师课程", 2, 0, s("甲"), {"第 3 行第 1 列“甲”不是整数"}},
        {"ID with a fraction", "科目课时", 1, 0, 1.5, {"第 2 行第 1 列“1.5”不是整数"}},
        {"weekday that is no number", "固定不安排", 1, 3, s("一"), {"第 2 行“星期几”：“一”不是整数"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FixtureSheet> sheets = schoolSheets();
        for (FixtureSheet &f : sheets)
            if (f.name == QString::fromUtf8(c.sheet) && c.value.isValid())
                f.rows[size_t(c.row)][c.col] = c.value;
        platform::WorkbookReader book;
        ASSERT_TRUE(book.open(writeWorkbook(data.file("bad.xlsx"), sheets)));
        const auto before = tableRows(QString::fromUtf8(c.sheet));
        const SheetImport result = exchange::importSheet(book, sheetIndex(QString::fromUtf8(c.sheet)));
        EXPECT_EQ(result.outcome, SheetImport::Outcome::Failed);
        for (const QString &fragment : c.expected)
            EXPECT_TRUE(result.error.contains(fragment)) << result.error.toStdString() << " / " << fragment.toStdString();
        EXPECT_EQ(tableRows(QString::fromUtf8(c.sheet)), before);

        const QString checked = exchange::checkWorkbook(book).text();
        EXPECT_TRUE(checked.contains(QString::fromUtf8(c.sheet) + " 中: 第 " + QString::number(c.row + 1) + " 行"))
            << checked.toStdString();
    }
}

TEST_F(BadImportTest, ClassListsAreStoredWithoutBlanksOrFullWidthSeparators)
{
    std::vector<FixtureSheet> sheets = schoolSheets();
    sheets[6].rows[1][4] = s(" 高一1， 高一2 ");
    ASSERT_EQ(sheets[6].name, "合班科目");
    platform::WorkbookReader book;
    ASSERT_TRUE(book.open(writeWorkbook(data.file("list.xlsx"), sheets)));
    // The import takes 教师课程 first: the list is read against its classes.
    ASSERT_EQ(exchange::importSheet(book, sheetIndex("教师课程")).outcome, SheetImport::Outcome::Imported);
    ASSERT_EQ(exchange::importSheet(book, sheetIndex("合班科目")).outcome, SheetImport::Outcome::Imported);
    EXPECT_EQ(tableRows("合班科目").front(), QStringList({"1", "高一", "语文", "2", "高一1;高一2"}));
    EXPECT_EQ(exchange::checkWorkbook(book).text(), QString());
}

// What the import refuses, the check pass names beforehand, also where a workbook
// differs from the fixtures above only in how a cell was typed or computed.
TEST_F(BadImportTest, CheckPassNamesWhatTheImportRefusesHoweverTheCellWasTyped)
{
    struct Case {
        const char *what, *sheet;
        QString file;
        QString importSays, checkSays;
    };
    std::vector<FixtureSheet> repeated = schoolSheets();
    repeated[4].rows.push_back({2, s("全校"), s("全校"), s("2"), 8, s("自习")}); // 星期 typed as text
    ASSERT_EQ(repeated[4].name, "固定科目");
    const QString formulas = QStringLiteral(EXCHANGE_FIXTURES "/formula_without_result.xlsx");
    std::vector<FixtureSheet> shortDay = schoolSheets();
    shortDay[0].rows.push_back({3, s("高一"), 3, 6, 4, 2, 0}); // 星期三 ends after period 6
    std::vector<FixtureSheet> lateLesson = shortDay;
    lateLesson[4].rows.push_back({2, s("高一"), s("高一1"), 3, 7, s("语文")});
    std::vector<FixtureSheet> lateBlock = shortDay;
    lateBlock[5].rows[1] = {1, s("高一"), s("全年级"), 3, 3, 6, 8, s("体育")};
    ASSERT_EQ(lateBlock[5].name, "固定不安排");
    const Case cases[] = {
        {"fixed lesson repeated with its weekday typed as text", "固定科目",
         writeWorkbook(data.file("repeat.xlsx"), repeated), "第 3 行“节次”：与第 2 行的年级、班级、星期、节次相同",
         "固定科目 ,   第 2、3 行相同,固定设置重复！"},
        {"formula without a stored result", "教师课程", formulas,
         "第 3 行第 1 列的公式没有保存结果，请在表格程序中重新计算后保存\n第 4 行第 5 列的公式没有保存结果",
         "教师课程 中: 第 3 行第 1 列的公式没有保存结果，请在表格程序中重新计算后保存\r\n"
         "教师课程 中: 第 4 行第 5 列的公式没有保存结果，请在表格程序中重新计算后保存\r\n"},
        {"fixed lesson past a short day's last period", "固定科目", writeWorkbook(data.file("late.xlsx"), lateLesson),
         "第 3 行“节次”：每天课时中“高一”星期三只有 6 节，第 7 节在当天最后一节之后",
         "固定科目 中: 第 3 行“节次”：每天课时中“高一”星期三只有 6 节，第 7 节在当天最后一节之后"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        platform::WorkbookReader book;
        ASSERT_TRUE(book.open(c.file));
        // The import takes 每天课时 first, so the rule sheets meet the workbook's days.
        if (book.sheet(QStringLiteral("每天课时")))
            ASSERT_EQ(exchange::importSheet(book, sheetIndex("每天课时")).outcome, SheetImport::Outcome::Imported);
        const SheetImport result = exchange::importSheet(book, sheetIndex(QString::fromUtf8(c.sheet)));
        EXPECT_EQ(result.outcome, SheetImport::Outcome::Failed);
        EXPECT_TRUE(result.error.contains(c.importSays)) << result.error.toStdString();
        EXPECT_FALSE(result.error.contains("nan")) << result.error.toStdString();
        const QString checked = exchange::checkWorkbook(book).text();
        EXPECT_TRUE(checked.contains(c.checkSays)) << checked.toStdString();
    }
    // A blocked range past a short day's last period blocks the periods the day has:
    // nothing to refuse.
    platform::WorkbookReader book;
    ASSERT_TRUE(book.open(writeWorkbook(data.file("block.xlsx"), lateBlock)));
    ASSERT_EQ(exchange::importSheet(book, sheetIndex("每天课时")).outcome, SheetImport::Outcome::Imported);
    const SheetImport blocked = exchange::importSheet(book, sheetIndex("固定不安排"));
    EXPECT_EQ(blocked.outcome, SheetImport::Outcome::Imported) << blocked.error.toStdString();
    EXPECT_FALSE(exchange::checkWorkbook(book).problems.contains("固定不安排 中")) << exchange::checkWorkbook(book).text().toStdString();
}

// A workbook without 每天课时 leaves the stored days in place, so the import and its
// check pass both hold the rule sheets to them.
TEST_F(BadImportTest, WithoutItsOwnDaysTheWorkbookIsCheckedAgainstTheStoredDays)
{
    ASSERT_TRUE(execute(QStringLiteral("insert into 每天课时 values (1, '高一', 1, 8, 4, 4, 0), "
                                       "(2, '高一', 2, 8, 4, 4, 0), (3, '高一', 3, 6, 4, 2, 0)")));
    std::vector<FixtureSheet> sheets = schoolSheets();
    sheets[4].rows.push_back({2, s("高一"), s("高一1"), 3, 7, s("语文")});
    ASSERT_EQ(sheets[4].name, "固定科目");
    sheets.erase(sheets.begin());
    platform::WorkbookReader book;
    ASSERT_TRUE(book.open(writeWorkbook(data.file("nodays.xlsx"), sheets)));
    const QString late = QStringLiteral("第 3 行“节次”：每天课时中“高一”星期三只有 6 节");
    const SheetImport result = exchange::importSheet(book, sheetIndex("固定科目"));
    EXPECT_EQ(result.outcome, SheetImport::Outcome::Failed);
    EXPECT_TRUE(result.error.contains(late)) << result.error.toStdString();
    const QString checked = exchange::checkWorkbook(book).text();
    EXPECT_TRUE(checked.contains("固定科目 中: " + late)) << checked.toStdString();
}

// A blank first cell ends a sheet's data; rows below it that still hold data would be
// left out without a word, so the check pass names the sheet and the row.
TEST_F(BadImportTest, CheckPassWarnsOfABlankFirstCellAboveRowsWithData)
{
    const QString warning = QStringLiteral("教师课程 中: 第 5 行第一格是空的，导入到此为止");
    struct Case {
        const char *what;
        QVariantList blankRow;
        bool rowsBelow;
        bool warned;
    };
    const Case cases[] = {
        {"blank row above data", {none, none, none, none, none}, true, true},
        {"row with only its first cell empty", {none, s("高一"), s("高一2"), s("数学"), s("赵六")}, true, true},
        {"blank rows at the end", {none, none, none, none, none}, false, false},
        {"end marker above data", {s("结束"), none, none, none, none}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FixtureSheet> sheets = schoolSheets();
        FixtureSheet &teachers = sheets[2];
        ASSERT_EQ(teachers.name, "教师课程");
        // Rows 2 to 4 stay above the blank row: every rule row names what they hold. 赵六's
        // row may fall below it and so leave the school.
        const std::vector<QVariantList> below{{4, s("高一"), s("高一2"), s("数学"), s("赵六")}};
        ASSERT_EQ(teachers.rows.size(), 4u);
        teachers.rows.push_back(c.blankRow);
        if (c.rowsBelow)
            teachers.rows.insert(teachers.rows.end(), below.begin(), below.end());
        platform::WorkbookReader book;
        ASSERT_TRUE(book.open(writeWorkbook(data.file("blank.xlsx"), sheets)));
        // Only a warning: the import stays open to the user.
        const exchange::CheckReport report = exchange::checkWorkbook(book);
        EXPECT_EQ(report.problems, QString());
        EXPECT_EQ(report.warnings.contains(warning), c.warned) << report.warnings.toStdString();
        const SheetImport result = exchange::importSheet(book, sheetIndex("教师课程"));
        EXPECT_EQ(result.count, 3);
    }
}

// A rule row that names nothing of the school is refused with its sheet, row and value,
// also where what it names stood on a sheet the import refused.
TEST_F(BadImportTest, RowsThatNameNothingOfTheSchoolAreRefused)
{
    struct Edit {
        const char *sheet;
        int row, col;
        QVariant value;
    };
    struct Case {
        const char *what;
        std::vector<Edit> edits;
        const char *sheet, *expected;
    } cases[] = {
        {"block of a group on a refused sheet",
         {{"组合科目", 1, 2, s("语文,历史")}, {"固定不安排", 1, 7, s("文科")}},
         "固定不安排", "《固定不安排》工作表第 2 行“科目”：“文科”既不是科目课时或教师课程中的科目，也不是组合科目中的组合名称"},
        {"teacher typo", {{"教师特定安排", 1, 1, s("王五x")}}, "教师特定安排", "第 2 行“教师”：“王五x”不是教师课程中的教师"},
        {"group of separators", {{"组合科目", 1, 2, s(",、/")}}, "组合科目", "第 2 行“科目”：没有填写科目"},
        {"whole-school marker in a block", {{"固定不安排", 1, 1, s("全校")}}, "固定不安排",
         "第 2 行“年级”：“全校”只用于固定科目"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(execute(QStringLiteral("delete from 组合科目")));
        std::vector<FixtureSheet> sheets = schoolSheets();
        for (const Edit &e : c.edits)
            for (FixtureSheet &f : sheets)
                if (f.name == QString::fromUtf8(e.sheet))
                    f.rows[size_t(e.row)][e.col] = e.value;
        platform::WorkbookReader book;
        ASSERT_TRUE(book.open(writeWorkbook(data.file("names.xlsx"), sheets)));
        // What the workbook names itself the check pass judges beforehand.
        if (c.edits.size() == 1)
            EXPECT_TRUE(exchange::checkWorkbook(book).text().contains(QString::fromUtf8(c.sheet) + " 中: 第 2 行"));
        SheetImport result;
        for (int k = 0; k < int(exchange::importSheets().size()); ++k) {
            const SheetImport imported = exchange::importSheet(book, k);
            if (exchange::importSheets()[size_t(k)].name == QString::fromUtf8(c.sheet))
                result = imported;
        }
        EXPECT_EQ(result.outcome, SheetImport::Outcome::Failed);
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.expected))) << result.error.toStdString();
    }
}

// A cell that holds an empty text of the string table is as empty as a blank cell:
// the check and the import refuse its row, never read it as the text before it.
TEST_F(BadImportTest, AnEmptyTextOfTheStringTableIsAnEmptyCell)
{
    ASSERT_TRUE(execute(QStringLiteral("insert into 每天课时 values (1, '高一', 1, 8, 4, 4, 0)")));
    ASSERT_TRUE(execute(QStringLiteral("insert into 科目顺序 values (1, '语文'), (2, '体育')")));
    const QStringList strings = {"<t>ID</t>", "<t>年级</t>", "<t>班级</t>", "<t>科目</t>", "<t>教师</t>",
                                 "<t>高一</t>", "<t>高一1</t>", "<t>语文</t>", "<t>赵六</t>", "<t>高一2</t>",
                                 "<t>体育</t>", "<t/>"};
    const auto row = [](int r, std::initializer_list<int> items) {
        QString xml = QStringLiteral("<row r=\"%1\">").arg(r);
        int column = 0;
        for (const int item : items) {
            const QString ref = QStringLiteral("%1%2").arg(QChar('A' + column++)).arg(r);
            xml += item < 0 ? QStringLiteral("<c r=\"%1\"><v>%2</v></c>").arg(ref).arg(-item)
                            : QStringLiteral("<c r=\"%1\" t=\"s\"><v>%2</v></c>").arg(ref).arg(item);
        }
        return xml + "</row>";
    };
    testsupport::CraftedXlsx crafted;
    crafted.strings = strings;
    crafted.sheets = {{"教师课程", row(1, {0, 1, 2, 3, 4}) + row(2, {-1, 5, 6, 7, 8}) + row(3, {-2, 5, 9, 10, 11}), {}}};
    QFile file(data.file("empty_text.xlsx"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(crafted.package());
    file.close();

    platform::WorkbookReader book;
    ASSERT_TRUE(book.open(file.fileName())) << book.errorString().toStdString();
    const QString checked = exchange::checkWorkbook(book).text();
    EXPECT_TRUE(checked.contains("教师课程 中: 第 3 行")) << checked.toStdString();
    const auto before = tableRows("教师课程");
    const SheetImport result = exchange::importSheet(book, sheetIndex("教师课程"));
    EXPECT_EQ(result.outcome, SheetImport::Outcome::Failed);
    EXPECT_TRUE(result.error.contains("第 3 行“教师”：不能为空")) << result.error.toStdString();
    EXPECT_EQ(tableRows("教师课程"), before);
}
