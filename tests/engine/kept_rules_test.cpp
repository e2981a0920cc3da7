// A finished run keeps the rules it can and names those it breaks: lessons only in
// periods their class's day has, exactly the weekly count of every class, days off
// kept free, and lessons in a teacher-unavailable or blocked time moved away or named.

#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine/breaches.h"
#include "engine/clashes.h"
#include "engine_fixture.h"
#include "session/school.h"

#include <functional>

using namespace Module2;

namespace {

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

// A rule row that cannot act does not stop the run: the run leaves it out and names it
// with its table, row and value, never under a plain "完成!". Two grades of two
// classes, days of 6 periods, 数学 6 and 物理 4 a week.
TEST_F(KeptRules, RowsThatCannotActAreLeftOutAndNamed)
{
    struct Case {
        const char *what;
        std::function<void(testsupport::SchoolBuilder &)> rules;
        QStringList named; // one line each
        const char *kept;  // a count that the rows that act leave at 0
    } cases[] = {
        {"whole-school marker as grade", [](auto &b) { b.blocked("全校", "全年级", "数学", 1, 5, 1, 2); },
         {"固定不安排表第 1 行（编号 1）“年级”：“全校”只用于固定科目"}, nullptr},
        {"whole-school marker as class", [](auto &b) { b.blocked("高一", "全校", "数学", 1, 5, 1, 2); },
         {"固定不安排表第 1 行（编号 1）“班级”：“全校”"}, nullptr},
        {"unknown grade", [](auto &b) { b.blocked("高四", "全年级", "数学", 1, 5, 1, 2); },
         {"固定不安排表第 1 行（编号 1）“年级”：“高四”"}, nullptr},
        {"subject with a blank", [](auto &b) { b.blocked("高一", "全年级", "数 学", 1, 5, 1, 2); },
         {"固定不安排表第 1 行（编号 1）“科目”：“数 学”"}, nullptr},
        {"class of another grade", [](auto &b) { b.blocked("高一", "高二1班", "数学", 1, 5, 1, 2); },
         {"固定不安排表第 1 行（编号 1）“班级”：“高二1班”"}, nullptr},
        {"teacher typo", [](auto &b) { b.unavailable("数学高一1斑", 1, 5, 1, 2); },
         {"教师特定安排表第 1 行（编号 1）“教师”：“数学高一1斑”"}, nullptr},
        {"group of separators only",
         [](auto &b) { b.group("理科", ",、/").blocked("高一", "全年级", "理科", 1, 5, 1, 2); },
         {"组合科目表第 1 行（编号 1）“科目”：没有填写科目", "固定不安排表第 1 行（编号 1）“科目”：组合“理科”中没有"}, nullptr},
        // Rules that cannot change the timetable once stopped the run.
        {"group used by no block", [](auto &b) { b.group("文科", "物理,历史"); },
         {"组合科目表第 1 行（编号 1）“科目”：“历史”不是"}, nullptr},
        {"group with an unknown piece",
         [](auto &b) { b.group("理科", "物理,历史").blocked("高一", "全年级", "理科", 1, 5, 1, 2); },
         {"组合科目表第 1 行（编号 1）“科目”：“历史”不是"},
         "select count(*) from 课表 where 年级='高一' and 科目='物理' and 节数<=2"},
        {"combined list with a class the school lacks", [](auto &b) { b.combined("高一", "物理", "1班;2班;9班"); },
         {"合班科目表第 1 行（编号 1）“合班班级”：“9班”不是"},
         "select count(*) < 2 from 课表 where 年级='高一' and 状态='合班课'"},
        {"block past the longest day", [](auto &b) { b.blocked("高一", "全年级", "数学", 1, 5, 5, 7); },
         {"固定不安排表第 1 行（编号 1）“至几节”：节次应为 1 到 6（每天课时中“高一”每天最多 6 节），“7”超出了当天的最后一节"},
         "select count(*) from 课表 where 年级='高一' and 科目='数学' and 节数>=5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &table : {"每天课时", "科目课时", "教师课程", "组合科目", "合班科目", "固定不安排", "教师特定安排"})
            ASSERT_TRUE(Module1::ExecuteSql("delete from " + table));
        testsupport::SchoolBuilder builder;
        for (const char *grade : {"高一", "高二"}) {
            builder.week(grade, {6, 6, 6, 6, 6}, 4, 2).subject(grade, "数学", 6, 0).subject(grade, "物理", 4, 0);
            for (const char *cls : {"1班", "2班"})
                builder.teach(grade, cls, "数学", QStringLiteral("数学%1%2").arg(grade, cls)).teach(grade, cls, "物理", "甲");
        }
        c.rules(builder);
        ASSERT_TRUE(builder.write());
        dialogs.clear();
        const engine::RunResult result = run();
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
        EXPECT_EQ(result.rulesLeftOut.size(), c.named.size()) << result.rulesLeftOut.join('\n').toStdString();
        EXPECT_FALSE(status.startsWith("\r\n\r\n   自动排课完成!\r\n")) << status.toStdString();
        EXPECT_TRUE(status.contains("排课时略过了下面")) << status.toStdString();
        for (const QString &fragment : c.named)
            EXPECT_TRUE(status.contains(fragment)) << status.toStdString();
        if (c.kept)
            EXPECT_EQ(scalar(c.kept), 0) << status.toStdString();
    }
}
