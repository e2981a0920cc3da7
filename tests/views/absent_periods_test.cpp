// Periods a day does not have: 高一 has 3 periods on 星期一 but 2 on 星期二, while 课表
// (as a run writes it) holds cells up to period 3 on both days.
//
//          d1p1       d1p2       d1p3        d2p1       d2p2       d2p3 (absent)
//   1班    语文 王语  数学 李数  (free)      体育 孙体  英语 张英  英语 张英  ← outside the week
//   2班    数学 赵数  语文 王语  体育 孙体   英语 周英  语文 王语  (free)
// Whole-school columns: day 1 → 2..4, day 2 → 5..7; rows: 1班 2, 2班 3.

#include "grid_typing.h"
#include "views/absent_periods.h"
#include "views/manual_entry.h"
#include "views/manual_entry_window.h"
#include "views_fixture.h"

#include "session/timetable_store.h"

#include <QPushButton>

#include <functional>

using namespace views;
using platform::MsgAnswer;

class AbsentPeriodsTest : public ViewsTest {
protected:
    void writeSchool() override
    {
        testsupport::SchoolBuilder s;
        s.week("高一", {3, 2}, 2, 1);
        s.teach("高一", "1班", "语文", "王语").teach("高一", "2班", "语文", "王语");
        s.teach("高一", "1班", "数学", "李数").teach("高一", "2班", "数学", "赵数");
        s.teach("高一", "1班", "英语", "张英").teach("高一", "2班", "英语", "周英");
        s.teach("高一", "1班", "体育", "孙体").teach("高一", "2班", "体育", "孙体");
        ASSERT_TRUE(s.write());
        writeTimetable({
            {"1班", 1, 1, "语文", "王语", ""}, {"1班", 1, 2, "数学", "李数", ""}, {"1班", 1, 3, "", "", ""},
            {"1班", 2, 1, "体育", "孙体", ""}, {"1班", 2, 2, "英语", "张英", ""}, {"1班", 2, 3, "英语", "张英", ""},
            {"2班", 1, 1, "数学", "赵数", ""}, {"2班", 1, 2, "语文", "王语", ""}, {"2班", 1, 3, "体育", "孙体", ""},
            {"2班", 2, 1, "英语", "周英", ""}, {"2班", 2, 2, "语文", "王语", ""}, {"2班", 2, 3, "", "", ""},
        });
    }
    QStringList storedWeek()
    {
        QStringList week;
        for (const char *cls : {"1班", "2班"})
            for (int d = 1; d <= 2; ++d)
                for (int p = 1; p <= 3; ++p)
                    week << stored(cls, d, p);
        return week;
    }
};

TEST_F(AbsentPeriodsTest, ViewsGreyThePeriodsADayLacksAndMarkTheLessonsStandingThere)
{
    open();
    EXPECT_EQ(back(3, 7), AbsentGrey) << "2班 星期二 第3节 is no free period";
    EXPECT_EQ(back(2, 7), AbsentGrey);
    EXPECT_EQ(fore(2, 7), OutsideWeekRed) << "1班's 英语 there stands outside the week";
    EXPECT_NE(back(2, 4), AbsentGrey) << "星期一 第3节 is a free period of 1班";
    click(2, 6); // 张英's lessons turn grey, the one outside the week too
    EXPECT_EQ(back(2, 7), SameTeacherGrey);
    click(3, 3); // another teacher's: 张英's grey goes, and the absent period stays grey
    EXPECT_EQ(back(2, 7), AbsentGrey);
    // 2班's lesson filled the side panel with its compact week
    EXPECT_EQ(backAt(*window->MSFlexGrid2, 3, 2), AbsentGrey);
    EXPECT_NE(backAt(*window->MSFlexGrid2, 3, 1), AbsentGrey);

    chooseClass("2班");
    EXPECT_EQ(back(3, 2), AbsentGrey);
    EXPECT_NE(back(3, 1), AbsentGrey);
    chooseClass("1班");
    EXPECT_TRUE(grid().TextMatrix(3, 2).startsWith("英语"));
    EXPECT_EQ(fore(3, 2), OutsideWeekRed);
    chooseTeacher("张英");
    EXPECT_EQ(fore(3, 2), OutsideWeekRed);
    EXPECT_NE(fore(2, 2), OutsideWeekRed);
}

TEST_F(AbsentPeriodsTest, NoSwapPutsALessonAtAnAbsentPeriodEvenWhenForced)
{
    struct Case {
        const char *what;
        bool classView;
        int pickRow, pickCol, targetRow, targetCol;
    } cases[] = {
        {"whole school: 2班 语文 to the absent 星期二 第3节", false, 3, 3, 3, 7},
        {"whole school: 2班's absent free period picked first", false, 3, 7, 3, 3},
        {"whole school: 1班's lesson outside the week onto a lesson", false, 2, 7, 2, 3},
        {"class view: 2班 数学 to the absent 星期二 第3节", true, 1, 1, 3, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        open();
        if (c.classView) {
            chooseClass("2班");
        } else {
            QTest::mouseClick(window->Command6, Qt::LeftButton);
        }
        const QStringList before = storedWeek();
        dialogs.clear();
        click(c.pickRow, c.pickCol);
        if (c.classView)
            EXPECT_NE(back(c.targetRow, c.targetCol), TargetBlue) << "not offered";
        else
            EXPECT_NE(fore(c.targetRow, c.targetCol), TargetBlue) << "not offered";
        for (int i = 0; i < 3; ++i)
            dialogs.queueAnswer(MsgAnswer::Yes); // a forced-swap question would be answered Yes
        click(c.targetRow, c.targetCol);
        EXPECT_EQ(storedWeek(), before);
        const QStringList asked = dialogs.messages();
        if (c.pickCol == 7 && c.pickRow == 3)
            continue; // a free cell picks nothing to move
        ASSERT_FALSE(asked.isEmpty());
        EXPECT_TRUE(asked.back().contains("星期二 第3节不在课表之内")) << asked.back().toStdString();
        EXPECT_TRUE(asked.back().contains("只有 2 节")) << asked.back().toStdString();
        EXPECT_TRUE(asked.filter("强制交换").isEmpty()) << "refused before any forced-swap question";
    }
}

TEST_F(AbsentPeriodsTest, ALessonOutsideTheWeekPickedAndLetGoStaysGrey)
{
    struct Case {
        const char *what;
        std::function<void()> show;
        int row, col;
    } cases[] = {
        {"whole school", [this] { startAdjusting(); }, 2, 7},
        {"class view", [this] { chooseClass("1班"); }, 3, 2},
        {"teacher view", [this] { chooseTeacher("张英"); }, 3, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        window.reset();
        open();
        c.show();
        ASSERT_EQ(back(c.row, c.col), AbsentGrey);
        click(c.row, c.col);
        EXPECT_EQ(back(c.row, c.col), Highlight) << "picked";
        click(c.row, c.col);
        EXPECT_EQ(back(c.row, c.col), AbsentGrey) << "let go";
        EXPECT_EQ(fore(c.row, c.col), OutsideWeekRed);
    }
}

TEST_F(AbsentPeriodsTest, ALessonOutsideTheWeekMayMoveIntoAFreePeriodOfIt)
{
    open();
    QTest::mouseClick(window->Command6, Qt::LeftButton);
    click(2, 7); // 1班 英语 outside the week
    dialogs.queueAnswer(MsgAnswer::Yes);
    click(2, 4); // 1班 星期一 第3节, free
    EXPECT_EQ(stored("1班", 1, 3), "英语_张英_");
    EXPECT_EQ(stored("1班", 2, 3), "__");
}

TEST_F(AbsentPeriodsTest, ManualEntryListsNoAbsentPeriodAndRefusesALessonThere)
{
    ASSERT_TRUE(Module1::ExecuteSql("insert into 科目课时 (ID,年级,科目,课时,连堂课,主副课) values "
                                    "(1,'高一','语文',2,0,'主'),(2,'高一','历史',1,0,'副')"));
    for (const LessonRow &row : lessonsToCorrect("2班"))
        EXPECT_FALSE(row[2] == "2" && row[3] == "3") << "星期二 第3节 listed as free";
    EXPECT_EQ(lessonsToCorrect("1班").size(), 2u) << "1班's free 星期一 第3节 and its 语文 still listed";

    session::school().timetable();
    try {
        saveLessonRows({{"高一", "2班", "2", "3", "历史", "", ""}});
        ADD_FAILURE() << "saved";
    } catch (const ViewError &e) {
        EXPECT_TRUE(e.description().contains("高一2班 星期二 第3节不在课表之内")) << e.description().toStdString();
    }
    EXPECT_EQ(stored("2班", 2, 3), "__");
    saveLessonRows({{"高一", "1班", "2", "3", "", "", ""}}); // a lesson outside the week may be cleared
    EXPECT_EQ(stored("1班", 2, 3), "__");
}

// 1班's 英语 left outside the week is listed, untouched, beside the free period filled
// by hand: the save judges the rows changed, and leaves that one as it stands.
TEST_F(AbsentPeriodsTest, ManualEntrySavesTheRowsChangedBesideAnUntouchedLessonOutsideTheWeek)
{
    ASSERT_TRUE(Module1::ExecuteSql("insert into 科目课时 (ID,年级,科目,课时,连堂课,主副课) values "
                                    "(1,'高一','英语',1,0,'主'),(2,'高一','数学',2,0,'主')"));
    views::registerWindows();
    open();
    click(2, 2);
    window->Text1->setText("1班");
    window->sidePanel().setManualEntryItems({"英语_1", "数学_2"});
    menuChoice = 2;
    click(2, 2, Qt::RightButton);
    auto *w = dynamic_cast<D6手工录入 *>(Windows::find("D6手工录入"));
    ASSERT_NE(w, nullptr);
    platform::FlexGrid &g = *w->MSFlexGrid1;
    auto rowAt = [&g](const char *day, const char *period) {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 3) == day && g.TextMatrix(r, 4) == period)
                return r;
        return -1;
    };
    ASSERT_GT(rowAt("2", "3"), 0) << "the lesson outside the week is listed";
    const int free = rowAt("1", "3");
    ASSERT_GT(free, 0);
    ASSERT_TRUE(typeIntoCell(g, free, 5, "数学"));
    dialogs.clear();
    QTest::mouseClick(w->cmdSave, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages(), QStringList{"保存数据完成!"});
    EXPECT_EQ(stored("1班", 1, 3), "数学_李数_");
    EXPECT_EQ(stored("1班", 2, 3), "英语_张英_") << "left as it stands";
}
