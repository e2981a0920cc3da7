/*
 * Checks the printed notices cell by cell: saved records go into the database, are read back as a
 * recordset and are written to the first sheet of a workbook, whose texts, sizes and styles are
 * compared with literals. Each notice has a left half and a right half, and notices run down the
 * sheet in blocks of 14 rows. The school name and the current day are passed in, so the expected
 * texts don't depend on when the tests run. Further tests cover an empty selection, the row
 * arithmetic and the source of the office name.
 */
#include "substitutes_fixture.h"

#include "substitutes/leave_records.h"
#include "substitutes/notices.h"

#include "platform/shell.h"
#include "support/table_rows.h"
#include "platform/workbook/workbook_reader.h"

#include <QTemporaryDir>

using namespace substitutes;
using platform::SheetWriter;

namespace {

class Notices : public SubstitutesFixture {
protected:
    // Inserts count identical records; only type, original date and reason vary between calls, and
    // a null QVariant stores an empty field. Because the records are alike, notices can be told
    // apart only by their position on the sheet.
    void addRecords(const char *type, int count, const QVariant &reason = "因请事假", const QVariant &date = "2014-03-12")
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(testsupport::execute(
                "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,"
                "调课星期,调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values "
                "(?,'高一','1班',3,2,'张三','语文',?,'李四','数学','2班',4,1,'2014-03-13',?,'2014-03-12','2014-03-12')",
                {type, date, reason}));
    }
    // Queries anew on each call, so updates made in between are seen, and ordering by ID fixes the
    // order of the notices.
    platform::RecordsetPtr all() { return Module1::OpenRecordset("select * from 调代课表 order by ID"); }

    const QDate today{2014, 3, 9};
};

} // namespace

TEST_F(Notices, SubstituteNoticeTextsAndLayout)
{
    addRecords("代课", 5);
    platform::WorkbookWriter book;
    writeSubstituteNotices(book, *all(), "第一中学", today);
    const SheetWriter &s = book.sheet(0);
    EXPECT_EQ(s.text(3, 5), "存    根");
    EXPECT_EQ(s.text(3, 15), "代  课  通  知  单");
    EXPECT_EQ(s.text(5, 3), "2014-03-12 星期 3 第 2 节 (1班)");
    EXPECT_EQ(s.text(7, 3), "语文课， 张三 老师， 因请事假 ");
    EXPECT_EQ(s.text(9, 3), "不能到校，由 李四  老师 代上 (语文)");
    EXPECT_EQ(s.text(11, 6), "2014-03-09 ");
    // The stub shows the day in ISO form with a trailing blank, while the right half spells it out
    // with 年, 月 and 日.
    EXPECT_EQ(s.text(5, 14), "李四 老师：");
    EXPECT_EQ(s.text(7, 14), "   1班,星期 3 第 2 节(2014-03-12) 张三 语文");
    EXPECT_EQ(s.text(9, 14), "因请事假，请您代上 语文 。");
    EXPECT_EQ(s.text(11, 15), "第一中学 教务处：_____________.");
    EXPECT_EQ(s.text(13, 19), "2014年03月09日");
    // The fifth notice starts on row 60; rows 57 to 59 and row r+9 keep the default height.
    EXPECT_EQ(s.text(62, 15), "代  课  通  知  单");
    EXPECT_EQ(s.rowHeight(60), 12);
    EXPECT_EQ(s.rowHeight(58), 0);
    EXPECT_EQ(s.rowHeight(9), 0);
    EXPECT_EQ(s.rowHeight(3), 30);
    EXPECT_DOUBLE_EQ(s.columnWidth(1), 2);
    EXPECT_DOUBLE_EQ(s.columnWidth(2), 0.5);
    EXPECT_DOUBLE_EQ(s.columnWidth(3), 4.6);
    EXPECT_DOUBLE_EQ(s.columnWidth(11), 1);
    EXPECT_DOUBLE_EQ(s.columnWidth(23), 0.5);
    // Has to stop the test on failure, since the next line dereferences the margins.
    ASSERT_TRUE(s.margins());
    EXPECT_EQ(s.margins()->top, 0);
    const platform::CellStyle title = s.style(3, 15);
    EXPECT_EQ(title.fontName, "黑体");
    EXPECT_EQ(title.bold, true);
    EXPECT_EQ(title.fontSize, 20);
    EXPECT_EQ(title.hAlign, platform::HAlign::Center);
}

TEST_F(Notices, EmptyFieldsAddNothingAndALessonWithoutSubstituteIsNotPrinted)
{
    addRecords("代课", 2, QVariant(), QVariant());
    // Relies on the first inserted record having ID 1.
    ASSERT_TRUE(testsupport::execute("update 调代课表 set 调课教师='' where ID=1"));
    platform::WorkbookWriter book;
    writeSubstituteNotices(book, *all(), "", today);
    const SheetWriter &s = book.sheet(0);
    // Only the second record has a substitute: its notice is the first and only one.
    EXPECT_EQ(s.text(5, 3), " 星期 3 第 2 节 (1班)");
    EXPECT_EQ(s.text(9, 3), "不能到校，由 李四  老师 代上 (语文)");
    EXPECT_EQ(s.text(7, 14), "   1班,星期 3 第 2 节() 张三 语文");
    // A second notice would have its title here, at first row 15 plus 2. The blank cell shows that
    // the skipped record took up no space.
    EXPECT_EQ(s.text(17, 15), "");

    ASSERT_TRUE(testsupport::execute("update 调代课表 set 调课教师=''"));
    platform::WorkbookWriter none;
    writeSubstituteNotices(none, *all(), "", today);
    EXPECT_EQ(none.sheet(0).text(9, 3), "");
}

TEST_F(Notices, SwapNoticeHalvesAddressBothTeachers)
{
    addRecords("调课", 5, QVariant());
    platform::WorkbookWriter book;
    writeSwapNotices(book, *all(), "第一中学", today);
    const SheetWriter &s = book.sheet(0);
    EXPECT_EQ(s.text(3, 3), "调  课  通  知  单");
    EXPECT_EQ(s.text(3, 15), "调  课  通  知  单");
    // The left half goes to the absent teacher and the right half to the partner, so each
    // describes the same swap from the reader's own side.
    EXPECT_EQ(s.text(5, 2), "张三 老师:");
    EXPECT_EQ(s.text(7, 2), "    2014-03-12 星期 3 第 2 节 (1班,语文)");
    EXPECT_EQ(s.text(9, 2), "与:李四老师的:2班 (2014-03-13)");
    EXPECT_EQ(s.text(11, 2), "星期4 第1节,数学对调。");
    EXPECT_EQ(s.text(13, 2), "第一中学 教务处：_____________.");
    EXPECT_EQ(s.text(14, 6), "2014年03月09日");
    EXPECT_EQ(s.text(5, 14), "李四 老师：");
    EXPECT_EQ(s.text(7, 14), "   1班,星期 3 第 2 节(2014-03-12) 张三 ");
    EXPECT_EQ(s.text(9, 14), "(语文) ,与您的:2班, (2014-03-13)");
    EXPECT_EQ(s.text(11, 14), "星期4 第1 节,数学对调。");
    EXPECT_EQ(s.text(14, 19), "2014年03月09日");
    EXPECT_EQ(s.text(63, 3), "调  课  通  知  单"); // the fifth notice starts on row 61
    EXPECT_EQ(s.rowHeight(60), 0);
    // The fifth notice covers rows 61 to 74, so this is its last row.
    EXPECT_EQ(s.rowHeight(74), 20);
    EXPECT_DOUBLE_EQ(s.columnWidth(1), 1);
    EXPECT_DOUBLE_EQ(s.columnWidth(2), 4.4);
}

// The window says there is nothing to notify instead; a book written all the same stays empty.
TEST_F(Notices, AnEmptySelectionWritesNoNotice)
{
    QTemporaryDir exports;
    // Must be set before the workbook is shown, so that the file lands in the temporary directory.
    qputenv("LANXU_EXPORT_DIR", exports.path().toUtf8());
    platform::RecordingShell shell;
    platform::WorkbookWriter book;
    EXPECT_EQ(writeSubstituteNotices(book, *all(), "第一中学", today), 0);
    // With no notice to print, not even the page margins and column widths are set.
    EXPECT_FALSE(book.sheet(0).margins());
    EXPECT_EQ(book.sheet(0).columnWidth(1), 0);
    showNoticeWorkbook(book, "代课通知单");
    ASSERT_EQ(shell.openedFiles().size(), 1);
    platform::WorkbookReader reader;
    ASSERT_TRUE(reader.open(shell.openedFiles().front())) << reader.errorString().toStdString();
    EXPECT_EQ(reader.sheetCount(), 1);
    // The file is still saved and opened with its one sheet, but no cell in it is used.
    EXPECT_TRUE(reader.sheetAt(0)->usedRange().isEmpty());
    qunsetenv("LANXU_EXPORT_DIR");
}

TEST(NoticeRows, AGapFollowsEveryFourthNotice)
{
    // The first row is 1 + 14 * index + gap * (index / 4) with whole division. Index 8 with a gap
    // of 3 gives 1 + 112 + 6 = 119, and with a gap of 4 it gives 121.
    EXPECT_EQ(noticeFirstRow(0, 3), 1);
    EXPECT_EQ(noticeFirstRow(3, 3), 43);
    EXPECT_EQ(noticeFirstRow(4, 3), 60);
    EXPECT_EQ(noticeFirstRow(8, 3), 119);
    EXPECT_EQ(noticeFirstRow(4, 4), 61);
    EXPECT_EQ(noticeFirstRow(8, 4), 121);
}

TEST_F(Notices, OfficeNameComesFromTheSchoolSettings)
{
    // Two rows with different names are needed to show which one is taken: here it is the row
    // numbered 2, not the first.
    ASSERT_TRUE(testsupport::execute("insert into 学校设置 (编号,学期,单位) values (1,'上学期','旧名'), (2,'下学期','第二中学')"));
    EXPECT_EQ(officeName(), "第二中学");
}
