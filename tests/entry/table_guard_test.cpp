// An entry window never writes a table it did not read whole, nor over rows that
// changed after it read them: a locked table opens no editable grid, and a save over
// rows changed by someone else is refused, named and followed by a fresh read.

#include "entry_fixture.h"

#include "entry/basic_data_forms.h"
#include "entry/rule_forms.h"
#include "platform/dialogs.h"

using namespace entrytest;
using platform::MsgAnswer;
using platform::MsgButtons;

namespace {

// Another program holding Database.db locked, as `sqlite3` with BEGIN EXCLUSIVE does.
class OtherProgramLock {
public:
    explicit OtherProgramLock(const QString &path)
    {
        EXPECT_TRUE(db_.open(path));
        EXPECT_TRUE(db_.execute(QStringLiteral("begin exclusive"))) << db_.lastError().toStdString();
    }
    void release() { db_.close(); }

private:
    platform::SqlConnection db_;
};

class TableGuardTest : public EntryTest {
protected:
    void SetUp() override
    {
        platform::setBusyTimeout(50); // the real 2 s would only slow the tests
        for (int id = 1; id <= 15; ++id)
            ASSERT_TRUE(execute(QStringLiteral("insert into 每天课时 values (?, ?, ?, 8, 4, 4, 0)"),
                                {id, id <= 5 ? "高一" : id <= 10 ? "高二" : "高三", (id - 1) % 5 + 1}));
    }
    void TearDown() override { platform::setBusyTimeout(2000); }

    static int rowCount(const QString &table) { return int(tableRows(table).size()); }
};

} // namespace

TEST_F(TableGuardTest, ALockedTableOpensNoEditableGridAndNothingCanEmptyIt)
{
    OtherProgramLock lock(Module1::DatabasePath());
    dialogs.queueAnswer(MsgAnswer::Cancel);
    A1教学课时 w;
    show(w);
    ASSERT_EQ(dialogs.asked().size(), 1u) << "one message, not the data store's and the window's";
    const auto &asked = dialogs.asked().front();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("《每天课时》"))) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("locked"))) << "says why";
    EXPECT_EQ(asked.buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 1);
    EXPECT_EQ(w.MSFlexGrid1->Editable(), 0);
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_FALSE(w.Command3->isEnabled());

    lock.release();
    click(w.Command1);
    w.Command3_Click(); // even reached without the button, nothing is written
    EXPECT_EQ(rowCount(QStringLiteral("每天课时")), 15);
    EXPECT_FALSE(w.hasUnsavedEdits());

    // The window itself offers the next try.
    EXPECT_EQ(w.lsm->text(), QStringLiteral("单击表格重新读取"));
    QTest::mouseClick(w.MSFlexGrid1->viewport(), Qt::LeftButton, {}, QPoint(60, 120));
    settle();
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 16);
    EXPECT_EQ(w.MSFlexGrid1->Editable(), 2);
    EXPECT_TRUE(w.Command3->isEnabled());
    EXPECT_EQ(w.lsm->text(), QStringLiteral("双击表格修改数据"));
}

TEST_F(TableGuardTest, TryingAgainAfterTheLockIsReleasedReadsTheWholeTable)
{
    OtherProgramLock lock(Module1::DatabasePath());
    dialogs.onMsgBox = [&](const platform::ScriptedDialogs::Question &) {
        lock.release();
        return std::optional<MsgAnswer>(MsgAnswer::Retry);
    };
    A1教学课时 w;
    show(w);
    EXPECT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 16);
    EXPECT_EQ(w.MSFlexGrid1->Editable(), 2);
    EXPECT_TRUE(w.Command3->isEnabled());
}

// Each case changes the table behind an open window in another way; the window's save
// must keep the other writer's rows, name the table once and show the rows now stored.
TEST_F(TableGuardTest, ASaveOverRowsChangedSinceTheyWereReadIsRefusedNamedAndReloaded)
{
    const struct {
        const char *what;
        const char *statement;
        int rowsAfter;
    } cases[] = {
        {"a row changed", "update 每天课时 set 课时 = 7, 下午 = 3 where ID = 3", 15},
        {"a row added", "insert into 每天课时 values (16, '高三', 6, 4, 4, 0, 0)", 16},
        {"a row deleted", "delete from 每天课时 where ID = 15", 14},
        {"the table emptied", "delete from 每天课时", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(execute("delete from 每天课时"));
        SetUp();
        A1教学课时 w;
        show(w);
        type(w.MSFlexGrid1, 2, 3, QStringLiteral("6"));
        ASSERT_TRUE(execute(QString::fromUtf8(c.statement)));
        const std::vector<QStringList> theirs = tableRows(QStringLiteral("每天课时"));
        dialogs.clear();
        click(w.Command3);
        EXPECT_EQ(tableRows(QStringLiteral("每天课时")), theirs);
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join("|").toStdString();
        EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("《每天课时》")));
        EXPECT_FALSE(dialogs.messages().front().contains(QStringLiteral("成功")));
        EXPECT_EQ(w.MSFlexGrid1->Rows(), c.rowsAfter + 1) << "the grid shows the rows now stored";
        EXPECT_FALSE(w.hasUnsavedEdits());

        // On the rows read afresh the next save goes through.
        if (c.rowsAfter > 0) {
            type(w.MSFlexGrid1, 1, 3, QStringLiteral("5"));
            dialogs.clear();
            click(w.Command3);
            EXPECT_EQ(dialogs.messages(), QStringList({"数据保存成功！"}));
            EXPECT_EQ(tableRows(QStringLiteral("每天课时")).front().value(3), "5");
        }
    }
}

// What is stored may differ from what was typed (class lists get ";"): a second save
// from the same window compares with what the first one stored, not with the grid.
TEST_F(TableGuardTest, SavingTwiceFromOneWindowIsNoChangeByAnotherWriter)
{
    // Class lists name classes the school teaches, with lessons to join.
    for (int id = 1; id <= 3; ++id)
        ASSERT_TRUE(execute(QStringLiteral("insert into 教师课程 values (?, '高一', ?, '体育', '王五')"),
                            {id, QStringLiteral("高一%1").arg(id)}));
    ASSERT_TRUE(execute(QStringLiteral("insert into 科目课时 values (1, '高一', '体育', 2, 0, '副')")));
    B2合班课 w;
    show(w);
    click(w.Command1);
    type(w.MSFlexGrid1, 1, 1, QStringLiteral("高一"));
    type(w.MSFlexGrid1, 1, 2, QStringLiteral("体育"));
    type(w.MSFlexGrid1, 1, 3, QStringLiteral("2"));
    type(w.MSFlexGrid1, 1, 4, QStringLiteral("高一1，高一2"));
    dialogs.clear();
    click(w.Command3);
    ASSERT_EQ(dialogs.messages(), QStringList({"数据保存成功！"}));
    ASSERT_EQ(tableRows(QStringLiteral("合班科目")).front().value(4), "高一1;高一2");

    type(w.MSFlexGrid1, 1, 4, QStringLiteral("高一1，高一3"));
    dialogs.clear();
    click(w.Command3);
    EXPECT_EQ(dialogs.messages(), QStringList({"数据保存成功！"}));
    EXPECT_EQ(tableRows(QStringLiteral("合班科目")).front().value(4), "高一1;高一3");
}
