// The subject groups window: groups added from the two boxes go straight into the
// table, "清  空" empties it, and the grid edits and saves like the other windows.

#include "entry_fixture.h"

#include "entry/subject_groups_form.h"

using namespace entrytest;

namespace {

class SubjectGroupsTest : public EntryTest {
protected:
    // A group may name only subjects the school has: these are the ones the tests use.
    void SetUp() override
    {
        testsupport::SchoolBuilder s;
        for (const char *subject : {"数学", "物理", "化学", "政治", "历史", "地理", "语文", "英语", "a'b", "Bio",
                                    "通用.技术", "音/美", "音。美", "音\\美", "Ed.fiz", "Bio."})
            s.subject("高一", QString::fromUtf8(subject), 2, 0);
        ASSERT_TRUE(s.write());
    }

    // Two groups; the second row of 固定不安排 names 理科.
    static void writeGroupsUsedByRules()
    {
        testsupport::SchoolBuilder s;
        s.group("理科", "数学,物理")
            .group("文科", "历史")
            .blocked("高一", "全年级", "体育", 1, 5, 1, 1)
            .blocked("高一", "全年级", "理科", 1, 5, 8, 8);
        ASSERT_TRUE(s.write());
    }

    void add(A4科目组合 &w, const QString &name, const QString &subjects)
    {
        w.Text1->setText(name);
        w.Text2->setText(subjects);
        click(w.Command4);
    }
};

} // namespace

TEST_F(SubjectGroupsTest, TheFormHasItsOwnButtonsAndTallRows)
{
    A4科目组合 w;
    show(w);
    EXPECT_EQ(w.windowTitle(), "科目组合设置");
    EXPECT_EQ(w.Command1, nullptr);
    EXPECT_EQ(w.lsm, nullptr);
    EXPECT_EQ(w.Command2->text(), "选中删除");
    EXPECT_EQ(w.Command3->text(), "修改保存");
    EXPECT_EQ(w.Command4->text(), "添   加");
    EXPECT_EQ(w.Command5->text(), "清  空");
    EXPECT_EQ(w.lblLabel1->text(), "科目与科目之间用逗号(,)分隔");
    EXPECT_EQ(w.MSFlexGrid1->RowHeight(0), 480);
}

TEST_F(SubjectGroupsTest, AddedGroupsTakeTheNextIdStartingFromZero)
{
    A4科目组合 w;
    show(w);
    add(w, "理科", "数学,物理");
    add(w, "文科", "政治， 历史、地理"); // the separators of a class list are stored as ","
    add(w, "理科", "化学");             // a name may repeat
    add(w, "it's", "a'b");
    EXPECT_TRUE(dialogs.asked().empty());
    const std::vector<QStringList> expected = {
        {"0", "理科", "数学,物理"},
        {"1", "文科", "政治,历史,地理"},
        {"2", "理科", "化学"},
        {"3", "it's", "a'b"},
    };
    EXPECT_EQ(tableRows("组合科目"), expected);
    auto shown = gridRows(*w.MSFlexGrid1);
    shown.erase(shown.begin());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(w.Text1->text(), "it's") << "the boxes keep their contents";
}

TEST_F(SubjectGroupsTest, TheNewIdFollowsTheLargestNotTheLast)
{
    for (int id : {0, 5, 2})
        ASSERT_TRUE(execute("insert into 组合科目 values (?, ?, '语文')", {id, QString("组%1").arg(id)}));
    A4科目组合 w;
    show(w);
    add(w, "新组", "英语");
    const int last = w.MSFlexGrid1->Rows() - 1;
    EXPECT_EQ(last, 4);
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(last, 0), "6");
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(last, 1), "新组");
}

TEST_F(SubjectGroupsTest, EmptyBoxesAreAskedForAndNothingIsWritten)
{
    A4科目组合 w;
    show(w);
    add(w, "", "");
    EXPECT_EQ(dialogs.messages(), QStringList{"您要组合的名称?"});
    dialogs.clear();
    add(w, "理科", "");
    EXPECT_EQ(dialogs.messages(), QStringList{"您要组合的科目?"});
    EXPECT_TRUE(tableRows("组合科目").empty());
    dialogs.clear();
    add(w, " ", " "); // blanks are no name: a name goes without the blanks around it
    EXPECT_EQ(dialogs.messages(), QStringList{"您要组合的名称?"});
    dialogs.clear();
    add(w, "理科\u200b", "数学");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("组合科目表第 1 行（编号 0）“组合名称”：“理科<U+200B>”中有看不见的格式字符"))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(tableRows("组合科目").empty());
}

// 添加 reloads the grid from the table: edits in it are saved or let go first.
TEST_F(SubjectGroupsTest, AddingAsksToSaveTheGridsEditsFirst)
{
    using platform::MsgAnswer;
    struct Case {
        MsgAnswer answer;
        QStringList table; // 组合名称 of the rows afterwards
        const char *row1;  // what the grid's first row shows
    } cases[] = {
        {MsgAnswer::Cancel, {"理科"}, "改过"},
        {MsgAnswer::No, {"理科", "文科"}, "理科"},
        {MsgAnswer::Yes, {"改过", "文科"}, "改过"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.answer));
        ASSERT_TRUE(execute("delete from 组合科目"));
        ASSERT_TRUE(execute("insert into 组合科目 values (0, '理科', '数学')"));
        A4科目组合 w;
        show(w);
        type(w.MSFlexGrid1, 1, 1, "改过");
        dialogs.clear();
        dialogs.queueAnswer(c.answer);
        add(w, "文科", "历史");
        ASSERT_GE(dialogs.asked().size(), 1u);
        EXPECT_EQ(dialogs.asked()[0].text, "是否保存修改?");
        QStringList names;
        for (const QStringList &row : tableRows("组合科目"))
            names << row[1];
        EXPECT_EQ(names, c.table);
        EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, 1), c.row1);
    }
}

// An edit let go at 添加's question (否) is no longer the user's: the new group is
// judged with the rows the table holds, and the grid shows them with the new one.
TEST_F(SubjectGroupsTest, AnEditLetGoDoesNotRefuseTheNewGroup)
{
    ASSERT_TRUE(execute("insert into 组合科目 values (0, '理科', '数学')"));
    A4科目组合 w;
    show(w);
    type(w.MSFlexGrid1, 1, 2, "艺;体");
    dialogs.clear();
    dialogs.queueAnswer(platform::MsgAnswer::No);
    add(w, "文科", "历史");
    EXPECT_EQ(dialogs.messages(), QStringList{"是否保存修改?"});
    const std::vector<QStringList> expected = {{"0", "理科", "数学"}, {"1", "文科", "历史"}};
    EXPECT_EQ(tableRows("组合科目"), expected);
    auto shown = gridRows(*w.MSFlexGrid1);
    shown.erase(shown.begin());
    EXPECT_EQ(shown, expected);
}

TEST_F(SubjectGroupsTest, ClearAsksNamingTheRulesThatUseTheGroups)
{
    writeGroupsUsedByRules();
    A4科目组合 w;
    show(w);
    dialogs.queueAnswer(platform::MsgAnswer::No);
    click(w.Command5);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const QString question = dialogs.asked()[0].text;
    EXPECT_TRUE(question.startsWith("确定要清空全部科目组合吗?")) << question.toStdString();
    EXPECT_TRUE(question.contains("固定不安排表第 2 行（编号 2）：高一 全年级 理科")) << question.toStdString();
    EXPECT_FALSE(question.contains("体育")) << question.toStdString();
    EXPECT_EQ(tableRows("组合科目").size(), 2u);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);

    dialogs.clear();
    dialogs.queueAnswer(platform::MsgAnswer::Yes);
    click(w.Command5);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 1);
    EXPECT_TRUE(tableRows("组合科目").empty());
}

TEST_F(SubjectGroupsTest, RenamingAGroupAsksNamingTheRulesThatUseTheOldName)
{
    writeGroupsUsedByRules();
    A4科目组合 w;
    show(w);
    type(w.MSFlexGrid1, 2, 2, "历史,地理"); // a group unused by any rule changes its subjects: no question
    click(w.Command3);
    EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});

    dialogs.clear();
    type(w.MSFlexGrid1, 1, 1, "理化");
    dialogs.queueAnswer(platform::MsgAnswer::No);
    click(w.Command3);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const QString question = dialogs.asked()[0].text;
    EXPECT_TRUE(question.contains("固定不安排表第 2 行（编号 2）：高一 全年级 理科")) << question.toStdString();
    EXPECT_TRUE(question.contains("保存后它们不再对任何科目起作用")) << question.toStdString();
    EXPECT_EQ(tableRows("组合科目")[0][1], "理科") << "No keeps the table";

    dialogs.clear();
    dialogs.queueAnswer(platform::MsgAnswer::Yes);
    click(w.Command3);
    EXPECT_EQ(tableRows("组合科目")[0][1], "理化");
    EXPECT_EQ(dialogs.messages().back(), "数据保存成功！");
}

TEST_F(SubjectGroupsTest, AfterClearASaveWritesNothingAndAddingStartsAgain)
{
    testsupport::SchoolBuilder s;
    s.group("理科", "数学,物理").group("文科", "历史");
    ASSERT_TRUE(s.write());
    A4科目组合 w;
    show(w);
    click(w.Command5); // the question's first button clears
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 1);
    EXPECT_TRUE(tableRows("组合科目").empty());
    dialogs.clear();
    click(w.Command3);
    EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
    EXPECT_TRUE(tableRows("组合科目").empty());
    add(w, "理科", "数学");
    EXPECT_EQ(tableRows("组合科目"), (std::vector<QStringList>{{"0", "理科", "数学"}}));
}

// A subject whose name holds a character that separates elsewhere is stored as typed,
// whether the group is added from the boxes or typed into the grid; a piece that names
// no subject is refused by name and nothing is stored.
TEST_F(SubjectGroupsTest, SubjectNamesHoldingSeparatorsStayWhole)
{
    for (const char *name : {"通用.技术", "音/美", "音。美", "音\\美", "Ed.fiz", "Bio."}) {
        const QString subject = QString::fromUtf8(name);
        SCOPED_TRACE(name);
        ASSERT_TRUE(execute("delete from 组合科目"));
        A4科目组合 w;
        show(w);
        dialogs.clear();
        add(w, "G", subject + "，Bio");
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
        EXPECT_EQ(tableRows("组合科目"), (std::vector<QStringList>{{"0", "G", subject + ",Bio"}}));

        type(w.MSFlexGrid1, 1, 2, "Bio、" + subject);
        click(w.Command3);
        EXPECT_EQ(dialogs.messages(), QStringList{"数据保存成功！"});
        EXPECT_EQ(tableRows("组合科目"), (std::vector<QStringList>{{"0", "G", "Bio," + subject}}));
    }
    A4科目组合 w;
    show(w);
    dialogs.clear();
    add(w, "H", "通用.技木,Bio");
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("“科目”：“通用.技木”不是科目课时或教师课程中的科目"))
        << dialogs.messages()[0].toStdString();
    EXPECT_EQ(tableRows("组合科目").size(), 1u);
}
