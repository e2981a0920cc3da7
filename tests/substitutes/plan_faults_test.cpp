// The saved plan judged from every side on the example school: a lesson swapped into
// a saved leave, a substitute or partner whose own lesson is swapped to the time they
// cover, and the leave listed again and saved to mend it.

#include "substitutes_fixture.h"

#include "session/timetable_store.h"
#include "substitutes/leave_grid.h"
#include "substitutes/leave_records.h"
#include "substitutes/lesson_plan.h"
#include "substitutes/notices.h"
#include "substitutes/plan_judgement.h"
#include "substitutes/proposals.h"
#include "support/table_rows.h"

using namespace substitutes;

namespace {

const QDate kMonday(2014, 3, 10), kTuesday(2014, 3, 11);

SaveResult save(LeaveMode mode, const GridRows &rows, const QString &teacher, const QDate &day)
{
    const std::optional<LessonPlan> week = LessonPlan::load();
    return week ? saveLeaveRecords(mode, rows, {teacher, day, day, "因请病假", LeaveRange{}}, *week)
                : SaveResult{SaveResult::Failed, "week unreadable"};
}

// 张三's Monday 1班 语文 at period 1 given to 钱七, by a cover or by a swap with her
// Tuesday 1班 英语; his 3班 语文 at period 3 is left unarranged.
GridRows mondayRows(LeaveMode mode)
{
    if (mode == LeaveMode::Substitute)
        return {leaveHeaders(mode), {"1", "高一", "1班", "1", "1", "张三", "语文", "2014/3/10", "钱七", "1班", "英语", "3"}};
    return {leaveHeaders(mode),
            {"1", "高一", "1班", "1", "1", "张三", "语文", "", "2014/3/10", "钱七", "英语", "2", "1", "2014-3-11"}};
}

std::vector<QStringList> lessonRecords()
{
    std::vector<QStringList> out;
    for (const QStringList &row : testsupport::tableRows("调代课表")) {
        if (row[5].toInt() > 0) // 节数
            out.push_back({row[6], row[3], row[8].left(10), row[5]});
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST_F(ExampleSchool, ALessonSwappedIntoASavedLeaveIsNamedMarkedAndOfferedAgain)
{
    // 张三 has no lesson on Tuesday: his leave is stored alone.
    ASSERT_EQ(save(LeaveMode::Substitute, {leaveHeaders(LeaveMode::Substitute)}, "张三", kTuesday).status,
              SaveResult::LeaveOnly);
    const SavedPlanWatch watch;
    // 1班: Monday 语文 (张三) trades places with Tuesday 英语 (钱七).
    ASSERT_TRUE(session::timetableStore().swap("高一", "1班", 1, 1, 2, 1));
    const platform::LongList said = watch.afterChange();
    EXPECT_TRUE(said.text.contains("张三 请假 2014-03-11 至 2014-03-11: 1班 语文 2014-03-11 第1节 没有人代课或调课"))
        << said.text.toStdString();
    EXPECT_TRUE(said.text.contains("“临时调课代课”")) << "says what to do";
    EXPECT_EQ(SavedPlanWatch().afterChange().text, "") << "said once";
    EXPECT_EQ(judgeSavedPlan().value().marks().value(1), "请假中有课程没有安排: 1班 语文 2014-03-11 第1节");

    // The leave listed again offers that lesson; saving it stores it alone.
    std::optional<LessonPlan> week = LessonPlan::load();
    LeaveRequest request{LeaveMode::Substitute, "张三", kTuesday, kTuesday, 1, 4};
    LeaveListing listed = listLeaveLessons(request, *week);
    ASSERT_EQ(listed.rows.size(), 2u);
    autoSubstitute(listed.rows, listed.candidates);
    EXPECT_EQ(saveLeaveRecords(LeaveMode::Substitute, listed.rows, {"张三", kTuesday, kTuesday, "因请病假"}, *week).status,
              SaveResult::Saved);
    EXPECT_EQ(lessonRecords().size(), 1u);
    const PlanJudgement judged = judgeSavedPlan().value();
    EXPECT_TRUE(judged.untrue.empty() && judged.uncovered.empty());
}

TEST_F(ExampleSchool, ASubstituteOrPartnerSwappedIntoTheTimeTheyCoverIsNamedWithWhy)
{
    for (const LeaveMode mode : {LeaveMode::Substitute, LeaveMode::Swap}) {
        SCOPED_TRACE(typeName(mode).toStdString());
        ASSERT_EQ(save(mode, mondayRows(mode), "张三", kMonday).status, SaveResult::Saved);
        const SavedPlanWatch watch;
        // 2班: 钱七's 英语 at period 3 swapped to period 1, the time she covers in 1班.
        ASSERT_TRUE(session::timetableStore().swap("高一", "2班", 1, 1, 1, 3));
        const platform::LongList said = watch.afterChange();
        const QString why = "钱七 此时在2班上英语(2014-03-10 第1节,课表)";
        EXPECT_TRUE(said.text.contains(QString("编号1 %1 张三 1班 语文 2014-03-10 第1节: ").arg(typeName(mode)) + why))
            << said.text.toStdString();
        // The record moves nothing now: the lesson is his again, uncovered, and offered;
        // his 3班 lesson was unarranged before the change and is not named by it.
        EXPECT_TRUE(said.text.contains("1班 语文 2014-03-10 第1节 没有人代课或调课")) << said.text.toStdString();
        EXPECT_FALSE(said.text.contains("3班")) << said.text.toStdString();
        const PlanJudgement judged = judgeSavedPlan().value();
        EXPECT_EQ(judged.marks().value(1),
                  why + "; 请假中有课程没有安排: 1班 语文 2014-03-10 第1节、3班 语文 2014-03-10 第3节");
        EXPECT_EQ(judged.untrueReasons().keys(), QList<int>{1});

        // Listed again and saved: the untrue record is replaced, nothing is stored twice.
        std::optional<LessonPlan> week = LessonPlan::load();
        LeaveListing listed = listLeaveLessons({LeaveMode::Substitute, "张三", kMonday, kMonday, 1, 4}, *week);
        ASSERT_EQ(listed.rows.size(), 3u);
        EXPECT_EQ(listed.rows[1][col::Class] + listed.rows[2][col::Class], "1班3班");
        listed.rows[1][col::SubTeacher] = "王五";
        listed.rows[2][col::SubTeacher] = "孙八";
        const SaveResult again =
            saveLeaveRecords(LeaveMode::Substitute, listed.rows, {"张三", kMonday, kMonday, "因请病假"}, *week);
        ASSERT_EQ(again.status, SaveResult::Saved) << again.error.toStdString();
        EXPECT_EQ(again.replaced.size(), 1);
        QStringList ids;
        for (const QStringList &row : testsupport::tableRows("调代课表"))
            ids << row[0];
        EXPECT_EQ(ids, (QStringList{"2", "3"})) << "no new record takes the number of the one it replaces";
        EXPECT_EQ(lessonRecords(), (std::vector<QStringList>{{"张三", "1班", "2014-03-10", "1"},
                                                            {"张三", "3班", "2014-03-10", "3"}}));
        const PlanJudgement mended = judgeSavedPlan().value();
        EXPECT_TRUE(mended.untrue.empty() && mended.uncovered.empty());
        // The same rows once more store nothing: every lesson has its record.
        week = LessonPlan::load();
        EXPECT_EQ(saveLeaveRecords(LeaveMode::Substitute, listed.rows, {"张三", kMonday, kMonday, "因请病假"}, *week)
                      .status,
                  SaveResult::AlreadyRecorded);

        ASSERT_TRUE(session::timetableStore().swap("高一", "2班", 1, 1, 1, 3));
        ASSERT_TRUE(clearRecords());
    }
}
