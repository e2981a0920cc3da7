// A finished run keeps the rules it can and names those it breaks: lessons only in
// periods their class's day has, exactly the weekly count of every class, days off
// kept free, and lessons in a teacher-unavailable or blocked time moved away or named.

#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine/breaches.h"
#include "engine/clashes.h"
#include "engine_fixture.h"
#include "session/school.h"

using namespace Module2;

namespace {

int scalar(const QString &sql, const QVariantList &values = {})
{
    auto rs = Module1::OpenRecordset(sql, values);
    return rs && rs->RecordCount() ? rs->TextAt(0, 0).toInt() : -1;
}

int placed(const QString &grade, const QString &cls, const QString &subject)
{
    return scalar("select count(*) from 课表 where 年级=? and 班级=? and 科目=?", {grade, cls, subject});
}

} // namespace

class KeptRules : public EngineFixture {
protected:
    engine::RunResult run()
    {
        engine::QuietReporter reporter;
        engine::RunResult result = session::school().schedule(reporter);
        EXPECT_EQ(result.outcome, engine::RunResult::Outcome::Finished);
        status = engine::statusText(result);
        return result;
    }
    QString status;
};

// A届 has 6 periods every day, B届 only 5 on 星期一, so B届's grid has a sixth cell
// on 星期一. 李002's chain runs with A届's day; B届3班's double must not move to 5-6.
TEST_F(KeptRules, NoChainMovesALessonPastTheEndOfItsDay)
{
    school.week("A届", {6}, 4, 2)
        .day("B届", 1, 5, 4, 1)
        .day("B届", 2, 6, 4, 2)
        .teach("A届", "1班", "数学", "李002")
        .teach("B届", "3班", "数学", "李002")
        .teach("B届", "3班", "语文", "Y");
    start();
    ASSERT_TRUE(grid().Exists("B届_3班_1_6"));
    put("3班", 1, 1, "数学_李002_连堂课", "B届");
    put("3班", 1, 2, "数学_李002_连堂课", "B届");
    put("3班", 1, 3, "语文_Y_固定科目", "B届");
    put("3班", 1, 4, "语文_Y_固定科目", "B届");
    const QStringList before = day("3班", 1, 6, "B届");
    s().SwapWithinDay("B届", "3班", "数学", "李002", 1, 1, 6, true);
    EXPECT_EQ(day("3班", 1, 6, "B届"), before);
    EXPECT_TRUE(s().IsCellLocked("B届", "3班", 1, 6, {}));
    EXPECT_FALSE(s().IsCellLocked("B届", "3班", 2, 6, {}));
}

// 星期三 has no lessons: the week still runs to 星期五.
TEST_F(KeptRules, ADayWithoutLessonsIsNotTheEndOfTheWeek)
{
    school.week("高一", {4, 4, 0, 4, 4}, 2, 2).subject("高一", "语文", 4, 0).subject("高一", "数学", 4, 1);
    for (const char *cls : {"1班", "2班"})
        school.teach("高一", cls, "语文", "A").teach("高一", cls, "数学", "B");
    ASSERT_TRUE(school.write());
    const engine::RunResult result = run();
    EXPECT_EQ(session::school().rules().GetPeriodInfo("高一", 1, 5), 5);
    EXPECT_EQ(scalar("select count(*) from 课表 where 星期=5"), 2 * 4);
    EXPECT_EQ(scalar("select count(*) from 课表 where 星期=3 and 科目<>''"), 0);
    EXPECT_TRUE(result.gaps.empty()) << status.toStdString();
    EXPECT_EQ(result.lessonsPlaced, 2 * 8);
}

// Each class gets exactly its weekly count of a subject, and its own grade's doubles.
TEST_F(KeptRules, EveryClassGetsItsWeeklyCount)
{
    struct Count {
        const char *grade, *cls;
        int lessons, doubleCells;
    };
    struct Case {
        const char *what;
        std::vector<std::tuple<const char *, int, int>> subjects; // grade, weekly 物理, doubles
        const char *combined;                                     // 合班班级 of 高一, or nullptr
        std::vector<Count> counts;
    } cases[] = {
        {"combined row of a subject with doubles", {{"高一", 4, 1}}, "1班;2班", {{"高一", "1班", 4, 2}, {"高一", "2班", 4, 2}}},
        {"other counts in another grade", {{"高一", 3, 1}, {"高二", 4, 2}}, nullptr, {{"高一", "1班", 3, 2}, {"高二", "1班", 4, 4}}},
        {"no doubles in another grade", {{"高一", 4, 2}, {"高二", 3, 0}}, nullptr, {{"高一", "1班", 4, 4}, {"高二", "1班", 3, 0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *table : {"每天课时", "科目课时", "教师课程", "合班科目"})
            ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("delete from ") + table));
        testsupport::SchoolBuilder builder;
        for (const auto &[grade, weekly, doubles] : c.subjects)
            builder.week(grade, {6, 6, 6, 6, 6}, 4, 2).subject(grade, "物理", weekly, doubles);
        for (const Count &n : c.counts)
            builder.teach(n.grade, n.cls, "物理", "W");
        if (c.combined)
            builder.combined("高一", "物理", c.combined);
        ASSERT_TRUE(builder.write());
        const engine::RunResult result = run();
        for (const Count &n : c.counts) {
            EXPECT_EQ(placed(n.grade, n.cls, "物理"), n.lessons) << n.grade << n.cls;
            EXPECT_EQ(scalar("select count(*) from 课表 where 年级=? and 班级=? and 状态='连堂课'", {n.grade, n.cls}),
                      n.doubleCells)
                << n.grade << n.cls;
        }
        EXPECT_TRUE(result.gaps.empty()) << status.toStdString();
    }
}

// 刘004 may teach only in periods 1-3, which hold all 物理 lessons of both classes
// only if the repairs move what placement had to put elsewhere.
TEST_F(KeptRules, LessonsInAnUnavailableTimeAreMovedOrNamed)
{
    school.week("高一", {7, 7, 7, 7, 7, 7}, 4, 3)
        .subject("高一", "物理", 7, 0)
        .subject("高一", "化学", 7, 0)
        .unavailable("刘004", 1, 6, 4, 7);
    for (const char *cls : {"1班", "2班"})
        school.teach("高一", cls, "物理", "刘004").teach("高一", cls, "化学", "陈005");
    ASSERT_TRUE(school.write());
    const engine::RunResult result = run();
    const int inUnavailable = scalar("select count(*) from 课表 where 教师='刘004' and 节数>=4");
    EXPECT_EQ(result.lessonsInUnavailableTime, inUnavailable);
    EXPECT_EQ(inUnavailable, 0) << status.toStdString();
    EXPECT_TRUE(result.gaps.empty()) << status.toStdString();
}

// What is left is named, and the run does not say a plain "完成!".
TEST_F(KeptRules, LessonsLeftInAForbiddenTimeAreNamed)
{
    // Two periods a week: 体育 is fixed in its blocked time, 刘 cannot teach at all.
    school.week("高一", {1, 1}, 1, 0)
        .subject("高一", "物理", 1, 0)
        .subject("高一", "体育", 1, 0)
        .fixed("高一", "1班", 1, 1, "体育")
        .blocked("高一", "1班", "体育", 1, 2, 1, 1)
        .unavailable("刘", 1, 2, 1, 1)
        .teach("高一", "1班", "物理", "刘")
        .teach("高一", "1班", "体育", "王");
    ASSERT_TRUE(school.write());
    const engine::RunResult result = run();
    EXPECT_EQ(result.lessonsInUnavailableTime, 1);
    EXPECT_EQ(result.lessonsInBlockedTime, 1);
    EXPECT_EQ(status.section("\r\n", 0, 4),
              "\r\n\r\n   自动排课完成!您的课表有冲突,请打开课表进行手动调整!"
              "\r\n   1 节课排在教师不能上课的时间：高一1班 物理 星期二第1节"
              "\r\n   1 节课排在固定不安排的时间：高一1班 体育 星期一第1节");
    EXPECT_EQ(CheckConflicts(session::school().rules(), session::school().timetable()).Count(), 2);
}

TEST(Breaches, TextNamesTheFirstFewOfEachKind)
{
    using Kind = engine::Breach::Kind;
    EXPECT_TRUE(engine::describeBreaches({}).isEmpty());
    const std::vector<engine::Breach> breaches = {
        {Kind::TeacherUnavailable, "高一", "1", "物理", "T1", 3, 6}, {Kind::Blocked, "高一", "2班", "体育", "P", 1, 1},
        {Kind::TeacherUnavailable, "高一", "高一2", "物理", "T1", 3, 7}, {Kind::TeacherUnavailable, "高二", "1班", "物理", "T2", 5, 1},
    };
    EXPECT_EQ(engine::describeBreaches(breaches, 2),
              QStringList({"3 节课排在教师不能上课的时间：高一1 物理 星期三第6节，高一2 物理 星期三第7节 等",
                           "1 节课排在固定不安排的时间：高一2班 体育 星期一第1节"}));
    engine::RunResult result;
    result.outcome = engine::RunResult::Outcome::Finished;
    result.breaches = {breaches[1]};
    EXPECT_EQ(engine::statusText(result), "\r\n\r\n   自动排课完成!您的课表有冲突,请打开课表进行手动调整!"
                                          "\r\n   1 节课排在固定不安排的时间：高一2班 体育 星期一第1节\r\n\r\n   共用时：0.0秒");
}
