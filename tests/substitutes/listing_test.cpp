/*
 * Checks how a teacher's leave becomes a grid of affected lessons and, for each lesson, the
 * teachers who could take it. The tests build a leave request, read the week from the example
 * school's data and compare the listing with literal cells. Row 0 holds the headers, so n lessons
 * give n + 1 rows, while the candidate lists have no header entry and start at the first lesson.
 * The closing test checks the date helpers without the fixture.
 */
#include "candidate_text.h"
#include "substitutes_fixture.h"

#include "substitutes/leave_grid.h"
#include "substitutes/lesson_plan.h"
#include "support/table_rows.h"

using namespace substitutes;
using candidate_text::shown;

namespace {

LeaveRequest request(LeaveMode mode, const QDate &start, const QDate &end, int first = 1, int last = 4)
{
    LeaveRequest r;
    r.mode = mode;
    r.teacher = "张三";
    r.start = start;
    r.end = end;
    r.firstPeriod = first;
    r.lastPeriod = last;
    return r;
}

const QDate kMonday(2014, 3, 10);

// Reads the week afresh on each call, so records a test inserted beforehand count. An unreadable
// week gives no rows and ok false.
LeaveListing list(const LeaveRequest &request)
{
    const std::optional<LessonPlan> week = LessonPlan::load();
    return week ? listLeaveLessons(request, *week) : LeaveListing{{}, {}, false};
}

} // namespace

TEST_F(ExampleSchool, OneDayLeaveListsThatDaysLessonsInTimetableOrder)
{
    const LeaveListing l = list(request(LeaveMode::Substitute, kMonday, kMonday));
    ASSERT_TRUE(l.ok);
    ASSERT_EQ(l.rows.size(), 3u);
    EXPECT_EQ(l.rows[0], leaveHeaders(LeaveMode::Substitute));
    EXPECT_EQ(l.rows[1], (QStringList{"1", "高一", "1班", "1", "1", "张三", "语文", "2014/3/10", "", "", "", ""}));
    EXPECT_EQ(l.rows[2], (QStringList{"2", "高一", "3班", "1", "3", "张三", "语文", "2014/3/10", "", "", "", ""}));
    EXPECT_EQ(shown(l.candidates), (QStringList{"李四-1班-数学-1|钱七-1班-英语-3", "孙八-3班-英语-1"}));
}

TEST_F(ExampleSchool, ListingFollowsDatesPeriodsAndSchoolDays)
{
    // Two weeks: each Monday lesson twice, nothing on the weekend; periods 1 to 2 only.
    const LeaveListing twoWeeks = list(request(LeaveMode::Substitute, kMonday, kMonday.addDays(13), 1, 2));
    // The range ends on Sunday 23 March, and periods 1 to 2 drop the Monday lesson at period 3, so
    // the header and two lessons remain.
    ASSERT_EQ(twoWeeks.rows.size(), 3u);
    EXPECT_EQ(twoWeeks.rows[1][7], "2014/3/10");
    EXPECT_EQ(twoWeeks.rows[2][7], "2014/3/17");
    EXPECT_EQ(twoWeeks.rows[2][0], "2");

    const LeaveListing weekend = list(request(LeaveMode::Substitute, kMonday.addDays(5), kMonday.addDays(6)));
    EXPECT_EQ(weekend.rows.size(), 1u);
    EXPECT_TRUE(weekend.candidates.empty());

    const LeaveListing backwards = list(request(LeaveMode::Substitute, kMonday.addDays(1), kMonday));
    EXPECT_EQ(backwards.rows.size(), 1u);

    LeaveRequest nobody = request(LeaveMode::Substitute, kMonday, kMonday);
    nobody.teacher = "无此人";
    // An unknown teacher gets not even the header row, unlike a leave that merely meets no lesson.
    EXPECT_TRUE(list(nobody).rows.empty());
}

TEST_F(ExampleSchool, SwapLayoutCarriesTheStatusAndPartners)
{
    const LeaveListing l = list(request(LeaveMode::Swap, kMonday, kMonday, 1, 1));
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(l.rows[0].size(), 14);
    // The swap layout has an extra cell at index 7, which moves the date to index 8.
    EXPECT_EQ(l.rows[1], (QStringList{"1", "高一", "1班", "1", "1", "张三", "语文", "", "2014/3/10", "", "", "", "",
                                      ""}));
    // The last two numbers are weekday and period: 钱七-英语-2-1 is her Tuesday lesson at period 1.
    EXPECT_EQ(shown(l.candidates), QStringList{"李四-数学-1-2|钱七-英语-1-4|钱七-英语-2-1"});
}

TEST_F(ExampleSchool, SameSubjectCandidatesWhenAskedFor)
{
    LeaveRequest r = request(LeaveMode::Substitute, kMonday, kMonday, 1, 1);
    r.sameClass = false;
    EXPECT_EQ(shown(list(r).candidates), QStringList{"赵六-2班-语文-1"});
}

TEST_F(ExampleSchool, CandidatesLeaveOutTeachersTakenBySavedRecords)
{
    // 钱七 is on leave on Monday and 孙八 covers her 2班 lesson at period 3.
    ASSERT_TRUE(testsupport::execute(
        "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,调课星期,"
        "调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values ('代课','高一','2班',1,3,'钱七','英语',"
        "'2014-03-10','孙八','英语','3班',1,3,'2014-03-10','因请病假','2014-03-10','2014-03-10')"));
    const LeaveListing sub = list(request(LeaveMode::Substitute, kMonday, kMonday));
    // 钱七 drops out of the first lesson and 孙八 out of the second, which keeps an empty entry so the
    // lists still match the rows.
    EXPECT_EQ(shown(sub.candidates), (QStringList{"李四-1班-数学-1", ""}));
    const LeaveListing swap = list(request(LeaveMode::Swap, kMonday, kMonday, 1, 1));
    // Her Tuesday offer goes too, because taking it would have her teach on Monday, when she is on
    // leave.
    EXPECT_EQ(shown(swap.candidates), QStringList{"李四-数学-1-2"});
    // A week later nothing is taken.
    const LeaveListing later = list(request(LeaveMode::Substitute, kMonday.addDays(7), kMonday.addDays(7)));
    EXPECT_EQ(shown(later.candidates), (QStringList{"李四-1班-数学-1|钱七-1班-英语-3", "孙八-3班-英语-1"}));
}

TEST(LeaveDates, GridDatesReadInBothForms)
{
    EXPECT_EQ(parseGridDate("2014/3/9"), QDate(2014, 3, 9));
    EXPECT_EQ(parseGridDate("2014-3-9"), QDate(2014, 3, 9));
    EXPECT_EQ(parseGridDate("2014-03-09"), QDate(2014, 3, 9));
    EXPECT_FALSE(parseGridDate("").isValid());
    EXPECT_FALSE(parseGridDate("星期三").isValid());
    // Wednesday 2014-3-12: the next Friday, Wednesday and Monday.
    EXPECT_EQ(nextWeekday(QDate(2014, 3, 12), 5), QDate(2014, 3, 14));
    // The result lies strictly after the given day, so Wednesday to Wednesday moves a full week,
    // from the 12th to the 19th.
    EXPECT_EQ(nextWeekday(QDate(2014, 3, 12), 3), QDate(2014, 3, 19));
    EXPECT_EQ(nextWeekday(QDate(2014, 3, 12), 1), QDate(2014, 3, 17));
    EXPECT_EQ(nextWeekday(QDate(2014, 3, 16), 1), QDate(2014, 3, 17));
}
