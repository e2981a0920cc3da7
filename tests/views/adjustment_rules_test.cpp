// What a swap may do in a school with a combined class, a double lesson, a fixed
// lesson and a teacher of two subjects:
//
//   高一, 2 days × 3 periods; whole-school columns: day 1 → 2..4, day 2 → 5..7;
//   rows: 1班 2, 2班 3, 3班 4.
//          d1p1               d1p2               d1p3               d2p1        d2p2               d2p3
//   1班    体育 孙体 合班课   数学 李数 连堂课   数学 李数 连堂课   语文 王语   班会 王语 固定科目 英语 张英
//   2班    体育 孙体 合班课   语文 王语          英语 张英          数学 赵数   数学 赵数          (free)
//   3班    语文 钱语          体育 孙体          数学 赵数          英语 周英   物理 李数          化学 周英
//
// 体育 of 1班 and 2班 is combined; 李数 teaches 数学 and 物理.

#include "views_fixture.h"

using namespace views;
using platform::MsgAnswer;

namespace {

constexpr int Row1 = 2, Row3 = 4;
const QString ForcedSwap = "所选择的课程不能交换，您需要强制交换吗？";

class CombinedSchoolTest : public ViewsTest {
protected:
    void writeSchool() override
    {
        testsupport::SchoolBuilder s;
        s.week("高一", {3, 3}, 3, 0);
        for (const char *cls : {"1班", "2班", "3班"})
            s.teach("高一", cls, "体育", "孙体");
        s.combined("高一", "体育", "1班;2班");
        s.teach("高一", "1班", "数学", "李数").teach("高一", "3班", "物理", "李数");
        s.teach("高一", "2班", "数学", "赵数").teach("高一", "3班", "数学", "赵数");
        s.teach("高一", "1班", "语文", "王语").teach("高一", "2班", "语文", "王语").teach("高一", "1班", "班会", "王语");
        s.teach("高一", "3班", "语文", "钱语");
        s.teach("高一", "1班", "英语", "张英").teach("高一", "2班", "英语", "张英");
        s.teach("高一", "3班", "英语", "周英").teach("高一", "3班", "化学", "周英");
        ASSERT_TRUE(s.write());
        writeTimetable({
            {"1班", 1, 1, "体育", "孙体", "合班课"}, {"1班", 1, 2, "数学", "李数", "连堂课"},
            {"1班", 1, 3, "数学", "李数", "连堂课"}, {"1班", 2, 1, "语文", "王语", ""},
            {"1班", 2, 2, "班会", "王语", "固定科目"}, {"1班", 2, 3, "英语", "张英", ""},
            {"2班", 1, 1, "体育", "孙体", "合班课"}, {"2班", 1, 2, "语文", "王语", ""},
            {"2班", 1, 3, "英语", "张英", ""},       {"2班", 2, 1, "数学", "赵数", ""},
            {"2班", 2, 2, "数学", "赵数", ""},       {"2班", 2, 3, "", "", ""},
            {"3班", 1, 1, "语文", "钱语", ""},       {"3班", 1, 2, "体育", "孙体", ""},
            {"3班", 1, 3, "数学", "赵数", ""},       {"3班", 2, 1, "英语", "周英", ""},
            {"3班", 2, 2, "物理", "李数", ""},       {"3班", 2, 3, "化学", "周英", ""},
        });
    }
};

} // namespace

TEST_F(CombinedSchoolTest, LightBlueOnlyWhereNeitherTeacherMeetsAnotherOfTheirLessons)
{
    open();
    struct Case {
        int pickCol, targetCol;
        platform::ColorRef mark;
        const char *why;
    } cases[] = {
        {3, 2, RefusedViolet, "孙体 teaches the combined 1班 and 2班 at 星期一 1"},
        {3, 4, TargetBlue, "赵数 is free at 星期一 2 and 孙体 at 星期一 3"},
        {6, 3, RefusedViolet, "李数 teaches 数学 in 1班 at 星期一 2: the busy test sees every subject"},
        {6, 4, RefusedViolet, "赵数 teaches 2班 at 星期二 2"},
        {6, 5, TargetBlue, "周英 is free at 星期二 2 and 李数 at 星期二 1"},
        {5, 7, TargetBlue, "周英 teaches both lessons: the swap moves none of her times"},
    };
    for (const Case &c : cases) {
        startAdjusting();
        click(Row3, c.pickCol);
        ASSERT_TRUE(window->adjustment().hasSelection());
        EXPECT_EQ(fore(Row3, c.targetCol), c.mark) << c.why;
    }
}

// A swap that moves an arranged lesson asks, so its target is not light blue: the
// colour and the question are one judgement.
TEST_F(CombinedSchoolTest, AFixedDoubleOrCombinedLessonMovesOnlyAfterTheQuestionNamingIt)
{
    open();
    struct Case {
        int pickCol, targetCol;
        const char *named;
    } cases[] = {
        {6, 7, "1班 星期二 第2节 班会（固定科目）"},
        {3, 7, "1班 星期一 第2节 数学（连堂课）"},
        {2, 7, "1班 星期一 第1节 体育（合班课）"},
        {7, 2, "1班 星期一 第1节 体育（合班课）"}, // the arranged lesson is the target
    };
    const QStringList before = session::school().timetable().Items();
    for (const Case &c : cases) {
        startAdjusting();
        click(Row1, c.pickCol);
        EXPECT_EQ(fore(Row1, c.targetCol), RefusedViolet) << c.named;
        dialogs.clear();
        dialogs.queueAnswer(MsgAnswer::No);
        click(Row1, c.targetCol);
        ASSERT_EQ(dialogs.messages().size(), 1) << c.named;
        EXPECT_EQ(dialogs.messages().front(), QString(c.named) + "\r\n" + ForcedSwap);
        EXPECT_EQ(session::school().timetable().Items(), before) << "No moves nothing";
    }

    dialogs.clear();
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(Row1, 2);
    EXPECT_EQ(stored("1班", 1, 1), "英语_张英_");
    EXPECT_EQ(stored("1班", 2, 3), "体育_孙体_合班课");

    // An ordinary light-blue swap asks nothing.
    startAdjusting();
    dialogs.clear();
    click(Row3, 6); // 物理 李数
    click(Row3, 5); // 英语 周英
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(stored("3班", 2, 1), "物理_李数_");
}

TEST_F(CombinedSchoolTest, TheTeacherViewTakesOnlyAClassItsCellLists)
{
    open();
    chooseTeacher("孙体");
    ASSERT_EQ(grid().TextMatrix(1, 1), "1班 体育\r\n2班 体育");
    const QStringList before = session::school().timetable().Items();
    for (const char *typed : {"3班", "高二3", "1"}) {
        dialogs.clear();
        dialogs.queueText(typed);
        click(1, 1);
        EXPECT_FALSE(window->adjustment().hasSelection()) << typed;
        EXPECT_EQ(dialogs.messages(), QStringList{"请输入班级名称后再试，谢谢!"}) << typed;
        click(2, 1); // 3班's 体育: never a swap of the typed class's lessons
        click(2, 1);
        EXPECT_EQ(session::school().timetable().Items(), before) << typed;
    }
    dialogs.clear();
    dialogs.queueText("2班");
    click(1, 1);
    EXPECT_TRUE(window->adjustment().hasSelection());
    EXPECT_EQ(window->personal().cls(), "2班");
}

TEST_F(CombinedSchoolTest, ACombinedLessonWithoutItsStatusAsksLikeOneWithIt)
{
    // The classes of the 合班 row with one teacher at one time are one combined lesson,
    // whatever status the timetable gives them.
    ASSERT_TRUE(Module1::ExecuteSql("update 课表 set 状态='' where 科目='体育'"));
    open();
    struct Case {
        int row, pickCol, targetCol;
        const char *named; // empty: a free lesson, no question
    } cases[] = {
        {Row1, 2, 7, "1班 星期一 第1节 体育（合班课）"},
        {Row1, 7, 2, "1班 星期一 第1节 体育（合班课）"},
        {Row3, 3, 5, ""}, // 3班 is in no 合班 row: its 体育 of 孙体 is its own
    };
    for (const Case &c : cases) {
        startAdjusting();
        click(c.row, c.pickCol);
        EXPECT_EQ(fore(c.row, c.targetCol), *c.named ? RefusedViolet : TargetBlue) << c.named;
        const QStringList before = session::school().timetable().Items();
        dialogs.clear();
        dialogs.queueAnswer(MsgAnswer::No);
        click(c.row, c.targetCol);
        if (*c.named) {
            EXPECT_EQ(dialogs.messages(), QStringList{QString(c.named) + "\r\n" + ForcedSwap});
            EXPECT_EQ(session::school().timetable().Items(), before) << "No splits nothing";
        } else {
            EXPECT_TRUE(dialogs.asked().empty());
            EXPECT_NE(session::school().timetable().Items(), before);
        }
    }
}

// Two 合班 rows of 体育 share 1班; the second names 1班 and 2班: their lesson at
// 星期一 1, unmarked, is one combined lesson too, neither coloured as a clash nor
// moved without the question.
TEST_F(CombinedSchoolTest, TheCombinedLessonOfASecondRowSharingTheClass)
{
    ASSERT_TRUE(Module1::ExecuteSql("update 课表 set 状态='' where 科目='体育'"));
    ASSERT_TRUE(Module1::ExecuteSql("delete from 合班科目"));
    for (const char *classes : {"1班;3班", "1班;2班"})
        ASSERT_TRUE(Module1::ExecuteSql("insert into 合班科目 (年级,科目,合班数,合班班级) values ('高一','体育',2,?)",
                                        {QString(classes)}));
    open();
    EXPECT_NE(fore(Row1, 2), ClashOrange);
    EXPECT_NE(fore(Row1 + 1, 2), ClashOrange);
    startAdjusting();
    click(Row1, 2);
    EXPECT_EQ(fore(Row1, 7), RefusedViolet) << "it asks: not light blue";
    const QStringList before = session::school().timetable().Items();
    dialogs.clear();
    dialogs.queueAnswer(MsgAnswer::No);
    click(Row1, 7);
    EXPECT_EQ(dialogs.messages(), QStringList{"1班 星期一 第1节 体育（合班课）\r\n" + ForcedSwap});
    EXPECT_EQ(session::school().timetable().Items(), before);
}

namespace {

// A teacher typed in by hand where 教师课程 names another: 赵数 teaches 数学 in 2班
// only, and holds 1班's period 4 as well.
//   1 day × 4 periods; whole-school columns 2..5; rows: 1班 2, 2班 3.
//          p1          p2          p3          p4
//   1班    语文 张语   数学 李数   语文 张语   数学 赵数 (by hand)
//   2班    数学 赵数   语文 王语   数学 赵数   语文 王语
class HandTypedTeacherTest : public ViewsTest {
protected:
    void writeSchool() override
    {
        testsupport::SchoolBuilder s;
        s.week("高一", {4}, 4, 0);
        s.teach("高一", "1班", "数学", "李数").teach("高一", "2班", "数学", "赵数");
        s.teach("高一", "1班", "语文", "张语").teach("高一", "2班", "语文", "王语");
        ASSERT_TRUE(s.write());
        writeTimetable({
            {"1班", 1, 1, "语文", "张语", ""}, {"1班", 1, 2, "数学", "李数", ""},
            {"1班", 1, 3, "语文", "张语", ""}, {"1班", 1, 4, "数学", "赵数", ""},
            {"2班", 1, 1, "数学", "赵数", ""}, {"2班", 1, 2, "语文", "王语", ""},
            {"2班", 1, 3, "数学", "赵数", ""}, {"2班", 1, 4, "语文", "王语", ""},
        });
    }
};

} // namespace

TEST_F(HandTypedTeacherTest, ALessonTypedInByHandKeepsItsTeacherBusy)
{
    open();
    struct Case {
        bool classView;
        int pickRow, pickCol, targetRow, targetCol;
        const char *why;
    } cases[] = {
        {false, 3, 2, 3, 5, "whole school: 赵数 holds 1班's period 4"},
        {true, 1, 1, 4, 1, "class view of 2班: the same swap"},
    };
    for (const Case &c : cases) {
        if (c.classView) {
            chooseClass("2班");
        } else {
            QTest::mouseClick(window->Command1, Qt::LeftButton);
            QTest::mouseClick(window->Command6, Qt::LeftButton);
        }
        click(c.pickRow, c.pickCol);
        ASSERT_TRUE(window->adjustment().hasSelection()) << c.why;
        const platform::ColorRef mark = c.classView ? back(c.targetRow, c.targetCol) : fore(c.targetRow, c.targetCol);
        EXPECT_EQ(mark, RefusedViolet) << c.why;
        dialogs.clear();
        dialogs.queueAnswer(MsgAnswer::No);
        click(c.targetRow, c.targetCol);
        EXPECT_EQ(dialogs.messages(), QStringList{ForcedSwap}) << c.why;
        EXPECT_EQ(stored("2班", 1, 4), "语文_王语_") << c.why;
    }
}

// The colour of a target and the question at its click are one judgement: every
// light-blue target of every pick swaps without a question (a double lesson, a fixed
// and a combined one among the picks), and every other target asks first.
TEST_F(CombinedSchoolTest, ALightBlueTargetNeverAsksAndNoOtherSwapsUnasked)
{
    open();
    for (int row = Row1; row <= Row3; ++row) {
        for (int pick = 2; pick <= 7; ++pick) {
            for (int target = 2; target <= 7; ++target) {
                if (target == pick || grid().TextMatrix(row, pick).isEmpty())
                    continue;
                SCOPED_TRACE(QString("row %1, %2 → %3").arg(row).arg(pick).arg(target).toStdString());
                startAdjusting();
                click(row, pick);
                if (!window->adjustment().hasSelection())
                    continue;
                const bool lightBlue = fore(row, target) == TargetBlue;
                const QStringList before = session::school().timetable().Items();
                dialogs.clear();
                dialogs.queueAnswer(MsgAnswer::No);
                click(row, target);
                EXPECT_EQ(dialogs.asked().empty(), lightBlue);
                // Swapped back, so that every pick is judged on the same week.
                if (session::school().timetable().Items() != before) {
                    EXPECT_TRUE(lightBlue) << "a swap made without a question is light blue";
                    startAdjusting();
                    dialogs.queueAnswer(MsgAnswer::Yes);
                    click(row, target);
                    click(row, pick);
                    ASSERT_EQ(session::school().timetable().Items(), before);
                }
            }
        }
    }
}
