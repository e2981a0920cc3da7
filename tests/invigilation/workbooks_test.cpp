// The template, arrangement and fee workbooks, read back from the writer.

#include "invigilation/arrangement_export.h"
#include "invigilation/fee_list.h"
#include "invigilation/template_workbook.h"
#include "support/openpyxl_reader.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::CellRange;
using platform::SheetWriter;
using platform::WorkbookWriter;

namespace {

// Looks for exactly this range, given as first row, first column, last row, last column. A wider
// merge that covers it does not count, so a test can also rule out a merge that reaches too far.
bool hasMerge(const SheetWriter &sheet, const CellRange &range)
{
    for (const CellRange &m : sheet.mergedRanges()) {
        if (m == range)
            return true;
    }
    return false;
}

TEST(TemplateWorkbook, RowCountsComeFromTheLeadingNumber)
{
    // Leading blanks are skipped and reading stops at the first character that is not a digit, so
    // "12.7" gives 12. Text without a leading number and negative numbers give 0, large numbers
    // are held at 10000, and full-width digits count as digits.
    const std::vector<std::pair<QString, int>> cases = {
        {"6", 6}, {"30", 30}, {"6套", 6}, {"12.7", 12}, {" 8", 8}, {"abc", 0}, {"", 0}, {"-3", 0}, {"99999999", 10000},
        {"６", 6}, {"１２．７间", 12}};
    for (const auto &[text, rows] : cases)
        EXPECT_EQ(invigilation::leadingRowCount(text), rows) << text.toStdString();
}

TEST(TemplateWorkbook, SheetsHeadingsAndNumberedRows)
{
    WorkbookWriter book;
    // 120 rooms take the numbering past two digits: the first is "01" and the last is "120",
    // without padding.
    invigilation::buildTemplateWorkbook(book, 6, 120);
    ASSERT_EQ(book.sheetCount(), 3);
    EXPECT_EQ(book.sheet(0).name(), "考试科目");
    EXPECT_EQ(book.sheet(1).name(), "监考教师");
    EXPECT_EQ(book.sheet(2).name(), "考场设置");

    const SheetWriter &exams = book.sheet(0);
    EXPECT_EQ(exams.text(1, 8), "结束时间");
    // One heading row and six exams.
    EXPECT_EQ(exams.usedRange().lastRow, 7);
    // 编号 is a real number, while 科目序号 is text so that "06" keeps its zero.
    EXPECT_EQ(exams.value(7, 1), platform::CellValue::fromNumber(6));
    EXPECT_EQ(exams.value(7, 2), platform::CellValue::fromText("06"));
    // 科目序号, the date and both times are formatted as text, so a spreadsheet program keeps what is
    // typed there instead of turning it into a date or a number.
    for (int c : {2, 5, 7, 8})
        EXPECT_TRUE(exams.style(2, c).textFormat.value_or(false)) << c;
    EXPECT_EQ(exams.columnWidth(5), 12);

    const SheetWriter &teachers = book.sheet(1);
    EXPECT_EQ(teachers.text(1, 6), "指定监考场次");
    // The notes stand in column 7, just past the six data columns.
    EXPECT_TRUE(teachers.text(2, 7).startsWith("不监考场次:"));
    EXPECT_EQ(teachers.columnWidth(5), 16);
    EXPECT_GT(teachers.columnWidth(7), 16); // the notes keep their fitted width

    const SheetWriter &rooms = book.sheet(2);
    EXPECT_EQ(rooms.text(2, 2), "01");
    EXPECT_EQ(rooms.text(121, 2), "120");
    EXPECT_EQ(rooms.text(3, 5), "1.试室栏目中的数字必须为两位数！否则无法进行编排。");
    EXPECT_EQ(rooms.columnWidth(4), 20);
    EXPECT_EQ(rooms.defaultRowHeight(), 26);
}

TEST(TemplateWorkbook, ZeroRowsGiveHeadingsOnly)
{
    WorkbookWriter book;
    invigilation::buildTemplateWorkbook(book, 0, 0);
    EXPECT_EQ(book.sheet(0).usedRange().lastRow, 1);
    // The notes are written even without numbered rows. They leave the first cell of row 2 empty,
    // which the import takes as the end of the data.
    EXPECT_EQ(book.sheet(2).text(2, 5), "温馨提示");
    EXPECT_TRUE(book.sheet(2).text(2, 1).isEmpty());
}

TEST(ArrangementWorkbook, CopiesTheTableWithMergedTitleDatesAndCorner)
{
    // 3 exams, 2 rooms; exams 1 and 2 on one date.
    const std::vector<QStringList> table = {
        {"考 试 监 考 安 排 表", "考 试 监 考 安 排 表", "考 试 监 考 安 排 表", "考 试 监 考 安 排 表", "考 试 监 考 安 排 表"},
        {"日期", "日期", "6月1日（ 六 )", "6月1日（ 六 )", "6月2日（ 日 )"},
        {"时间", "时间", "08:00～10:00", "14:00～16:00", "08:00～10:00"},
        {"试 室", "试室地点", "语文", "数学", "英语"},
        {"01", "一楼", "甲/乙", "丙", "丁"},
        {"02", "二楼", "戊", "甲", "乙"},
    };
    // The title goes to sheet row 1, and the table's other rows start at sheet row 3: table index
    // 1, the dates, is row 3, and index 5, the last room, is row 7.
    WorkbookWriter book;
    invigilation::buildArrangementWorkbook(book, table);
    const SheetWriter &sheet = book.sheet(0);
    EXPECT_EQ(sheet.text(1, 1), "考 试 监 考 安 排 表");
    EXPECT_TRUE(hasMerge(sheet, {1, 1, 1, 5}));
    // Exams 1 and 2 share a date, so their cells in columns 3 and 4 become one; the merge must
    // stop before column 5, which has another date.
    EXPECT_TRUE(hasMerge(sheet, {3, 3, 3, 4}));
    EXPECT_FALSE(hasMerge(sheet, {3, 3, 3, 5}));
    // The four cells holding 日期 and 时间 become one corner with its own text and a diagonal line.
    EXPECT_TRUE(hasMerge(sheet, {3, 1, 4, 2}));
    EXPECT_EQ(sheet.text(3, 1), invigilation::cornerText());
    EXPECT_TRUE(sheet.style(3, 1).diagonal.value_or(false));
    EXPECT_EQ(sheet.text(5, 3), "语文");
    EXPECT_EQ(sheet.text(6, 3), "甲/乙");
    EXPECT_EQ(sheet.text(7, 5), "乙");
    EXPECT_TRUE(sheet.text(8, 1).isEmpty());
    // The borders cover rows 3 to 7, leaving out the title above and the empty row below.
    EXPECT_TRUE(sheet.style(7, 5).borders.value_or(false));
    EXPECT_TRUE(sheet.style(3, 5).borders.value_or(false));
    EXPECT_FALSE(sheet.style(1, 5).borders.value_or(false));
    EXPECT_FALSE(sheet.style(8, 5).borders.value_or(false));
    EXPECT_EQ(sheet.columnWidth(5), 11);
    EXPECT_EQ(sheet.rowHeight(4), 25.5);
}

TEST(FeeWorkbook, TitleAboveTheListWithNumbersKept)
{
    std::vector<QStringList> table = {invigilation::feeHeadings()};
    // The second teacher has no fee. With the title in row 1 and the headings in row 2, teacher i
    // stands in row i + 2, so the fortieth is in row 42.
    for (int i = 1; i <= 40; ++i)
        table.push_back({QString::number(i), QStringLiteral("教师%1").arg(i), i == 2 ? "" : "70"});
    WorkbookWriter book;
    invigilation::buildFeeWorkbook(book, table);
    const SheetWriter &sheet = book.sheet(0);
    EXPECT_TRUE(hasMerge(sheet, {1, 1, 1, 3}));
    EXPECT_EQ(sheet.text(1, 1), "监考补助");
    EXPECT_EQ(sheet.text(2, 3), "监考费用");
    // The fee arrives as the text "70" and is written as a number; the empty fee in the next row
    // stays empty rather than becoming 0.
    EXPECT_EQ(sheet.value(3, 3), platform::CellValue::fromNumber(70));
    EXPECT_TRUE(sheet.text(4, 3).isEmpty());
    EXPECT_EQ(sheet.text(42, 2), "教师40");
    EXPECT_EQ(sheet.usedRange().lastRow, 42);
    EXPECT_TRUE(sheet.style(42, 3).borders.value_or(false));
}

// As another reader sees the saved file: a teacher's name is text whatever it looks
// like; 编号 and the fees are numbers the sheet can sum.
TEST(FeeWorkbook, NamesStayTextAndFeesStayNumbersInTheSavedFile)
{
    // All but the last could be taken for a number by a writer that guesses the type from the
    // text: leading zeros, an exponent, not-a-number, infinity, a sign, hexadecimal.
    const QStringList names = {"007", "1e3", "Nan", "Inf", "-5", "12", "0x1A", "王五"};
    std::vector<QStringList> table = {invigilation::feeHeadings()};
    for (int i = 0; i < names.size(); ++i)
        table.push_back({QString::number(i + 1), names[i], i == 2 ? "" : "12.50"});
    WorkbookWriter book;
    invigilation::buildFeeWorkbook(book, table);
    QTemporaryDir dir;
    const QString path = dir.filePath("fees.xlsx");
    ASSERT_TRUE(book.save(path));
    const auto read = testsupport::readWithOpenpyxl(path);
    // Without the Python library there is no second reader, so the test is skipped rather than
    // failed.
    if (!read)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const QJsonObject cells = (*read)["data"]["监考补助"]["cells"].toObject();
    EXPECT_EQ(cells["B2"]["type"].toString(), "s");
    for (int i = 0; i < names.size(); ++i) {
        // i counts from 0 and two rows stand above the list, so the first name is in B3.
        const QString row = QString::number(i + 3);
        const QJsonObject name = cells["B" + row].toObject(), number = cells["A" + row].toObject(),
                          fee = cells["C" + row].toObject();
        EXPECT_EQ(name["type"].toString(), "s") << names[i].toStdString();
        EXPECT_EQ(name["value"].toString(), names[i]);
        EXPECT_EQ(number["type"].toString(), "n") << row.toStdString();
        EXPECT_EQ(number["value"].toDouble(), i + 1);
        if (i == 2) {
            // A missing fee must be an empty cell, not a zero or an empty text.
            EXPECT_TRUE(fee["value"].isNull());
        } else {
            EXPECT_EQ(fee["type"].toString(), "n") << row.toStdString();
            EXPECT_EQ(fee["value"].toDouble(), 12.5);
        }
    }
}

} // namespace
