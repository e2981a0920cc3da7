#include "substitutes_fixture.h"

#include "substitutes/candidates.h"
#include "substitutes/leave_grid.h"
#include "substitutes/lesson_plan.h"
#include "substitutes/proposals.h"

using namespace substitutes;

namespace {

const QDate kMonday(2014, 3, 10);

LessonPlan plan() { return LessonPlan::load().value_or(LessonPlan()); }

} // namespace

TEST_F(ExampleSchool, ClassTeachersAreFreeMainSubjectTeachersOfTheClass)
{
    // Busy at Monday 1: 张三 (the leave lesson), 李四四 and 孙八. 李四 is free although
    // his name is the start of 李四四's; 体育 and 数 are minor ("数" is not "数学").
    // 钱七's Monday 数学 lesson in 3班 counts for her first pair.
    EXPECT_EQ(FindClassTeachers(plan(), "高一", "1班", "张三", kMonday, 1, false),
              (QStringList{"1_李四_1班_数学", "3_钱七_1班_英语"}));
    EXPECT_EQ(FindClassTeachers(plan(), "高一", "1班", "张三", kMonday, 1, true),
              (QStringList{"1_李四_1班_数学", "1_王五_1班_体育", "3_钱七_1班_英语", "0_周九_1班_数", "0_王五_1班_班会"}));
}

TEST_F(ExampleSchool, SubjectTeachersAreListedOncePerClassWithTheirDayTotal)
{
    // 孙八 teaches 英语 but is busy at Monday 1.
    EXPECT_EQ(FindSubjectTeachers(plan(), "英语", kMonday, 1),
              (QStringList{"3_钱七_1班_英语", "3_钱七_2班_英语"}));
    // The absent teacher is busy at the slot of the leave lesson.
    EXPECT_EQ(FindSubjectTeachers(plan(), "语文", kMonday, 1), (QStringList{"1_赵六_2班_语文"}));
    EXPECT_TRUE(FindSubjectTeachers(plan(), "化学", kMonday, 1).isEmpty());
}

TEST_F(ExampleSchool, FreeCellsOfEitherKindGiveTheSameCandidates)
{
    const QStringList byClass = FindClassTeachers(plan(), "高一", "1班", "张三", kMonday, 1, true);
    const QStringList bySubject = FindSubjectTeachers(plan(), "英语", kMonday, 1);
    const QString swaps = swapCandidateList(plan(), "高一", "1班", kMonday, 1, "张三", "语文", kMonday);
    datastore::Timetable &grid = session::school().timetable();
    for (int i = 0; i < grid.Count(); ++i)
        if (grid.ItemAt(i) == "__")
            grid.SetItemAt(i, QString());
    EXPECT_EQ(FindClassTeachers(plan(), "高一", "1班", "张三", kMonday, 1, true), byClass);
    EXPECT_EQ(FindSubjectTeachers(plan(), "英语", kMonday, 1), bySubject);
    EXPECT_EQ(swapCandidateList(plan(), "高一", "1班", kMonday, 1, "张三", "语文", kMonday), swaps);
}

TEST_F(ExampleSchool, SwapPartnersAreLessonsOfTheClassBothTeachersCanTrade)
{
    // Out: the fixed 班会, 体育 at Monday 3 (张三 teaches 3班 then), 数 (blocked at
    // Monday 1) and 张三's own 语文.
    EXPECT_EQ(swapCandidateList(plan(), "高一", "1班", kMonday, 1, "张三", "语文", kMonday),
              "李四-数学-1-2|钱七-英语-1-4|钱七-英语-2-1");
}

TEST(SubstituteCandidateList, SortsByCountThenTeacher)
{
    EXPECT_EQ(substituteCandidateList({"2_乙_1班_数学", "10_丙_1班_英语", "2_甲_2班_数学"}),
              "甲-2班-数学-2|乙-1班-数学-2|丙-1班-英语-10");
    EXPECT_EQ(substituteCandidateList({}), "");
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

// The lists join their fields with "-": a teacher whose name holds one is still one
// teacher when the lists are made and when an entry is picked or proposed.
TEST_F(HyphenatedTeacher, StaysOneTeacherFromTheListsToThePickedRow)
{
    const QString swaps = swapCandidateList(plan(), "高一", "1班", kMonday, 1, "张三", "语文", kMonday);
    EXPECT_EQ(swaps, "Jean-Luc-数学-2-1");
    QStringList swapRow(col::NewDate + 1);
    swapRow[col::Partner] = swaps;
    pickSwapPartner(swapRow, kMonday);
    EXPECT_EQ(swapRow.mid(col::Partner, 5), (QStringList{"Jean-Luc", "数学", "2", "1", "2014-3-11"}));

    const QString subs = substituteCandidateList(FindClassTeachers(plan(), "高一", "1班", "张三", kMonday, 1, false));
    EXPECT_EQ(subs, "Jean-Luc-1班-数学-0");
    GridRows rows{leaveHeaders(LeaveMode::Substitute),
                  {"1", "高一", "1班", "1", "1", "张三", "语文", "2014/3/10", subs, "", "", ""}};
    EXPECT_EQ(pickSubstitute(rows[1]), "Jean-Luc");
    EXPECT_EQ(rows[1].mid(col::SubTeacher), (QStringList{"Jean-Luc", "1班", "数学", "0"}));
    rows[1][col::SubTeacher].clear();
    autoSubstitute(rows, {subs});
    EXPECT_EQ(rows[1].mid(col::SubTeacher), (QStringList{"Jean-Luc", "1班", "数学", "0"}));
}
