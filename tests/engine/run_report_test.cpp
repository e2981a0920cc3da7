// What a run says about its result: lessons left over or placed too often, names in
// 合班班级 that are not classes, the double-lesson order, the elapsed time.

#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine/clashes.h"
#include "engine/lesson_balance.h"
#include "engine_fixture.h"
#include "session/school.h"

#include <map>

using namespace Module2;

TEST(RunReport, SecondsRoundHalvesAwayFromZero)
{
    const std::pair<qint64, QString> cases[] = {
        {0, "0.0"}, {49, "0.0"}, {50, "0.1"}, {149, "0.1"}, {150, "0.2"}, {250, "0.3"}, {999, "1.0"}, {12345, "12.3"},
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(engine::formatSeconds(ms), text) << ms;
}

TEST(RunReport, GapsNameTheFirstFewAndCountAll)
{
    using engine::LessonGap;
    EXPECT_EQ(engine::describeGaps({}), "");
    const std::vector<LessonGap> gaps = {
        {"高一", "1班", "语文", 6, 5}, {"高一", "高一2", "数学", 6, 4}, {"高二", "1班", "体育", 2, 3}, {"高二", "2班", "英语", 4, 3},
    };
    EXPECT_EQ(engine::describeGaps(gaps),
              "未排上 4 节，多排 1 节：高一1班 语文 少 1 节，高一2 数学 少 2 节，高二1班 体育 多 1 节 等 4 处");
    EXPECT_EQ(engine::describeGaps({gaps[2]}), "多排 1 节：高二1班 体育 多 1 节");
    const engine::GapTotals t = engine::totals(gaps);
    EXPECT_EQ(t.unplaced, 4);
    EXPECT_EQ(t.overPlaced, 1);
}

class RunReportSchool : public EngineFixture {
protected:
    QString run()
    {
        engine::QuietReporter reporter;
        const engine::RunResult result = session::school().schedule(reporter);
        EXPECT_EQ(result.outcome, engine::RunResult::Outcome::Finished);
        return engine::statusText(result);
    }
    // The engine without the check a user's run passes first, for schools that check
    // refuses: what the engine places, it still reports.
    QString runEngineOnly(std::vector<engine::LessonGap> &gaps)
    {
        engine::QuietReporter reporter;
        const auto rules = datastore::RuleSet::Load(Module1::SharedDatabase());
        datastore::Timetable grid;
        const engine::RunResult result = Module2::AutoSchedule(*rules, grid, reporter);
        EXPECT_EQ(result.outcome, engine::RunResult::Outcome::Finished);
        gaps = result.gaps;
        return engine::statusText(result);
    }
    std::vector<engine::LessonGap> gaps() { return engine::lessonGaps(session::school().rules(), shown()); }
    datastore::Timetable &shown() { return session::school().timetable(); }
    int placed(const QString &grade, const QString &cls, const QString &subject)
    {
        auto rs = Module1::OpenRecordset("select count(*) from 课表 where 年级=? and 班级=? and 科目=?",
                                         {grade, cls, subject});
        return rs ? rs->TextAt(0, 0).toInt() : -1;
    }
};

// 高一1 asks for 7 lessons in a week of 6; A's double of 语文 in 高一 takes no part in
// 高二1, where the week asks for one single lesson; 高二1's first lesson day is full,
// and holds one fixed 英语 more than the week's count, which a user's run refuses.
TEST_F(RunReportSchool, CompletionTextNamesLessonsMissingAndPlacedTooOften)
{
    school.week("高一", {3, 3}, 2, 1)
        .week("高二", {3, 3}, 2, 1)
        .subject("高一", "语文", 4, 1, "主")
        .subject("高一", "数学", 3, 0, "主")
        .subject("高二", "语文", 1, 0, "主")
        .subject("高二", "英语", 3, 0, "主")
        .fixed("高二", "高二1", 1, 1, "英语")
        .fixed("高二", "高二1", 1, 2, "英语")
        .fixed("高二", "高二1", 1, 3, "英语")
        .fixed("高二", "高二1", 2, 1, "英语")
        .teach("高一", "高一1", "语文", "A")
        .teach("高一", "高一1", "数学", "B")
        .teach("高二", "高二1", "语文", "A")
        .teach("高二", "高二1", "英语", "C");
    ASSERT_TRUE(school.write());
    engine::QuietReporter reporter;
    EXPECT_EQ(session::school().schedule(reporter).outcome, engine::RunResult::Outcome::Failed);
    std::vector<engine::LessonGap> gaps;
    const QString status = runEngineOnly(gaps);
    std::map<QString, engine::LessonGap> byClass; // their order follows the class collation
    for (const engine::LessonGap &gap : gaps)
        byClass[gap.cls] = gap;
    ASSERT_EQ(byClass.size(), 2u);
    EXPECT_EQ(byClass["高二1"].missing(), -1);
    EXPECT_EQ(placed("高二", "高二1", "英语"), 4);
    EXPECT_EQ(placed("高二", "高二1", "语文"), 1);
    const engine::LessonGap &shortOne = byClass["高一1"];
    EXPECT_EQ(shortOne.missing(), 1);
    EXPECT_EQ(placed("高一", "高一1", shortOne.subject), shortOne.placed);
    EXPECT_TRUE(status.startsWith("\r\n\r\n   自动排课完成!")) << status.toStdString();
    const QString line = status.section("\r\n", 3, 3);
    EXPECT_TRUE(line.startsWith("   未排上 1 节，多排 1 节：")) << line.toStdString();
    EXPECT_TRUE(line.contains("高二1 英语 多 1 节")) << line.toStdString();
    EXPECT_TRUE(line.contains(QString("高一1 %1 少 1 节").arg(shortOne.subject))) << line.toStdString();
    EXPECT_TRUE(status.section("\r\n", 5).startsWith("   共用时：")) << status.toStdString();
}

// One teacher of 语文 in two grades asking 7 and 6 lessons with one double: the run
// takes the larger count, whatever order SQLite reads the rows in.
TEST_F(RunReportSchool, TeacherWithTwoWeeklyCountsGetsEveryLessonOfBoth)
{
    for (const char *grade : {"高一", "高二"})
        school.week(grade, {8, 8, 8, 8, 8}, 4, 4).teach(grade, QString(grade) + "1", "语文", "A");
    school.subject("高一", "语文", 7, 1, "主").subject("高二", "语文", 6, 1, "主");
    ASSERT_TRUE(school.write());
    const QString status = run();
    EXPECT_TRUE(gaps().empty()) << status.toStdString();
    EXPECT_EQ(placed("高一", "高一1", "语文"), 7);
    EXPECT_EQ(placed("高二", "高二1", "语文"), 6);
}

TEST_F(RunReportSchool, NamesInCombinedClassesThatAreNotClassesCreateNone)
{
    school.week("高一", {4, 4}, 2, 2)
        .week("高二", {4, 4}, 2, 2)
        .subject("高一", "体育", 2, 0)
        .subject("高二", "体育", 2, 0)
        .combined("高一", "体育", "1班; 2班 ;;3班;4班");
    for (const char *cls : {"1班", "2班"})
        school.teach("高一", cls, "体育", "P");
    school.teach("高二", "3班", "体育", "Q"); // a class of another grade
    ASSERT_TRUE(school.write());
    const QString status = run();
    auto classes = Module1::OpenRecordset("select distinct 年级||班级 from 课表 order by 1");
    ASSERT_TRUE(classes);
    QStringList names;
    for (int r = 0; r < classes->RecordCount(); ++r)
        names << classes->TextAt(r, 0);
    EXPECT_EQ(names, QStringList({"高一1班", "高一2班", "高二3班"}));
    EXPECT_EQ(placed("高一", "1班", "体育"), 2);
    EXPECT_EQ(placed("高一", "2班", "体育"), 2);
    auto combined = Module1::OpenRecordset("select count(*) from 课表 where 状态='合班课'");
    EXPECT_EQ(combined->TextAt(0, 0), "2") << "1班 and 2班 share one lesson";
    EXPECT_TRUE(shown().Clashes().isEmpty());
    EXPECT_TRUE(CheckConflicts(session::school().rules(), shown()).isEmpty());
    // The run names what it left out in its completion text, not in a box of its own.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    EXPECT_TRUE(status.contains("自动排课完成!")) << status.toStdString();
    EXPECT_TRUE(status.contains("合班科目表第 1 行（编号 1）“合班班级”：“4班”不是教师课程中的班级")) << status.toStdString();
    EXPECT_TRUE(status.contains("合班科目表第 1 行（编号 1）“合班班级”：“3班”不是“高一”的班级")) << status.toStdString();
}

// Two 合班 rows of 英语 share 1班 and 3班: the run gives each its combined lesson and
// counts neither as a clash.
TEST_F(RunReportSchool, OverlappingCombinedRowsEachGetTheirLessonAndNoClash)
{
    school.week("高一", {3, 3}, 2, 1)
        .subject("高一", "英语", 2, 0)
        .combined("高一", "英语", "1班;3班")
        .combined("高一", "英语", "1班;2班;3班");
    for (const char *cls : {"1班", "2班", "3班"})
        school.teach("高一", cls, "英语", "英");
    ASSERT_TRUE(school.write());
    const QString status = run();
    EXPECT_EQ(status.section("\r\n", 2, 2), "   自动排课完成!");
    EXPECT_TRUE(shown().Clashes().isEmpty());
    EXPECT_TRUE(CheckConflicts(session::school().rules(), shown()).isEmpty());
    // Where 1班 has 英语, 3班 has it with the same teacher; 2班 joins it once.
    int withSecondRow = 0;
    for (int d = 1; d <= 2; ++d)
        for (int p = 1; p <= 3; ++p) {
            const QString first = shown().Item(datastore::Timetable::makeKey("高一", "1班", d, p));
            if (first.isEmpty())
                continue;
            EXPECT_EQ(first, "英语_英_合班课");
            EXPECT_EQ(shown().Item(datastore::Timetable::makeKey("高一", "3班", d, p)), first);
            withSecondRow += shown().Item(datastore::Timetable::makeKey("高一", "2班", d, p)) == first;
        }
    EXPECT_EQ(withSecondRow, 1);
    EXPECT_EQ(placed("高一", "1班", "英语"), 2);
    EXPECT_EQ(placed("高一", "2班", "英语"), 2);
    EXPECT_EQ(placed("高一", "3班", "英语"), 2);
}

TEST(RunStatusText, EachOutcomeHasItsLine)
{
    using Outcome = engine::RunResult::Outcome;
    auto result = [](Outcome outcome, int clashes = 0, bool fault = false) {
        engine::RunResult r;
        r.outcome = outcome;
        r.clashCount = clashes;
        r.faultDuringRun = fault;
        r.elapsedMs = 2345;
        return r;
    };
    const QString took = "\r\n\r\n   共用时：2.3秒";
    struct Case { engine::RunResult result; QString text; } cases[] = {
        {result(Outcome::Finished), "\r\n\r\n   自动排课完成!" + took},
        {result(Outcome::Finished, 4), "\r\n\r\n   自动排课完成!您的课表有冲突,请打开课表进行手动调整!" + took},
        {result(Outcome::SaveFailed), "\r\n\r\n   课表保存失败,课表仍是上次排课的结果!" + took},
        {result(Outcome::Failed), "\r\n\r\n   排课未完成：排课数据有错误，请按提示改正后再排课。"},
        {result(Outcome::Failed, 0, true), "\r\n\r\n   排课未完成：排课时出错，课表仍是上次排课的结果。"},
        {result(Outcome::Cancelled), ""},
        {result(Outcome::AlreadyRunning), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(engine::statusText(c.result), c.text) << c.text.toStdString();
}
