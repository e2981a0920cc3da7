#include "substitutes_fixture.h"

#include "substitutes/candidates.h"
#include "substitutes/leave_grid.h"
#include "substitutes/lesson_plan.h"
#include "substitutes/proposals.h"

#include "candidate_text.h"

using namespace substitutes;
using candidate_text::shown;

namespace {

const QDate kMonday(2014, 3, 10);

LessonPlan plan() { return LessonPlan::load().value_or(LessonPlan()); }

} // namespace

TEST_F(ExampleSchool, ClassTeachersAreFreeMainSubjectTeachersOfTheClass)
{
    // Busy at Monday 1: 张三 (the leave lesson), 李四四 and 孙八. 李四 is free although
    // his name is the start of 李四四's; 体育 and 数 are minor ("数" is not "数学").
    // 钱七's Monday 数学 lesson in 3班 counts for her first pair.
    EXPECT_EQ(shown(FindClassTeachers(plan(), "高一", "1班", "张三", kMonday, 1, false)), "李四-1班-数学-1|钱七-1班-英语-3");
    EXPECT_EQ(shown(FindClassTeachers(plan(), "高一", "1班", "张三", kMonday, 1, true)),
              "李四-1班-数学-1|王五-1班-体育-1|钱七-1班-英语-3|周九-1班-数-0|王五-1班-班会-0");
}

TEST_F(ExampleSchool, SubjectTeachersAreListedOncePerClassWithTheirDayTotal)
{
    // 孙八 teaches 英语 but is busy at Monday 1.
    EXPECT_EQ(shown(FindSubjectTeachers(plan(), "英语", kMonday, 1)), "钱七-1班-英语-3|钱七-2班-英语-3");
    // The absent teacher is busy at the slot of the leave lesson.
    EXPECT_EQ(shown(FindSubjectTeachers(plan(), "语文", kMonday, 1)), "赵六-2班-语文-1");
    EXPECT_TRUE(FindSubjectTeachers(plan(), "化学", kMonday, 1).empty());
}

TEST_F(ExampleSchool, FreeCellsOfEitherKindGiveTheSameCandidates)
{
    const SubstituteCandidates byClass = FindClassTeachers(plan(), "高一", "1班", "张三", kMonday, 1, true);
    const SubstituteCandidates bySubject = FindSubjectTeachers(plan(), "英语", kMonday, 1);
    const SwapCandidates swaps = swapCandidates(plan(), "高一", "1班", kMonday, 1, "张三", "语文", kMonday);
    datastore::Timetable &grid = session::school().timetable();
    for (int i = 0; i < grid.Count(); ++i)
        if (grid.ItemAt(i) == "__")
            grid.SetItemAt(i, QString());
    EXPECT_EQ(FindClassTeachers(plan(), "高一", "1班", "张三", kMonday, 1, true), byClass);
    EXPECT_EQ(FindSubjectTeachers(plan(), "英语", kMonday, 1), bySubject);
    EXPECT_EQ(swapCandidates(plan(), "高一", "1班", kMonday, 1, "张三", "语文", kMonday), swaps);
}

TEST_F(ExampleSchool, SwapPartnersAreLessonsOfTheClassBothTeachersCanTrade)
{
    // Out: the fixed 班会, 体育 at Monday 3 (张三 teaches 3班 then), 数 (blocked at
    // Monday 1) and 张三's own 语文.
    EXPECT_EQ(shown(swapCandidates(plan(), "高一", "1班", kMonday, 1, "张三", "语文", kMonday)),
              "李四-数学-1-2|钱七-英语-1-4|钱七-英语-2-1");
}

TEST(SubstituteCandidates, SortByCountThenTeacher)
{
    SubstituteCandidates list{{"乙", "1班", "数学", 2}, {"丙", "1班", "英语", 10}, {"甲", "2班", "数学", 2}};
    sortSubstitutes(list);
    EXPECT_EQ(shown(list), "甲-2班-数学-2|乙-1班-数学-2|丙-1班-英语-10");
}

namespace {

// 1班: 张三 teaches 语文 on Monday 1, Jean-Luc 数学 on Tuesday 1.
class HyphenatedTeacher : public SubstitutesFixture {
protected:
    void SetUp() override
    {
        for (const char *s : {"语文", "数学"})
            school.subject("高一", s, 4, 0, "主");
        lesson("1班", 1, 1, "语文", "张三");
        lesson("1班", 2, 1, "数学", "Jean-Luc");
        start();
    }
};

} // namespace

// A teacher whose name holds "-" is one teacher from the lists to the picked row.
TEST_F(HyphenatedTeacher, StaysOneTeacherFromTheListsToThePickedRow)
{
    const SwapCandidates swaps = swapCandidates(plan(), "高一", "1班", kMonday, 1, "张三", "语文", kMonday);
    ASSERT_EQ(swaps, (SwapCandidates{{"Jean-Luc", "数学", 2, 1}}));
    QStringList swapRow(col::NewDate + 1);
    pickSwapPartner(swapRow, swaps.front(), kMonday);
    EXPECT_EQ(swapRow.mid(col::Partner, 5), (QStringList{"Jean-Luc", "数学", "2", "1", "2014-3-11"}));

    RowCandidates subs;
    subs.substitutes = FindClassTeachers(plan(), "高一", "1班", "张三", kMonday, 1, false);
    ASSERT_EQ(subs.substitutes, (SubstituteCandidates{{"Jean-Luc", "1班", "数学", 0}}));
    GridRows rows{leaveHeaders(LeaveMode::Substitute),
                  {"1", "高一", "1班", "1", "1", "张三", "语文", "2014/3/10", "", "", "", ""}};
    autoSubstitute(rows, {subs});
    EXPECT_EQ(rows[1].mid(col::SubTeacher), (QStringList{"Jean-Luc", "1班", "数学", "0"}));
}
