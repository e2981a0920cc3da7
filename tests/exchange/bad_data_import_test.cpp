// Bad data in an import workbook: the sheet is refused with a message that names the
// sheet, the row and the column, its table keeps its rows, and the check pass names
// the same problems beforehand.
#include "exchange_fixture.h"

#include "exchange/check_pass.h"
#include "exchange/import_pass.h"
#include "exchange/import_sheets.h"
#include "platform/dialogs.h"
#include "platform/workbook/workbook_reader.h"
#include "support/temp_data_dir.h"

#include <gtest/gtest.h>

using namespace exchangetest;
using exchange::SheetImport;

namespace {

int sheetIndex(const QString &name)
{
    const auto &sheets = exchange::importSheets();
    for (size_t k = 0; k < sheets.size(); ++k)
        if (sheets[k].name == name)
            return int(k);
    return -1;
}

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
        {"teacher with a blank", "教师课程", 1, 4, s("张三 "), {"第 2 行“教师”", "前后有空格"}},
        {"class in two grades", "教师课程", 3, 1, s("高二"), {"第 4 行“班级”", "“高一1”已在“高一”（第 2 行）中", "请把年级改为“高一”"}},
        {"repeated assignment", "教师课程", 3, 3, s("语文"), {"第 4 行“科目”", "与第 2 行的年级、班级、科目相同"}},
        {"repeated weekday", "每天课时", 2, 2, 1, {"《每天课时》工作表第 3 行“星期”", "与第 2 行"}},
        {"weekday out of range", "固定科目", 1, 3, 9, {"《固定科目》工作表第 2 行“星期”", "1 到 7"}},
        {"period beyond the day", "固定科目", 1, 4, 9, {"第 2 行“节次”", "1 到 8"}},
        {"subject with ,", "科目顺序", 1, 1, s("语文,数学"), {"《科目顺序》工作表第 2 行“科目”"}},
        {"class list piece with _", "合班科目", 1, 4, s("高一1;高_一2"), {"第 2 行“合班班级”", "“高_一2”"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FixtureSheet> sheets = schoolSheets();
        for (FixtureSheet &f : sheets)
            if (f.name == QString::fromUtf8(c.sheet))
                f.rows[size_t(c.row)][c.col] = c.value;
        platform::WorkbookReader book;
        ASSERT_TRUE(book.open(writeWorkbook(data.file("bad.xlsx"), sheets)));
        const auto before = tableRows(QString::fromUtf8(c.sheet));
        const SheetImport result = exchange::importSheet(book, sheetIndex(QString::fromUtf8(c.sheet)));
        EXPECT_EQ(result.outcome, SheetImport::Outcome::Failed);
        for (const QString &fragment : c.expected)
            EXPECT_TRUE(result.error.contains(fragment)) << result.error.toStdString() << " / " << fragment.toStdString();
        EXPECT_EQ(tableRows(QString::fromUtf8(c.sheet)), before);

        const QString checked = exchange::checkWorkbook(book);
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
    ASSERT_EQ(exchange::importSheet(book, sheetIndex("合班科目")).outcome, SheetImport::Outcome::Imported);
    EXPECT_EQ(tableRows("合班科目").front(), QStringList({"1", "高一", "体育", "2", "高一1;高一2"}));
    EXPECT_EQ(exchange::checkWorkbook(book), QString());
}
