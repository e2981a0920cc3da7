// The grid editor shared by the entry windows, driven through the periods-per-day
// window: loading, appending and deleting rows, the cursor after an edit, saving,
// the rollback of a failed save and the check of numbers before it.

#include "entry_fixture.h"

#include "entry/basic_data_forms.h"
#include "platform/dialogs.h"
#include "platform/twips.h"

#include <QDir>
#include <QFile>

using namespace entrytest;
using platform::MsgAnswer;

namespace {

// A prefix shared by the failed-save tests, which match it with startsWith because the reason and
// the database's own text follow it in the message.
const QString kRollback = QStringLiteral("存盘过程中出现错误，系统将恢复到存盘前状态");

// The week is written by a helper, not in SetUp, because some tests need an empty table, rows of
// their own or no database at all.
class GridEditorTest : public EntryTest {
protected:
    // Five weekdays of 高一 with IDs 1 to 5.
    void writeWeek()
    {
        // Row 3 comes out as 3, 高一, 3, 7, 4, 4, 0: weekday 3 takes the third lesson count, and the
        // evening count is 0. The row comparisons further down rely on these values.
        testsupport::SchoolBuilder s;
        s.week("高一", {8, 8, 7, 8, 6}, 4, 4);
        // The assertion leaves only this helper, so a calling test goes on after a failure here.
        ASSERT_TRUE(s.write());
    }
};

} // namespace

TEST_F(GridEditorTest, LoadsTheTableInIdOrderUnderTheHeaders)
{
    // ID 2 goes in before ID 1, so a grid filled in insertion order would fail the comparison
    // below.
    ASSERT_TRUE(execute("insert into 每天课时 values (2, '高二', 1, 8, 4, 4, 0)"));
    ASSERT_TRUE(execute("insert into 每天课时 (ID, 年级, 星期) values (1, '高一', 3)"));
    A1教学课时 w;
    show(w);
    EXPECT_EQ(w.windowTitle(), "每周每天节数设置");
    EXPECT_EQ(w.L2->text(), "每周每天节数设置");
    const std::vector<QStringList> expected = {
        {"编号", "年级", "星期", "每天课时", "上午节数", "下午节数", "晚上节数"},
        {"1", "高一", "3", "", "", "", ""}, // fields without a value load as empty cells
        {"2", "高二", "1", "8", "4", "4", "0"},
    };
    EXPECT_EQ(gridRows(*w.MSFlexGrid1), expected);
    for (int col = 0; col < 7; ++col) {
        EXPECT_EQ(w.MSFlexGrid1->ColWidth(col), 900);
        EXPECT_EQ(w.MSFlexGrid1->ColAlignment(col), platform::FlexGrid::AlignCenterCenter);
    }
    EXPECT_EQ(w.MSFlexGrid1->RowHeight(0), 280);
    EXPECT_EQ(w.MSFlexGrid1->RowHeight(2), 280);
    EXPECT_EQ(w.MSFlexGrid1->Editable(), 2);
    // x() is in pixels while 112 is in twips, hence the conversion.
    EXPECT_EQ(w.P1->x(), platform::twipsToPixels(112)) << "the panel is centred";
}

TEST_F(GridEditorTest, AppendNumbersTheRowAndDeleteTakesEveryRowButTheHeader)
{
    A1教学课时 w;
    show(w);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 1) << "an empty table shows the header row alone";
    // Deleting with only the header present must do nothing, so the count stays at 1.
    click(w.Command2);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 1);

    click(w.Command1);
    click(w.Command1);
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 3);
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 0), "1");
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 0), "2");
    EXPECT_EQ(w.MSFlexGrid1->Row(), 2) << "the new row becomes current";
    EXPECT_EQ(w.MSFlexGrid1->RowHeight(2), 280);

    click(w.Command2); // the empty last row goes without a question
    // No answer was queued, so this also shows that the delete went ahead without waiting for one.
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid1->Row(), 1) << "the row above the deleted last row becomes current";
    click(w.Command2);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 1) << "the last data row goes too";
    click(w.Command2);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 1) << "the header row stays";
}

TEST_F(GridEditorTest, DeletingARowWithTextAsksAndMovesTheTextsUpButNotTheIds)
{
    writeWeek();
    A1教学课时 w;
    show(w);
    // The copy includes the header at index 0, so before[n] is grid row n.
    const auto before = gridRows(*w.MSFlexGrid1);

    // Row 3 is the only weekday with 7 lessons, which makes it easy to see that this row and no
    // other has gone.
    selectRow(w.MSFlexGrid1, 3);
    dialogs.queueAnswer(MsgAnswer::No);
    click(w.Command2);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.asked()[0].text, "真的要删除这一行吗？");
    EXPECT_EQ(dialogs.asked()[0].title, "删除提示");
    EXPECT_EQ(dialogs.asked()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(gridRows(*w.MSFlexGrid1), before) << "No leaves the grid unchanged";

    // The row is not selected again: after No, row 3 must still be the current one for this click
    // to delete it.
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(w.Command2);
    // IDs stay with the row position while the other cells move up: ID 3 now carries weekday 4
    // with 8 lessons, ID 4 carries weekday 5 with 6, and ID 5 disappears with the last row.
    const std::vector<QStringList> expected = {
        before[0],
        before[1],
        before[2],
        {"3", "高一", "4", "8", "4", "4", "0"},
        {"4", "高一", "5", "6", "4", "4", "0"},
    };
    EXPECT_EQ(gridRows(*w.MSFlexGrid1), expected);
}

TEST_F(GridEditorTest, AClickOnARowsNumberCellSelectsThatRowForDeletion)
{
    writeWeek();
    A1教学课时 w;
    show(w);
    // Starting on row 1 gives the click something to change. If the click on the number cell were
    // ignored, row 1 would be deleted and the checks below would fail.
    selectRow(w.MSFlexGrid1, 1);
    // The click goes to the viewport because that is the widget receiving mouse events in a scroll
    // area, and the cell rectangle is in its coordinates.
    QTest::mouseClick(w.MSFlexGrid1->viewport(), Qt::LeftButton, {}, w.MSFlexGrid1->cellRect(4, 0).center());
    settle();
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(w.Command2);
    const auto rows = gridRows(*w.MSFlexGrid1);
    // Five rows are the header and the four weekdays left. Column 2 holds the weekday, so it tells
    // which one went.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1][2], "1") << "row 1 stays";
    EXPECT_EQ(rows[4][2], "5") << "row 4 (星期 4) went, the last moved up";
}

TEST_F(GridEditorTest, AnAppendedRowsIdIsItsRowNumberEvenWhenTaken)
{
    // IDs 3, 4 and 5 fill grid rows 1 to 3. The appended row is row 4 and gets ID 4, although row
    // 2 already has it: the number comes from the position, not from the highest ID.
    for (int id : {3, 4, 5})
        ASSERT_TRUE(execute("insert into 每天课时 values (?, '高一', ?, 8, 4, 4, 0)", {id, id}));
    A1教学课时 w;
    show(w);
    click(w.Command1);
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(4, 0), "4");
}

TEST_F(GridEditorTest, AfterAnEditTheCursorMovesRightAndWrapsWithinTheRow)
{
    writeWeek();
    A1教学课时 w;
    show(w);
    type(w.MSFlexGrid1, 2, 5, "3");
    EXPECT_EQ(w.MSFlexGrid1->Row(), 2);
    EXPECT_EQ(w.MSFlexGrid1->Col(), 6);
    // Column 6 is the last one, so the cursor wraps to column 1. It skips the number in column 0
    // and stays in row 2 instead of going down.
    type(w.MSFlexGrid1, 2, 6, "1");
    EXPECT_EQ(w.MSFlexGrid1->Row(), 2);
    EXPECT_EQ(w.MSFlexGrid1->Col(), 1);
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 5), "3");
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 6), "1");
}

// One save has to carry an edit, a deletion and an appended row together, so the stored table must
// match the grid as a whole.
TEST_F(GridEditorTest, SaveReplacesTheTableWithTheGridRows)
{
    writeWeek();
    A1教学课时 w;
    show(w);
    type(w.MSFlexGrid1, 1, 3, "6");
    // Row 2 has text, so the delete asks and needs the queued Yes. Four data rows remain, which
    // makes the next appended row number 5.
    selectRow(w.MSFlexGrid1, 2);
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(w.Command2);
    click(w.Command1); // row 5, ID 5
    // Column 0 is left out because appending has already filled in the ID, so column col takes
    // typed[col - 1].
    const QStringList typed = {"高二", "7", "0", "0", "0", "2"};
    for (int col = 1; col <= 6; ++col)
        type(w.MSFlexGrid1, 5, col, typed[col - 1]);
    // The delete question counts among the messages. Without clearing, the list would hold more
    // than the save's own message.
    dialogs.clear();
    click(w.Command3);
    EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});

    const std::vector<QStringList> expected = {
        {"1", "高一", "1", "6", "4", "4", "0"},
        {"2", "高一", "3", "7", "4", "4", "0"},
        {"3", "高一", "4", "8", "4", "4", "0"},
        {"4", "高一", "5", "6", "4", "4", "0"},
        {"5", "高二", "7", "0", "0", "0", "2"},
    };
    EXPECT_EQ(tableRows("每天课时"), expected);
    // The grid rows start with the header, which the table rows lack, so it is dropped before the
    // two are compared.
    auto shown = gridRows(*w.MSFlexGrid1);
    shown.erase(shown.begin());
    EXPECT_EQ(shown, expected);
}

TEST_F(GridEditorTest, AFailedSaveRollsBackAndKeepsTheGridForAnotherTry)
{
    writeWeek();
    // In SQLite, raise(abort) undoes only the failing statement and leaves the transaction open.
    // The rows written before it disappear only if the save itself rolls back, which the checks
    // below prove.
    ASSERT_TRUE(execute("create trigger refuse before insert on 每天课时 when new.年级 = '坏' "
                        "begin select raise(abort, '年级不合规'); end"));
    const auto stored = tableRows("每天课时");
    A1教学课时 w;
    show(w);
    type(w.MSFlexGrid1, 4, 1, "坏"); // the fourth of five rows fails, after three were written
    // Taken after the typing, so the comparison after the failed save shows that the refused text
    // is still in the grid.
    const auto edited = gridRows(*w.MSFlexGrid1);

    click(w.Command3);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith(kRollback)) << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(dialogs.messages()[0].contains("年级不合规")) << "the database's description follows";
    EXPECT_FALSE(Module1::DbConnection().inTransaction()) << "the transaction was rolled back";
    EXPECT_EQ(tableRows("每天课时"), stored);
    EXPECT_EQ(gridRows(*w.MSFlexGrid1), edited);

    dialogs.clear();
    // The trigger is still in place, but no row holds 坏 any more. The second save also shows that
    // the first left no transaction open to block it.
    type(w.MSFlexGrid1, 4, 1, "高一");
    click(w.Command3);
    EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
    EXPECT_EQ(tableRows("每天课时").size(), 5u);
}

// The disk fills up during the save (the database may grow no further): the message
// names the table, says in Chinese that the disk is full, and the table is as it was.
TEST_F(GridEditorTest, ASaveOnAFullDiskSaysWhyInChineseAndKeepsTheTable)
{
    writeWeek();
    const auto stored = tableRows("每天课时");
    A1教学课时 w;
    show(w);
    // The window's own connection may grow the file no further than the pages it has.
    ASSERT_TRUE(Module1::ExecuteSql("PRAGMA max_page_count = 1"));
    // 坏 takes three bytes in UTF-8, so the cell needs about 60000 bytes, far more than the space
    // freed by five short rows.
    type(w.MSFlexGrid1, 4, 1, QString(20000, QChar(u'坏'))); // a row that needs pages of its own

    click(w.Command3);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString said = dialogs.messages()[0];
    EXPECT_TRUE(said.startsWith(kRollback)) << said.toStdString();
    EXPECT_TRUE(said.contains("《每天课时》表没有改动）\n原因：磁盘已满")) << said.toStdString();
    // indexOf gives -1 for absent text, so this fails as well when the details label is missing.
    // The next check works the same way for SQLite's English text.
    EXPECT_GT(said.indexOf("详细信息："), said.indexOf("原因：")) << "the database's own text comes last";
    EXPECT_GT(said.indexOf("database or disk is full"), said.indexOf("详细信息：")) << said.toStdString();
    EXPECT_EQ(tableRows("每天课时"), stored);
}

// A data folder without its database: the grid says the file is missing, where it
// should be, and gives no advice about another program.
TEST_F(GridEditorTest, AMissingDatabaseIsNamedAsMissing)
{
    // The connection is closed first because Windows refuses to delete an open file, and elsewhere
    // an open connection could go on reading the deleted one.
    Module1::SharedDatabase().Close();
    ASSERT_TRUE(QFile::remove(data.file("Database.db")));
    // Each box is answered with Cancel however many appear, and the texts are joined below, so the
    // test does not depend on their number.
    dialogs.onMsgBox = [](const platform::ScriptedDialogs::Question &) { return std::optional(MsgAnswer::Cancel); };
    A1教学课时 w;
    show(w);
    const QString said = dialogs.messages().join("\n");
    EXPECT_TRUE(said.contains("无法读取《每天课时》表：数据库文件不存在")) << said.toStdString();
    EXPECT_TRUE(said.contains(QDir::toNativeSeparators(data.file("Database.db")))) << said.toStdString();
    EXPECT_FALSE(said.contains("其他程序")) << said.toStdString();
}

TEST_F(GridEditorTest, NumberColumnsTakeOnlyWholeNumbersAndNothingIsSavedOtherwise)
{
    writeWeek();
    const auto stored = tableRows("每天课时");
    // Each case spoils one cell of row 2, whose ID is also 2, and gives the complete message
    // expected for it.
    struct Case {
        int col;
        const char *text;
        const char *message;
    } cases[] = {
        {2, "星期一", "每天课时表第 2 行（编号 2）“星期”：“星期一”不是整数，请填写整数。\n数据没有保存。"},
        {3, "", "每天课时表第 2 行（编号 2）“每天课时”：不能为空，请填写整数。\n数据没有保存。"},
        {4, "3.5", "每天课时表第 2 行（编号 2）“上午节数”：“3.5”不是整数，请填写整数。\n数据没有保存。"},
        {6, "２节", "每天课时表第 2 行（编号 2）“晚上节数”：“２节”不是整数，请填写整数。\n数据没有保存。"},
    };
    A1教学课时 w;
    show(w);
    for (const Case &c : cases) {
        // The old text is put back at the end of each round, so every save meets exactly one bad
        // cell and reports one line.
        const QString old = w.MSFlexGrid1->TextMatrix(2, c.col);
        w.MSFlexGrid1->setTextMatrix(2, c.col, c.text);
        dialogs.clear();
        click(w.Command3);
        EXPECT_EQ(dialogs.messages(), QStringList{c.message}) << c.text;
        EXPECT_EQ(tableRows("每天课时"), stored) << c.text;
        w.MSFlexGrid1->setTextMatrix(2, c.col, old);
    }
    // An appended row left empty is refused too: every empty number and the grade that
    // every period table row needs, in one message.
    click(w.Command1);
    dialogs.clear();
    click(w.Command3);
    // The lines follow the checks, not the columns: the numbers in columns 2 to 6 come first and
    // the grade in column 1 last. The closing sentence appears once.
    EXPECT_EQ(dialogs.messages(), QStringList{"每天课时表第 6 行（编号 6）“星期”：不能为空，请填写整数。\n"
                                              "每天课时表第 6 行（编号 6）“每天课时”：不能为空，请填写整数。\n"
                                              "每天课时表第 6 行（编号 6）“上午节数”：不能为空，请填写整数。\n"
                                              "每天课时表第 6 行（编号 6）“下午节数”：不能为空，请填写整数。\n"
                                              "每天课时表第 6 行（编号 6）“晚上节数”：不能为空，请填写整数。\n"
                                              "每天课时表第 6 行（编号 6）“年级”：不能为空，请填写。\n数据没有保存。"});
    w.MSFlexGrid1->setTextMatrix(6, 2, " ６ "); // full-width, as an input method may leave it
    for (int col = 3; col <= 6; ++col)
        w.MSFlexGrid1->setTextMatrix(6, col, " 0 ");
    dialogs.clear();
    click(w.Command3);
    // With the numbers accepted, the grade is the only complaint left, and it alone still stops
    // the whole save.
    EXPECT_EQ(dialogs.messages(), QStringList{"每天课时表第 6 行（编号 6）“年级”：不能为空，请填写。\n数据没有保存。"});
    EXPECT_EQ(tableRows("每天课时"), stored);
    w.MSFlexGrid1->setTextMatrix(6, 1, "高一");
    dialogs.clear();
    click(w.Command3);
    EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
    // The full-width " ６ " is stored as a plain "6", and each " 0 " without its spaces.
    EXPECT_EQ(tableRows("每天课时").back(), (QStringList{"6", "高一", "6", "0", "0", "0", "0"}));
}

TEST_F(GridEditorTest, SavesAfterAnotherWindowsCloseMarkClosedTheConnection)
{
    writeWeek();
    A1教学课时 first;
    A1教学课时 second;
    show(first);
    show(second);
    type(first.MSFlexGrid1, 1, 1, "初一");

    // The second window has no edits, so its close mark must not ask. The exact message list below
    // would also show such a question, since nothing is cleared in between.
    QTest::mouseClick(second.L5, Qt::LeftButton);
    EXPECT_FALSE(second.isVisible());
    EXPECT_EQ(Module1::State(), Module1::ConnectionState::Open);

    click(first.Command3);
    EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
    EXPECT_EQ(tableRows("每天课时")[0][1], "初一");
}

// An afternoon's typing is not lost to a stray click on the close mark.
TEST_F(GridEditorTest, TheCloseMarkAsksToSaveEditsAndFollowsTheAnswer)
{
    writeWeek();
    const auto stored = tableRows("每天课时");
    struct Case {
        const char *what;
        const char *typed;
        // Answers are used in order. In the last case Yes goes to the save question and OK to the
        // box reporting the refused save.
        std::vector<MsgAnswer> answers;
        bool staysOpen;
        const char *grade; // 年级 of row 1 in the table afterwards
    } cases[] = {
        {"cancel keeps the window and its edits", "初一", {MsgAnswer::Cancel}, true, "高一"},
        {"no closes without saving", "初一", {MsgAnswer::No}, false, "高一"},
        {"yes saves and closes", "初一", {MsgAnswer::Yes}, false, "初一"},
        {"yes with a refused save stays open", "初_一", {MsgAnswer::Yes, MsgAnswer::OK}, true, "高一"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The yes case stores 初一, so the week is written afresh each round and row 1 starts as 高一
        // again.
        ASSERT_TRUE(execute("delete from 每天课时"));
        writeWeek();
        A1教学课时 w;
        show(w);
        type(w.MSFlexGrid1, 1, 1, QString::fromUtf8(c.typed));
        dialogs.clear();
        for (MsgAnswer a : c.answers)
            dialogs.queueAnswer(a);
        QTest::mouseClick(w.L5, Qt::LeftButton);
        // At least one, not exactly one, because a refused save brings up a further box. The save
        // question must be the first.
        ASSERT_GE(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].text, "是否保存修改?");
        EXPECT_EQ(dialogs.asked()[0].buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(w.isVisible(), c.staysOpen);
        EXPECT_EQ(tableRows("每天课时")[0][1], QString::fromUtf8(c.grade));
        if (c.staysOpen)
            EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 1), QString::fromUtf8(c.typed)) << "the edit is kept";
    }

    // Nothing changed, or changed back: no question.
    A1教学课时 w;
    show(w);
    type(w.MSFlexGrid1, 1, 1, "初一");
    // 高一 is the text that was loaded, because the last case above saved nothing. Typing it again
    // leaves no difference to save, even though the cell was edited twice.
    type(w.MSFlexGrid1, 1, 1, "高一");
    dialogs.clear();
    QTest::mouseClick(w.L5, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(dialogs.asked().empty());
}

// In a long table a new row is added out of sight: it is scrolled to and made current.
TEST_F(GridEditorTest, AnAppendedRowIsShownAndCurrent)
{
    testsupport::SchoolBuilder s;
    // Class and teacher differ in each round, so no two of the 468 rows are alike.
    for (int i = 1; i <= 468; ++i)
        s.teach("高一", QString("%1班").arg(i), "语文", QString("师%1").arg(i));
    ASSERT_TRUE(s.write());
    A3教师信息 w;
    show(w);
    platform::FlexGrid *grid = w.MSFlexGrid1;
    // The header is row 0, so 468 rows make a count of 469, and the appended row gets index 469.
    ASSERT_EQ(grid->Rows(), 469);
    click(w.Command1);
    settle();
    EXPECT_EQ(grid->Row(), 469);
    EXPECT_EQ(grid->Col(), 1);
    // The rectangle is relative to the viewport, and contains() needs all of it inside, so a row
    // only partly scrolled into view fails.
    const QRect cell = grid->cellRect(469, 1);
    EXPECT_TRUE(grid->viewport()->rect().contains(cell)) << "new row at y " << cell.y();
}
