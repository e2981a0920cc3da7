/*
 * The tests check the teachers' workload twice: as the data teacherWorkload() returns, and as the
 * grid that Command5 draws from it. Both build on the fixture's school, to which the set-up adds a
 * subject order that decides the order of the teachers. A lesson's cell number is (day - 1) *
 * periods + period, which is also its grid column, as the teacher's name takes column 0.
 */
#include "views/workload.h"
#include "views_fixture.h"

#include <QCheckBox>
#include <QRadioButton>

using namespace views;

class WorkloadTest : public ViewsTest {
protected:
    void SetUp() override
    {
        // The base set-up writes the school first; the order rows are then added to that database.
        ViewsTest::SetUp();
        // 班会 has no place: 王语 is ordered by 语文. 数学 and 英语 share a place, so
        // their teachers are ordered by their smallest class.
        for (auto [subject, order] : {std::pair{"语文", 1}, {"数学", 2}, {"英语", 2}, {"体育", 4}})
            ASSERT_TRUE(Module1::ExecuteSql("insert into 科目顺序 (order_no,科目) values (?,?)", {order, subject}));
    }
    static QStringList teachers(const Workload &w)
    {
        QStringList names;
        // Reduced to names, the whole order can be compared at once.
        for (const TeacherWorkload &t : w.teachers)
            names << t.teacher;
        return names;
    }
};

TEST_F(WorkloadTest, TeachersComeBySubjectOrderThenSmallestClass)
{
    const Workload w = teacherWorkload(true);
    EXPECT_EQ(w.days, 2);
    EXPECT_EQ(w.periods, 3);
    // A free period is no teacher's lesson; equal smallest classes go by name.
    EXPECT_EQ(teachers(w), (QStringList{"王语", "李数", "张英", "赵数", "周英", "孙体"}));
    const TeacherWorkload &wang = w.teachers[0];
    // The two lessons at one time count separately: 语文 in two classes and one 班会 make 3.
    EXPECT_EQ(wang.lessons, 3);
    EXPECT_EQ(wang.cells.at(1).text, "1班\r\n2班\r\n语文") << "two lessons at one time: both classes";
    EXPECT_TRUE(wang.cells.at(3).fixed);
    EXPECT_FALSE(wang.cells.at(1).fixed);
    // Without subjects the text is the class name alone. Cell 4 is day 2, period 1: (2 - 1) * 3 +
    // 1.
    EXPECT_EQ(teacherWorkload(false).teachers[5].cells.at(4).text, "1班");
}

TEST_F(WorkloadTest, ViewDrawsEveryTeachersWeekAndSwitchesAdjustmentOff)
{
    open();
    // This click turns word wrap off in the whole-school view, so the wrap expected below must be
    // set by the workload view itself.
    window->Check1->click(); // any view state before
    QTest::mouseClick(window->Command5, Qt::LeftButton);
    auto &g = grid();
    ASSERT_EQ(g.Rows(), 8) << "six teachers, no row for the free periods";
    ASSERT_EQ(g.Cols(), 8);
    const QStringList header0 = {"星 期", "星期一", "星期一", "星期一", "星期二", "星期二", "星期二", "合"};
    const QStringList header1 = {"节 次", "1", "2", "3", "1", "2", "3", "计"};
    for (int c = 0; c < 8; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), header0[c]);
        EXPECT_EQ(g.TextMatrix(1, c), header1[c]);
    }
    EXPECT_TRUE(g.MergeRow(0));
    EXPECT_EQ(g.TextMatrix(2, 0), "王语");
    EXPECT_EQ(g.TextMatrix(2, 3), "2班\r\n班会");
    EXPECT_EQ(g.TextMatrix(2, 2), "");
    EXPECT_EQ(g.TextMatrix(2, 7), "3 节");
    EXPECT_EQ(fore(2, 3), FixedLessonGreen);
    // Row 7 is the sixth teacher below two header rows, and column 4 is day 2, period 1.
    EXPECT_EQ(fore(7, 4), 0u) << "no conflict colours: 孙体's blocked 体育";
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.RowHeight(0), 350);
    EXPECT_EQ(g.RowHeight(2), 600);
    EXPECT_EQ(g.ColWidth(4), int(std::lround(window->innerWidthTwips() / 10.0)));
    EXPECT_TRUE(g.WordWrap());
    EXPECT_TRUE(window->Op3->isChecked());
    EXPECT_FALSE(window->Picture2->isVisible());
    EXPECT_FALSE(window->personal().shown());
    EXPECT_EQ(window->Command6->Caption(), "调  整");
    EXPECT_EQ(g.Width(), window->innerWidthTwips() - 120);

    // Starting from the class view shows that the workload also replaces a personal view.
    chooseClass("1班");
    window->Check2->click(); // class names only
    QTest::mouseClick(window->Command5, Qt::LeftButton);
    EXPECT_EQ(g.TextMatrix(2, 3), "2班");
    EXPECT_EQ(g.RowHeight(5), 400);
    EXPECT_FALSE(window->personal().showsClass());
}

TEST_F(WorkloadTest, AnEmptyTimetableLeavesTheGridClearedSilently)
{
    open();
    // The rows go after opening, since opening on an empty table brings up an error box.
    ASSERT_TRUE(Module1::ExecuteSql("delete from 课表"));
    QTest::mouseClick(window->Command5, Qt::LeftButton);
    for (int r = 0; r < grid().Rows(); ++r)
        for (int c = 0; c < grid().Cols(); ++c)
            EXPECT_EQ(grid().TextMatrix(r, c), "");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(window->Op3->isChecked());
}
