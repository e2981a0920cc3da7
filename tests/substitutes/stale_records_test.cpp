// Saved records whose lesson moved in 课表 afterwards: the leave of whoever holds the
// lesson now lists it, the record no longer hands it over, and the record is named.

#include "substitutes_fixture.h"

#include "substitutes/leave_grid.h"
#include "substitutes/lesson_plan.h"
#include "substitutes/plan_judgement.h"
#include "session/timetable_store.h"
#include "support/table_rows.h"

using namespace substitutes;

namespace {

const QDate kMonday(2014, 3, 10);

// The listed lessons of the teacher's Monday leave, as "class period subject".
QStringList mondayLessons(const QString &teacher)
{
    LeaveRequest r;
    r.teacher = teacher;
    r.start = r.end = kMonday;
    r.firstPeriod = 1;
    r.lastPeriod = 4;
    const std::optional<LessonPlan> week = LessonPlan::load();
    if (!week)
        return {"unreadable"};
    QStringList out;
    const GridRows rows = listLeaveLessons(r, *week).rows;
    for (size_t i = 1; i < rows.size(); ++i)
        out << rows[i][col::Class] + " " + rows[i][col::Period] + " " + rows[i][col::Subject];
    return out;
}

// The IDs of the records the saved plan judges untrue.
QSet<int> untrueIds()
{
    QSet<int> ids;
    const PlanJudgement judged = judgeSavedPlan().value();
    for (const UntrueRecord &u : judged.untrue)
        ids.insert(u.record.id);
    return ids;
}

} // namespace

TEST_F(ExampleSchool, ARecordWhoseLessonMovedHidesNoOtherLessonAndIsNamed)
{
    // 张三's Monday 1班 语文 at period 1 covered by 王五 (free then).
    ASSERT_TRUE(testsupport::execute(
        "insert into 调代课表 (调代类型,年级,班级,星期,节数,教师,科目,原上课日期,调课教师,调课科目,调课班级,调课星期,"
        "调课节数,新上课日期,请假原因,请假起始日期,请假结束日期) values ('代课','高一','1班',1,1,'张三','语文',"
        "'2014-03-10','王五','语文','1班',1,1,'2014-03-10','因请病假','2014-03-10','2014-03-10')"));
    ASSERT_EQ(untrueIds(), QSet<int>());
    EXPECT_EQ(mondayLessons("李四"), QStringList{"1班 2 数学"});

    struct Case {
        const char *what;
        std::function<void()> change;
        QString teacher;       // whose leave must list the moved lesson
        QStringList listed;
    };
    const std::vector<Case> cases{
        {"a swap in the timetable window", [] { ASSERT_TRUE(session::timetableStore().swap("高一", "1班", 1, 1, 1, 2)); },
         "李四", {"1班 1 数学"}},
        {"a teacher replaced and run again",
         [] {
             ASSERT_TRUE(testsupport::execute("update 课表 set 教师='新老师' where 班级='1班' and 教师='张三'"));
             session::school().reload();
         },
         "新老师", {"1班 1 语文"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The watch stands where a window begins its change of 课表.
        const SavedPlanWatch watch;
        c.change();
        EXPECT_EQ(mondayLessons(c.teacher), c.listed);
        EXPECT_EQ(untrueIds(), QSet<int>{1});
        const QString said = watch.afterChange().text;
        EXPECT_TRUE(said.contains("编号1 代课 张三 1班 语文 2014-03-10 第1节")) << said.toStdString();
        EXPECT_EQ(SavedPlanWatch().afterChange().text, "") << "said once";
        // The leave of the record still keeps 张三 away; the lesson stays with its holder.
        const std::optional<LessonPlan> week = LessonPlan::load();
        ASSERT_TRUE(week);
        EXPECT_NE(week->absence("张三", kMonday, 3), nullptr);
        EXPECT_TRUE(week->classesOf("王五", kMonday, 1).isEmpty());
        // Put the school back for the next case.
        ASSERT_TRUE(testsupport::execute("update 课表 set 教师='张三' where 教师='新老师'"));
        if (c.teacher == QString("李四"))
            ASSERT_TRUE(session::timetableStore().swap("高一", "1班", 1, 1, 1, 2));
        session::school().reload();
        ASSERT_EQ(untrueIds(), QSet<int>());
    }
}
