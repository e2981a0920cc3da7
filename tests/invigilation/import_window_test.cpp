// The import window: its two pages, the viewers, the template, the import and the
// way on to the arrangement window.

#include "window_fixture.h"

#include "invigilation/arrangement_window.h"
#include "invigilation/fees_window.h"
#include "invigilation/import_window.h"
#include "invigilation/template_workbook.h"
#include "platform/workbook/export_folder.h"
#include "platform/workbook/workbook_writer.h"
#include "session/school.h"

#include <map>

using namespace invigilationtest;
using platform::FlexGrid;

namespace {

// Fixture for the tests that need only the import window. Each test starts with exams 01 and 02,
// room 01 with one seat, room 02 with two, teacher 甲 designated for session 2 and teacher 乙
// without constraints. Nothing resets w when the window closes, so the tests that close it go on
// with Windows::find instead of w.
class ImportWindowTest : public WindowTest {
protected:
    // The rows go in before the window opens, so it starts from known tables. A failed ASSERT here
    // makes GoogleTest skip the test body, which is why the tests use w without checking it.
    void SetUp() override
    {
        WindowTest::SetUp();
        exams({"语文", "数学"});
        rooms({1, 2});
        teachers({{"甲", "", "2"}, {"乙"}});
        w = open<数据导入>("数据导入");
        ASSERT_NE(w, nullptr);
    }
    // Returns row r as text, row 0 being the captions. It takes every column the grid has, so
    // comparing the result with a list checks the number of columns as well as their contents.
    QStringList gridRow(int r) const
    {
        QStringList row;
        for (int c = 0; c < w->MSFlexGrid1->Cols(); ++c)
            row << w->MSFlexGrid1->TextMatrix(r, c);
        return row;
    }

    数据导入 *w = nullptr;
};

// Walks from the first page (Picture4 visible) to the second and through its viewers: Command3 for
// teachers, Command4 for exams, Command2 for rooms. They share one grid, so each click replaces
// captions and rows alike.
TEST_F(ImportWindowTest, PagesAndViewersShowTheThreeTables)
{
    EXPECT_EQ(w->L2->text(), "监考数据导入");
    EXPECT_TRUE(w->Picture4->isVisible());
    EXPECT_EQ(w->Text1->text(), "30");
    EXPECT_EQ(w->Text2->text(), "6");
    EXPECT_EQ(gridRow(0), QStringList({"编号", "试室", "监考人数", "试室地点"}));
    EXPECT_EQ(gridRow(2), QStringList({"2", "02", "2", "教学楼2室"}));

    click(w->Command5);
    EXPECT_FALSE(w->Picture4->isVisible());
    click(w->Command3);
    EXPECT_EQ(gridRow(0)[1], "教师姓名");
    // The fixture stores NULL for 甲's empty exclusion, and the viewer has to show it as an empty
    // cell, not drop the column. The designated session 2 stays in the sixth column.
    EXPECT_EQ(gridRow(1), QStringList({"1", "甲", "语文", "", "", "2"}));
    click(w->Command4);
    EXPECT_EQ(gridRow(0)[0], "科序");
    // The stored row has eight values and the viewer shows seven, leaving out the running number.
    // The start time is stored as 08:00 and shown as 8:00, while 10:00 stays as it is.
    EXPECT_EQ(gridRow(2), QStringList({"02", "数学", "30", "2024-06-01", "星期六", "8:00", "10:00"}));
    EXPECT_EQ(w->MSFlexGrid1->ColWidth(1), 1350);

    // Going back and forward again must keep the table viewed last: row 2 is still the exam 数学,
    // not room 02.
    click(w->Command7);
    EXPECT_TRUE(w->Picture4->isVisible());
    click(w->Command5);
    EXPECT_EQ(gridRow(2)[1], "数学");

    // An arrangement window that closed the shared connection meanwhile: the viewers
    // open it again.
    session::school().closeMainDb();
    click(w->Command3);
    EXPECT_EQ(gridRow(1)[1], "甲");

    // execMain opens a connection of its own, so the rows vanish without the window being told.
    // The viewer must read the table again on the click, and an empty table leaves just the
    // caption row.
    execMain("delete from 监考设置");
    click(w->Command2);
    EXPECT_EQ(w->MSFlexGrid1->Rows(), 1);
}

// Text1 gives the number of rooms and Text2 the number of exams. Three rooms fill sheet rows 2 to
// 4, so row 4 holds room 03. "2间" counts as 2 despite the trailing text, so the exam sheet ends at
// row 3: one caption row and two exams.
TEST_F(ImportWindowTest, TemplateFromTheTextBoxes)
{
    w->Text1->setText("3");
    w->Text2->setText("2间");
    click(w->Command6);
    const auto book = exported();
    EXPECT_EQ(book->sheetNames(), QStringList({"考试科目", "监考教师", "考场设置"}));
    EXPECT_EQ(book->sheet("考试科目")->usedRange().lastRow, 3);
    EXPECT_EQ(book->sheet("考场设置")->cell(4, 2).text, "03");
}

TEST_F(ImportWindowTest, ImportReplacesTheTickedTablesAndWritesTheSummary)
{
    // With nothing ticked the button must answer with a message and import nothing.
    for (QCheckBox *box : {w->Check1, w->Check2, w->Check3})
        box->setChecked(false);
    click(w->Commadr);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0], "请选择您要导出的项目");

    // The template serves as the import file here: no exams and four rooms, with the seat count of
    // room 01 set to 1. Just the room box gets ticked below, so the empty exam sheet must not
    // matter.
    platform::WorkbookWriter book;
    invigilation::buildTemplateWorkbook(book, 0, 4);
    book.sheet("考场设置")->setNumber(2, 3, 1);
    const QString path = data.file("rooms.xlsx");
    ASSERT_TRUE(book.save(path));

    w->Check3->setChecked(true);
    dialogs.clear();
    click(w->Commadr); // cancelled file dialog: nothing happens
    EXPECT_TRUE(w->TxtMessage->toPlainText().isEmpty());
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].folder, platform::exportDir()) << "where 生成模板 puts the template";

    dialogs.queueText(path);
    click(w->Commadr);
    // Tables that were not ticked keep their line in the summary but have no count. The teacher
    // table still has its two rows, while the four imported rooms replace the former two instead
    // of adding up to six.
    EXPECT_EQ(w->TxtMessage->toPlainText(), "共导入数据: \n监考教师:  条数据\n考试科目:  条数据\n考场设置: 4 条数据");
    EXPECT_EQ(mainRows("监考设置").size(), 4u);
    EXPECT_EQ(mainRows("教师名单").size(), 2u);

    // 下一步 shows the rooms just imported, not the two the window opened with.
    click(w->Command5);
    EXPECT_EQ(w->MSFlexGrid1->Rows(), 5);
    EXPECT_EQ(gridRow(4)[1], "04");
}

TEST_F(ImportWindowTest, NextOpensTheArrangementWindowAndCloses)
{
    click(w->Command5);
    click(w->Comman1);
    EXPECT_EQ(Windows::find("数据导入"), nullptr);
    auto *arrangement = dynamic_cast<监考安排 *>(Windows::find("监考安排"));
    ASSERT_NE(arrangement, nullptr);
    // Without a parent the arrangement window does not go down with the import window that opened
    // it.
    EXPECT_EQ(arrangement->parentWidget(), nullptr);
    // Two leading columns and one for each of the two exams.
    EXPECT_EQ(arrangement->MSFlexGrid1->Cols(), 4);
}

// An arrangement window open during an import arranges, pays and exports what was
// imported, and says so in its summary before that.
TEST_F(WindowTest, AnImportUnderAnOpenArrangementWindowIsWhatItArrangesPaysAndExports)
{
    // Three exams with one and two seats per room need 9 places before the import. The workbook
    // below brings a third room and a fifth teacher, so figures left over from the old tables
    // would show.
    examRows({{"语文", 30}, {"数学", 40}, {"英语", 30}});
    rooms({1, 2});
    plainTeachers(4);
    auto *arrangement = openArranged(3);
    ASSERT_NE(arrangement, nullptr);
    auto *fees = openFees(arrangement);
    ASSERT_NE(fees, nullptr);
    auto *import = open<数据导入>("数据导入");
    ASSERT_NE(import, nullptr);
    // Rooms with 1, 2 and 1 seats make 4 places per exam, 12 over three exams. Two names carry a
    // stray space, so the comparison of fees by name further down covers such names too.
    const QString path = importBook({{1, "甲"}, {2, " 乙"}, {3, "丙 "}, {4, "丁"}, {5, "戊"}},
                                    {{1, "01", "语文", 30, "6月1日", "六", "08:00", "10:00"},
                                     {2, "02", "数学", 40, "6月1日", "六", "14:00", "16:00"},
                                     {3, "03", "英语", 30, "6月2日", "日", "08:00", "10:00"}},
                                    {{1, "01", 1, "一楼"}, {2, "02", 2, "二楼"}, {3, "03", 1, "三楼"}});

    // The arrangement was not exported: 否 keeps it and imports nothing.
    dialogs.queueText(path);
    dialogs.queueAnswer(platform::MsgAnswer::No);
    click(import->Commadr);
    EXPECT_EQ(dialogs.messages(), QStringList{"监考安排已改动，还没有导出，导入数据后将不再保留。确定导入吗？"});
    EXPECT_EQ(mainRows("监考设置").size(), 2u);
    EXPECT_NE(arrangement->arrangement(), nullptr);

    dialogs.clear();
    dialogs.queueText(path);
    dialogs.queueAnswer(platform::MsgAnswer::Yes);
    click(import->Commadr);
    EXPECT_EQ(mainRows("监考设置").size(), 3u);
    click(import->Command5);
    click(import->Comman1);
    // The way on must lead back to the window that is already open, not to a second one. Its
    // labels and grid show the imported tables, while the old arrangement is gone until Command1
    // makes a new one.
    ASSERT_EQ(Windows::find("监考安排"), arrangement);
    EXPECT_EQ(arrangement->Label1->text(), "   本次考试共安排:3 试室， 考试科目:3 科，监考需要 12 人次。");
    EXPECT_EQ(arrangement->Label2->text(), "5");
    FlexGrid *grid = arrangement->MSFlexGrid1;
    ASSERT_EQ(grid->Rows(), 7);
    EXPECT_EQ(grid->TextMatrix(6, 0), "03");
    EXPECT_EQ(arrangement->arrangement(), nullptr);
    for (int r = 1; r < fees->MSFlexGrid1->Rows(); ++r)
        EXPECT_TRUE(fees->MSFlexGrid1->TextMatrix(r, 2).isEmpty()) << "no fees of the dropped arrangement";

    click(arrangement->Command1);
    // Fees are worked out again from the grid: rows 4 to 6 are the rooms, columns 2 to 4 the
    // exams, and row 3 names the subject. A name seated in 语文 and 数学 comes to 30 + 40 = 70. An
    // unknown subject makes at() throw instead of counting as 0.
    const std::map<QString, int> allowance = {{"语文", 30}, {"数学", 40}, {"英语", 30}};
    std::map<QString, int> byHand;
    int seated = 0;
    for (int r = 4; r < 7; ++r) {
        for (int c = 2; c < 5; ++c) {
            for (const QString &name : invigilation::cellNames(grid->TextMatrix(r, c))) {
                byHand[name] += allowance.at(grid->TextMatrix(3, c));
                ++seated;
            }
        }
    }
    EXPECT_EQ(seated, 12);
    std::map<QString, int> paid;
    for (int r = 1; r < fees->MSFlexGrid1->Rows(); ++r)
        paid[fees->MSFlexGrid1->TextMatrix(r, 1)] = fees->MSFlexGrid1->TextMatrix(r, 2).toInt();
    // The maps match only if names and amounts both do. A teacher listed without a seat would be
    // in paid with 0 but absent from byHand, so this also shows that all five teachers were
    // seated.
    EXPECT_EQ(paid, byHand);
    EXPECT_EQ(paid.size(), 5u);

    click(arrangement->Command2);
    const auto book = exported();
    const platform::WorkbookSheet *sheet = book->sheetAt(0);
    ASSERT_NE(sheet, nullptr);
    // The sheet counts from 1 and has one more row above the rooms than the grid, so grid cell (4,
    // 0) is found at sheet cell (6, 1).
    for (int r = 4; r < 7; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(sheet->cell(r + 2, c + 1).text, grid->TextMatrix(r, c)) << r << "," << c;
}

// An import that stores nothing says so, with why, and lets go of nothing. An
// unreadable file, or a workbook whose every ticked sheet is refused, asks nothing about
// the open arrangement; sheets that the database refuses are only found out by writing
// them, so the question comes first, but the arrangement stays when nothing was stored.
TEST_F(WindowTest, AnImportThatStoresNothingSaysSoAndKeepsTheOpenArrangement)
{
    examRows({{"语文", 30}, {"数学", 40}});
    rooms({1, 2});
    plainTeachers(4);
    auto *arrangement = openArranged(3);
    ASSERT_NE(arrangement, nullptr);
    // One cell of the arrangement, kept to show after each case that the grid was not redrawn from
    // other data.
    const QString arranged = arrangement->MSFlexGrid1->TextMatrix(4, 2);
    auto *import = open<数据导入>("数据导入");
    ASSERT_NE(import, nullptr);

    QFile junk(data.file("junk.xls"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();
    const QString question = "监考安排已改动，还没有导出，导入数据后将不再保留。确定导入吗？";
    // refuseWrites does two jobs: it makes the database read-only before the import, and it marks
    // the case in which the question is expected.
    struct Case {
        const char *what;
        QString path;
        bool refuseWrites;
        QString reason;
    } cases[] = {
        {"an unreadable file", junk.fileName(), false, "无法读取工作簿"},
        {"every sheet without data", importBook({}, {}, {}), false,
         "《监考教师$》、《考试科目$》、《考场设置$》表中没有资料可以导入的!"},
        // Last: the file stays read-only.
        {"a database that refuses writes",
         importBook({{1, "甲"}}, {{1, "01", "语文", 30, "6月1日", "六", "08:00", "10:00"}}, {{1, "01", 1, "一楼"}}), true,
         "《监考教师》、《考试科目》、《考场设置》没有导入，对应的表保持原有数据。\n原因：文件夹或磁盘是只读的"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refuseWrites) {
            ASSERT_TRUE(testsupport::refuseDatabaseWrites(连监考::MainDbPath()));
        }
        dialogs.clear();
        dialogs.queueText(c.path);
        // Yes is queued in every case, so where a question does come, it is the failed import that
        // keeps the arrangement and not a No.
        dialogs.queueAnswer(platform::MsgAnswer::Yes);
        click(import->Commadr);
        const QStringList said = dialogs.messages();
        EXPECT_EQ(said.contains(question), c.refuseWrites) << said.join("|").toStdString();
        // The refused database gives two messages, the question and then the failure; the other
        // cases give the failure alone. A wrong count must stop here, because last() needs a
        // non-empty list.
        ASSERT_EQ(said.size(), c.refuseWrites ? 2 : 1) << said.join("|").toStdString();
        EXPECT_TRUE(said.last().contains(c.reason)) << said.last().toStdString();
        const QString shown = import->TxtMessage->toPlainText();
        EXPECT_TRUE(shown.startsWith("没有导入任何数据") && shown.contains(c.reason)) << shown.toStdString();
        EXPECT_EQ(mainRows("监考设置").size(), 2u);
        EXPECT_NE(arrangement->arrangement(), nullptr);
        EXPECT_TRUE(arrangement->hasUnsavedEdits());
        EXPECT_EQ(arrangement->MSFlexGrid1->TextMatrix(4, 2), arranged);
    }
    // The loop has just shown that the edits still count as unsaved; this drops that state before
    // the test ends.
    arrangement->forgetEdits();
}

// Closing by the mark must leave the shared connection open, since the import window is not its
// sole user.
TEST_F(ImportWindowTest, CloseMarkLeavesTheConnectionOpen)
{
    QTest::mouseClick(w->L5, Qt::LeftButton);
    settle();
    EXPECT_EQ(Windows::find("数据导入"), nullptr);
    EXPECT_TRUE(连监考::MainDbConnection().isOpen());
}

} // namespace
