#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine/clashes.h"
#include "engine_fixture.h"
#include "session/school.h"

using namespace Module2;
using Outcome = engine::RunResult::Outcome;

namespace {

class Recorder : public engine::RunReporter {
public:
    void setProgressMaximum(int m) override { events << QString("max %1").arg(m); }
    void setProgressValue(int v) override
    {
        events << QString("value %1").arg(v);
        if (onValue)
            onValue(v);
    }
    void setProgressVisible(bool v) override { events << QString("visible %1").arg(v); }
    void setStatusText(const QString &t) override { status = t; }
    bool confirmCancel(const QString &question, const QString &title) override
    {
        questions << question + "|" + title;
        return cancelAnswer;
    }
    void yieldToEventLoop() override
    {
        if (onYield)
            onYield();
    }
    bool cancelRequested() const override { return cancel; }
    void setCancelRequested(bool requested) override { cancel = requested; }
    QStringList events, questions;
    QString status;
    bool cancelAnswer = false;
    bool cancel = false;
    std::function<void(int)> onValue;
    std::function<void()> onYield;
};

QStringList timetable()
{
    QStringList rows;
    auto rs = Module1::OpenRecordset("select ID,年级,班级,星期,节数,科目,教师,状态 from 课表 order by ID");
    for (int r = 0; rs && r < rs->RecordCount(); ++r) {
        QStringList f;
        for (int c = 0; c < 8; ++c)
            f << rs->TextAt(r, c);
        rows << f.join('|');
    }
    return rows;
}

} // namespace

TEST(GroupRule, SizesOfTheGroups)
{
    struct Case { int n, perDay; QList<int> sizes; } cases[] = {
        {9, 4, {3, 3, 3}}, {10, 4, {3, 3, 4}}, {5, 4, {2, 3}}, {21, 20, {21}}, {4, 4, {4}}, {7, 0, {7}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(engine::groupSizes(c.n, c.perDay), c.sizes) << c.n << "/" << c.perDay;
}

class Run : public EngineFixture {
protected:
    // Two classes, five days of 6 periods; a feasible week for both.
    void SetUp() override
    {
        school.week("高一", {6, 6, 6, 6, 6}, 4, 2)
            .subject("高一", "语文", 5, 1, "主")
            .subject("高一", "数学", 5, 1, "主")
            .subject("高一", "英语", 4, 0, "主")
            .subject("高一", "体育", 2, 0, "副")
            .subject("高一", "班会", 1, 0, "副")
            .fixed("全校", "全校", 5, 6, "班会")
            .blocked("高一", "全年级", "体育", 1, 5, 1, 1)
            .combined("高一", "体育", "1班;2班");
        for (const char *cls : {"1班", "2班"}) {
            school.teach("高一", cls, "语文", QString("语") + cls)
                .teach("高一", cls, "数学", "数")
                .teach("高一", cls, "英语", "英")
                .teach("高一", cls, "体育", "体")
                .teach("高一", cls, "班会", QString("班") + cls);
        }
        ASSERT_TRUE(school.write());
    }
    // A run of the data folder's school, as the run dialog starts it.
    engine::RunResult run(engine::RunReporter &r) { return session::school().schedule(r); }
    const datastore::Timetable &shown() { return session::school().timetable(); }
    Recorder reporter;
};

TEST_F(Run, FeasibleSchoolGetsEveryLessonWithoutClashAndTheSameTimetableTwice)
{
    const engine::RunResult result = run(reporter);
    ASSERT_EQ(result.outcome, Outcome::Finished);
    EXPECT_EQ(reporter.events, QStringList({"max 100", "value 0", "visible 1", "value 25", "value 50", "value 80",
                                            "value 90", "value 100"}));
    EXPECT_EQ(result.lessonsPlaced, 2 * 17);
    EXPECT_EQ(result.lessonsUnplaced, 0);
    EXPECT_EQ(result.lessonsOverPlaced, 0);
    EXPECT_EQ(result.clashCount, 0);
    EXPECT_TRUE(shown().Clashes().isEmpty());
    EXPECT_TRUE(CheckConflicts(session::school().rules(), shown()).isEmpty());
    const QStringList first = timetable();
    ASSERT_EQ(first.size(), 60);
    EXPECT_TRUE(first[0].startsWith("1|高一|1班|1|1|"));
    EXPECT_TRUE(first.contains("30|高一|1班|5|6|班会|班1班|固定科目"));
    EXPECT_EQ(first.filter("|合班课").size(), 2);

    ASSERT_EQ(run(reporter).outcome, Outcome::Finished);
    EXPECT_EQ(timetable(), first);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(Run, ClashesLeftChangeTheCompletionText)
{
    // One teacher for both classes' 语文 and 数学, unavailable all week but period 1:
    // the forced lessons clash.
    ASSERT_TRUE(Module1::ExecuteSql("update 教师课程 set 教师='X' where 科目 in ('语文','数学')"));
    ASSERT_TRUE(Module1::ExecuteSql("insert into 教师特定安排 (ID,教师,星期几,至星期几,第几节,至几节) "
                                    "values (1,'X',1,5,2,6)"));
    const engine::RunResult result = run(reporter);
    EXPECT_EQ(result.outcome, Outcome::Finished);
    EXPECT_FALSE(shown().Clashes().isEmpty());
    EXPECT_EQ(result.clashCount, shown().Clashes().Count());
    // What the run keeps as its clashes is what a fresh check of the saved table finds.
    const QStringList clashes = shown().Clashes().Keys();
    session::school().reload();
    EXPECT_EQ(ClashCells(session::school().rules(), shown()).Keys(), clashes);
}

TEST_F(Run, CancelYesStopsAtThePollAndKeepsTheStoredTimetable)
{
    ASSERT_EQ(run(reporter).outcome, Outcome::Finished);
    ASSERT_TRUE(Module1::ExecuteSql("update 课表 set 科目='旧' where ID=1"));
    const QStringList shownBefore = shown().Items();
    Recorder second;
    second.cancelAnswer = true;
    second.onValue = [&](int v) {
        if (v == 25)
            second.cancel = true;
    };
    EXPECT_EQ(run(second).outcome, Outcome::Cancelled);
    EXPECT_EQ(second.questions, QStringList({"你确定要取消排课吗?|取消排课"}));
    EXPECT_TRUE(second.status.isEmpty());
    EXPECT_EQ(second.events.last(), "value 25");
    EXPECT_EQ(timetable().first().section('|', 5, 5), "旧");
    // The half-built timetable of the cancelled run never reaches the windows.
    EXPECT_EQ(shown().Items(), shownBefore);
}

TEST_F(Run, CancelNoClearsTheRequestAndTheRunGoesOn)
{
    reporter.onValue = [&](int v) {
        if (v == 0 || v == 50)
            reporter.cancel = true;
    };
    EXPECT_EQ(run(reporter).outcome, Outcome::Finished);
    EXPECT_EQ(reporter.questions.size(), 2);
    EXPECT_FALSE(reporter.cancel);
    EXPECT_EQ(reporter.events.last(), "value 100");
    EXPECT_EQ(timetable().size(), 60);
}

TEST_F(Run, ARunCannotStartInsideAnother)
{
    Outcome inner = Outcome::Finished;
    reporter.onYield = [&] {
        Recorder nested;
        inner = run(nested).outcome;
    };
    // One teacher everywhere: placement rejects candidates and yields. Fixed lessons
    // would put that teacher in two classes at once.
    ASSERT_TRUE(Module1::ExecuteSql("update 教师课程 set 教师='X'"));
    ASSERT_TRUE(Module1::ExecuteSql("delete from 固定科目"));
    EXPECT_EQ(run(reporter).outcome, Outcome::Finished);
    reporter.onYield = nullptr;
    EXPECT_EQ(inner, Outcome::AlreadyRunning);
    EXPECT_EQ(run(reporter).outcome, Outcome::Finished);
}

TEST_F(Run, FailedSaveKeepsTheOldTimetableAndSaysSo)
{
    ASSERT_EQ(run(reporter).outcome, Outcome::Finished);
    const QStringList before = timetable();
    const QStringList shownBefore = shown().Items();
    ASSERT_TRUE(Module1::ExecuteSql("CREATE TRIGGER refuse BEFORE INSERT ON 课表 WHEN NEW.ID = 50 "
                                    "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ASSERT_TRUE(Module1::ExecuteSql("update 教师课程 set 教师='Y' where 科目='英语'"));
    EXPECT_FALSE(SaveTimetable(Module1::SharedDatabase(), shown()));
    EXPECT_EQ(timetable(), before);
    EXPECT_EQ(run(reporter).outcome, Outcome::SaveFailed);
    EXPECT_EQ(timetable(), before);
    EXPECT_EQ(shown().Items(), shownBefore);
}

// Lists typed with blanks or full-width separators name the same classes.
TEST_F(Run, CombinedClassListsWithBlanksOrFullWidthSeparatorsStayCombined)
{
    for (const char *list : {"1班; 2班", "1班，2班", " 1班 ；2班"}) {
        ASSERT_TRUE(Module1::ExecuteSql("update 合班科目 set 合班班级=?", {QString::fromUtf8(list)}));
        ASSERT_EQ(run(reporter).outcome, Outcome::Finished) << list;
        QStringList together;
        for (const QString &row : timetable())
            if (row.endsWith("|体育|体|合班课"))
                together << row.section('|', 2, 4);
        EXPECT_EQ(together.size(), 2) << list;
        if (together.size() == 2)
            EXPECT_EQ(together[0].section('|', 1), together[1].section('|', 1)) << list;
        EXPECT_TRUE(shown().Clashes().isEmpty()) << list;
    }
}

// A run stopped by many bad rows names the first ones in its message and every one in
// the message's details.
TEST_F(Run, EveryRowThatStopsARunStandsInTheDetails)
{
    for (int i = 1; i <= 12; ++i)
        ASSERT_TRUE(Module1::ExecuteSql(
            QStringLiteral("insert into 教师课程 (教师,科目,年级,班级) values ('坏%1','语文','高一',NULL)").arg(i)));
    dialogs.clear();
    EXPECT_EQ(run(reporter).outcome, Outcome::Failed);
    ASSERT_EQ(dialogs.asked().size(), 1u);
    const platform::ScriptedDialogs::Question &said = dialogs.asked()[0];
    EXPECT_TRUE(said.text.contains("另有")) << said.text.toStdString();
    EXPECT_EQ(said.details.filter("“班级”：不能为空").size(), 12) << said.details.join('\n').toStdString();
}

// An import writes a blank cell as NULL and an empty text cell as ''; both read as
// one class, which once aborted the program from inside the run.
TEST_F(Run, ClassRowsThatReadAlikeEndTheRunWithANamedMessage)
{
    ASSERT_EQ(run(reporter).outcome, Outcome::Finished);
    const QStringList before = timetable();
    ASSERT_TRUE(Module1::ExecuteSql("insert into 教师课程 (教师,科目,年级,班级) values "
                                    "('甲','语文','高一',NULL),('乙','数学','高一','')"));
    dialogs.clear();
    const engine::RunResult failed = run(reporter);
    EXPECT_EQ(failed.outcome, Outcome::Failed);
    EXPECT_FALSE(failed.faultDuringRun);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.asked()[0].title, "出错啦");
    EXPECT_TRUE(dialogs.messages()[0].contains("“班级”：不能为空"))
        << dialogs.messages()[0].toStdString();
    EXPECT_FALSE(engine::statusText(failed).contains("自动排课完成")) << engine::statusText(failed).toStdString();
    EXPECT_EQ(timetable(), before);

    // The program goes on: once the rows are mended the next run schedules.
    ASSERT_TRUE(Module1::ExecuteSql("delete from 教师课程 where 教师 in ('甲','乙')"));
    EXPECT_EQ(run(reporter).outcome, Outcome::Finished);
    EXPECT_EQ(timetable().size(), 60);
}

// Data the engine cannot take stop the run before anything is placed: one box that
// names table, row and column, no success reported, the stored timetable kept.
TEST_F(Run, DataTheRunCannotTakeStopItWithOneMessage)
{
    ASSERT_EQ(run(reporter).outcome, Outcome::Finished);
    const QStringList before = timetable();
    struct Case {
        const char *what, *sql;
        QStringList expected;
    } cases[] = {
        {"class name with _", "update 教师课程 set 班级='2_班' where 班级='2班'", {"教师课程表第 6 行（编号 6）“班级”：“2_班”中有“_”"}},
        {"teacher with ;", "update 教师课程 set 教师='数;学' where 教师='数'", {"教师课程表第 2 行（编号 2）“教师”", "第 7 行（编号 7）“教师”"}},
        {"grade with blanks", "update 每天课时 set 年级=' 高一' where 星期=3", {"每天课时表第 3 行（编号 3）“年级”：“ 高一”前后有空格"}},
        {"two period rows for a day", "update 每天课时 set 星期=1 where 星期=2", {"每天课时表第 2 行（编号 2）“星期”：与第 1 行的年级、星期相同"}},
        {"fixed lesson on day 9", "update 固定科目 set 星期=9", {"固定科目表第 1 行（编号 1）“星期”"}},
        {"a day of 40000 periods", "update 每天课时 set 课时=40000 where 星期=5", {"每天课时表第 5 行（编号 5）“每天课时”", "0 到 24"}},
        {"combined class with _", "update 合班科目 set 合班班级='1班;2_班'", {"合班科目表第 1 行（编号 1）“合班班级”"}},
        {"fixed lesson after a short day's end", "update 每天课时 set 课时=5 where 星期=5",
         {"固定科目表第 1 行（编号 1）“节次”", "星期五只有 5 节"}},
        {"weekdays backwards", "update 固定不安排 set 星期几=5, 至星期几=4", {"固定不安排表第 1 行（编号 1）“至星期几”"}},
        {"two fixed lessons of a subject of one a week",
         "insert into 固定科目 values (2, '高一', '1班', 1, 1, '班会')",
         {"固定科目表第 1 行（编号 1）、第 2 行（编号 2）“科目”：高一1班每周有 2 节固定的“班会”，多于科目课时中“高一”“班会”的每周课时“1”"}},
        {"whole-school fixed lessons over the count", "update 科目课时 set 课时=0 where 科目='班会'",
         {"固定科目表第 1 行（编号 1）“科目”：高一1班、高一2班每周有 1 节固定的“班会”，多于科目课时中“高一”“班会”的每周课时“0”"}},
        {"empty school", "delete from 每天课时; delete from 教师课程", {"每天课时、教师课程表中没有数据", "请先录入基础数据"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Module1::ExecuteSql("begin"));
        for (const QString &statement : QString::fromUtf8(c.sql).split("; "))
            ASSERT_TRUE(Module1::ExecuteSql(statement));
        dialogs.clear();
        const engine::RunResult result = run(reporter);
        EXPECT_EQ(result.outcome, Outcome::Failed);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.asked()[0].title, "出错啦");
        for (const QString &fragment : c.expected)
            EXPECT_TRUE(dialogs.messages()[0].contains(fragment)) << dialogs.messages()[0].toStdString();
        EXPECT_FALSE(engine::statusText(result).contains("自动排课完成"));
        ASSERT_TRUE(Module1::ExecuteSql("rollback"));
        EXPECT_EQ(timetable(), before);
    }
}

// 5 lessons with 3 doubles once gave every class 6 lessons, all of them doubles, and
// a report that said nothing: such a school now never reaches the run.
TEST_F(Run, MoreDoublesThanLessonsNeverReachTheRun)
{
    ASSERT_TRUE(Module1::ExecuteSql("update 科目课时 set 连堂课=3 where 科目='语文'"));
    const engine::RunResult result = run(reporter);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_FALSE(result.faultDuringRun);
    EXPECT_EQ(result.lessonsPlaced, 0);
    EXPECT_TRUE(reporter.events.isEmpty()) << reporter.events.join(' ').toStdString();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].startsWith("科目课时表第 1 行（编号 1）“连堂次数”：3 次连堂要上 6 节课，多于每周课时“5”"))
        << dialogs.messages()[0].toStdString();
    EXPECT_TRUE(timetable().isEmpty());
}

// A fixed lesson is one of its subject's weekly lessons: the doubles still to place
// fit in what is left, and no class ends the week with more lessons than its 课时.
TEST_F(Run, FixedLessonsCountAgainstTheWeekAndItsDoubles)
{
    struct Case {
        const char *what;
        int lessons, doubles;
        QList<std::pair<int, int>> fixedOf1; // day, period of 数学 in 1班
        int doublesOf1;                      // 连堂课 cells expected in 1班
    } cases[] = {
        {"2 lessons, 1 double, 1 fixed", 2, 1, {{1, 1}}, 0},
        {"4 lessons, 2 doubles, 1 fixed", 4, 2, {{1, 1}}, 2},
        {"5 lessons, 2 doubles, 2 fixed", 5, 2, {{1, 1}, {2, 1}}, 2},
        {"3 lessons, 1 double, 3 fixed", 3, 1, {{1, 1}, {2, 1}, {3, 1}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Module1::ExecuteSql("delete from 固定科目 where 科目='数学'"));
        ASSERT_TRUE(Module1::ExecuteSql(
            QString("update 科目课时 set 课时=%1, 连堂课=%2 where 科目='数学'").arg(c.lessons).arg(c.doubles)));
        int id = 10;
        for (const auto &[day, period] : c.fixedOf1)
            ASSERT_TRUE(Module1::ExecuteSql(
                QString("insert into 固定科目 values (%1,'高一','1班',%2,%3,'数学')").arg(id++).arg(day).arg(period)));
        dialogs.clear();
        ASSERT_EQ(run(reporter).outcome, Outcome::Finished) << dialogs.messages().join(" | ").toStdString();
        for (const char *cls : {"1班", "2班"}) {
            auto rs = Module1::OpenRecordset(QString("select count(*), sum(状态='连堂课'), sum(状态='固定科目') from 课表 "
                                                     "where 班级='%1' and 科目='数学'").arg(cls));
            ASSERT_TRUE(rs);
            const bool first = QString(cls) == "1班";
            EXPECT_EQ(rs->TextAt(0, 0).toInt(), c.lessons) << cls;
            EXPECT_EQ(rs->TextAt(0, 1).toInt(), first ? c.doublesOf1 : 2 * c.doubles) << cls;
            EXPECT_EQ(rs->TextAt(0, 2).toInt(), first ? int(c.fixedOf1.size()) : 0) << cls;
        }
    }
}

// A 全校 row and a class's own row on one period write one lesson there: it counts once.
TEST_F(Run, APeriodFixedByTwoRowsCountsOnce)
{
    ASSERT_TRUE(Module1::ExecuteSql("delete from 固定科目 where 科目='数学'"));
    ASSERT_TRUE(Module1::ExecuteSql("update 科目课时 set 课时=3, 连堂课=0 where 科目='数学'"));
    ASSERT_TRUE(Module1::ExecuteSql("insert into 固定科目 values (10,'全校','全校',1,1,'数学')"));
    ASSERT_TRUE(Module1::ExecuteSql("insert into 固定科目 values (11,'高一','1班',1,1,'数学')"));
    // Each class its own 数学 teacher, who can stand in both at once.
    ASSERT_TRUE(Module1::ExecuteSql("update 教师课程 set 教师=教师||班级 where 科目='数学'"));
    ASSERT_EQ(run(reporter).outcome, Outcome::Finished) << dialogs.messages().join(" | ").toStdString();
    for (const char *cls : {"1班", "2班"}) {
        auto rs = Module1::OpenRecordset(
            QString("select count(*), sum(状态='固定科目') from 课表 where 班级='%1' and 科目='数学'").arg(cls));
        ASSERT_TRUE(rs);
        EXPECT_EQ(rs->TextAt(0, 0).toInt(), 3) << cls;
        EXPECT_EQ(rs->TextAt(0, 1).toInt(), 1) << cls;
    }
}

TEST_F(Run, AMissingDatabaseGivesOneMessage)
{
    session::school().closeDatabase();
    ASSERT_TRUE(QFile::remove(Module1::DatabasePath()));
    const engine::RunResult result = run(reporter);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join(" | ").toStdString();
    EXPECT_FALSE(engine::statusText(result).contains("自动排课完成"));
}

class CombinedRows : public EngineFixture {};

TEST_F(CombinedRows, BadRowsAreSkippedAndTheOthersPlaced)
{
    school.week("高一", {3, 3}, 2, 1)
        .subject("高一", "体育", 2, 0)
        .combined("高一", "体育", "4班;1班")  // 4班 has no teacher of 体育: skipped
        .combined("高一", "体育", "")
        .combined("高一", "体育", "1班;;2班;")
        .combined("高一", "体育", "1班;2班");
    for (const char *cls : {"1班", "2班", "3班"})
        school.teach("高一", cls, "体育", "P");
    school.teach("高一", "4班", "语文", "Q");
    school.blocked("高一", "2班", "体育", 1, 1, 1, 1);
    start();
    put("2班", 1, 2, "语文_A_");
    s().PlaceCombinedClasses();
    // 2班 is blocked at period 1 but only the first class's blocked times count.
    EXPECT_EQ(cell("1班", 1, 1), "体育_P_合班课");
    EXPECT_EQ(cell("2班", 1, 1), "体育_P_合班课");
    EXPECT_EQ(cell("1班", 1, 3), "体育_P_合班课"); // period 2 refused: 2班 is not free
    EXPECT_EQ(cell("2班", 1, 3), "体育_P_合班课");
    EXPECT_EQ(s().GetRemainingPeriods("高一", "1班", "体育"), 0);
    EXPECT_EQ(s().GetRemainingPeriods("高一", "3班", "体育"), 2);
}

struct BenchmarkCase {
    const char *name;
    testsupport::SchoolBuilder (*school)();
    int classes, periodsPerDay, subjects;
    const char *golden; // the expected 课表 under tests/engine/golden, or nullptr
};

class BenchmarkSchool : public EngineFixture, public ::testing::WithParamInterface<BenchmarkCase> {};

TEST_P(BenchmarkSchool, RunKeepsEveryInvariant)
{
    const BenchmarkCase &c = GetParam();
    school = c.school();
    ASSERT_TRUE(school.write());
    Recorder reporter;
    const engine::RunResult result = session::school().schedule(reporter);
    ASSERT_EQ(result.outcome, Outcome::Finished);

    // Every class × 5 days × its periods, IDs 1..N in grid order.
    const datastore::Timetable &grid = session::school().timetable();
    auto rs = Module1::OpenRecordset("select ID,年级,班级,星期,节数,科目,教师,状态 from 课表 order by ID");
    ASSERT_TRUE(rs);
    ASSERT_EQ(rs->RecordCount(), c.classes * 5 * c.periodsPerDay);
    ASSERT_EQ(grid.Count(), rs->RecordCount());
    for (int r = 0; r < rs->RecordCount(); ++r) {
        ASSERT_EQ(rs->TextAt(r, 0).toInt(), r + 1);
        const QString key = QStringList{rs->TextAt(r, 1), rs->TextAt(r, 2), rs->TextAt(r, 3), rs->TextAt(r, 4)}.join('_');
        ASSERT_EQ(grid.KeyAt(r), key);
        const QString value = grid.ItemAt(r).isEmpty() ? "__" : grid.ItemAt(r);
        ASSERT_EQ(value, QStringList({rs->TextAt(r, 5), rs->TextAt(r, 6), rs->TextAt(r, 7)}).join('_'));
    }

    // Every lesson the run counted off stands in the grid.
    QHash<QString, int> placed;
    int lessons = 0;
    for (const auto &kv : grid)
        if (!kv.second.isEmpty()) {
            ++placed[kv.first.section('_', 0, 1) + "_" + kv.second.section('_', 0, 0)];
            ++lessons;
        }
    EXPECT_EQ(result.lessonsPlaced, lessons);
    auto required = Module1::OpenRecordset("select 年级,班级,科目,课时 from 临时课时");
    ASSERT_TRUE(required);
    ASSERT_EQ(required->RecordCount(), c.classes * c.subjects);
    for (int r = 0; r < required->RecordCount(); ++r) {
        const QString key = required->TextAt(r, 0) + "_" + required->TextAt(r, 1) + "_" + required->TextAt(r, 2);
        const int counted = required->TextAt(r, 3).toInt()
            - result.remaining.count(required->TextAt(r, 0), required->TextAt(r, 1), required->TextAt(r, 2));
        EXPECT_EQ(placed.value(key), counted) << key.toStdString();
    }

    // Every double lesson is two equal cells side by side.
    for (int pos = 0; pos < grid.Count(); ++pos) {
        const QString &v = grid.ItemAt(pos);
        if (v.section('_', 2, 2) != "连堂课")
            continue;
        const datastore::Timetable::CellRef &ref = grid.RefAt(pos);
        int run = 1;
        while (ref.period - run >= 1 && *grid.Cell(ref.classId, ref.day, ref.period - run) == v)
            ++run;
        const QString *next = grid.Cell(ref.classId, ref.day, ref.period + 1);
        EXPECT_TRUE(run % 2 == 0 || (next && *next == v)) << grid.KeyAt(pos).toStdString() << " " << v.toStdString();
    }

    // The run's clash cells are what a check of the saved table finds.
    const QStringList clashes = grid.Clashes().Keys();
    EXPECT_EQ(result.clashCount, clashes.size());
    session::school().reload();
    EXPECT_EQ(ClashCells(session::school().rules(), session::school().timetable()).Keys(), clashes);
    EXPECT_TRUE(dialogs.messages().isEmpty());

    // The stored timetable row for row as expected. A change that means to alter it
    // writes the file anew: bench_auto_schedule --school small --dump FILE.
    if (!c.golden)
        return;
    QFile golden(QStringLiteral(LANXU_SOURCE_DIR "/tests/engine/golden/") + c.golden);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QStringList expected = QString::fromUtf8(golden.readAll()).split('\n', Qt::SkipEmptyParts);
    const QStringList stored = timetable();
    ASSERT_EQ(stored.size(), expected.size());
    for (int r = 0; r < stored.size(); ++r)
        ASSERT_EQ(stored[r], expected[r]) << "row " << r + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Schools, BenchmarkSchool,
    ::testing::Values(
        BenchmarkCase{"classes60", &testsupport::benchmarkSchool, 60, 8, 11, "benchmark_timetable.txt"},
        BenchmarkCase{"classes180", &testsupport::largeBenchmarkSchool, 180, 9, 12, nullptr}),
    [](const auto &info) { return std::string(info.param.name); });

// Two schools held at once, each on its own database: each run reads its own rules
// and writes its own 课表, and neither sees the other's timetable.
class TwoSchools : public EngineFixture {};

TEST_F(TwoSchools, HeldAtOnceEachRunsOnItsOwn)
{
    testsupport::TempDataDir otherData;
    testsupport::SchoolBuilder small;
    small.week("高一", {3, 3}, 2, 1).subject("高一", "语文", 4, 0).teach("高一", "1班", "语文", "王");
    ASSERT_TRUE(small.write());
    session::School first(otherData.file("Database.db"));

    testsupport::TempDataDir benchData;
    ASSERT_TRUE(testsupport::benchmarkSchool().write());
    session::School second(benchData.file("Database.db"));

    Recorder r1, r2;
    const engine::RunResult a = first.schedule(r1);
    const engine::RunResult b = second.schedule(r2);
    ASSERT_EQ(a.outcome, Outcome::Finished);
    ASSERT_EQ(b.outcome, Outcome::Finished);
    EXPECT_EQ(a.lessonsPlaced, 4);
    EXPECT_EQ(first.timetable().Count(), 2 * 3);
    EXPECT_EQ(second.timetable().Count(), 60 * 5 * 8);
    EXPECT_EQ(first.rules().GetPeriodInfo("高一", 1, 0), 3);
    EXPECT_EQ(second.rules().GetPeriodInfo("高一", 1, 0), 8);
    auto stored = first.database().OpenRecordset("select count(*) from 课表");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->TextAt(0, 0), "6");
    // Scheduling one again leaves the other as it was.
    const QStringList secondBefore = second.timetable().Items();
    ASSERT_EQ(first.schedule(r1).outcome, Outcome::Finished);
    EXPECT_EQ(second.timetable().Items(), secondBefore);
}


namespace {

class ListsInARun : public EngineFixture {};

} // namespace

// A group or combined list is read as the names the school has, whatever characters
// they hold and however an older writer spelt the list: a block on the group keeps
// every subject of it out of the blocked periods, and blocks reaching past the short
// Friday block what the day has without stopping the run.
TEST_F(ListsInARun, GroupsAndCombinedListsAreReadAsTheSchoolsNames)
{
    const struct {
        const char *subject, *group;
    } cases[] = {
        {"通用.技术", "通用.技术,Bio"}, {"音/美", "音/美,Bio"}, {"音。美", "音。美,Bio"}, {"音\\美", "音\\美,Bio"},
        {"Ed.fiz", "Ed.fiz,Bio"},      {"Bio.", "Bio.,Bio"},   {"物理", "物理, Bio"},   {"物理", "物理;Bio"},
        {"物理", "物理、Bio"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        const QString subject = QString::fromUtf8(c.subject);
        ASSERT_TRUE(Module1::BeginTrans());
        for (const char *table : {"每天课时", "科目课时", "教师课程", "组合科目", "合班科目", "固定不安排"})
            ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("delete from ") + QString::fromUtf8(table)));
        ASSERT_TRUE(Module1::CommitTrans());
        testsupport::SchoolBuilder s;
        s.week("高一", {8, 8, 8, 8, 6}, 4, 4)
            .subject("高一", subject, 3, 0)
            .subject("高一", "Bio", 3, 0)
            .subject("高一", "语文", 6, 0)
            .subject("高一", "数学", 6, 0)
            .group("G", QString::fromUtf8(c.group))
            .blocked("高一", "全年级", "G", 1, 5, 1, 5)
            .blocked("高一", "全年级", "数学", 1, 5, 7, 8)
            .blocked("全校", "全年级", "语文", 1, 5, 7, 8)
            .combined("高一", "语文", "7.1/7.2");
        for (const char *cls : {"7.1", "7.2"}) {
            s.teach("高一", cls, subject, QStringLiteral("甲") + cls).teach("高一", cls, "Bio", QStringLiteral("乙") + cls);
            s.teach("高一", cls, "语文", "丙").teach("高一", cls, "数学", QStringLiteral("丁") + cls);
        }
        ASSERT_TRUE(s.write());
        dialogs.clear();
        engine::QuietReporter reporter;
        const engine::RunResult result = session::school().schedule(reporter);
        ASSERT_EQ(result.outcome, Outcome::Finished) << dialogs.messages().join(" | ").toStdString();
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
        EXPECT_EQ(result.lessonsInBlockedTime, 0);
        auto rs = Module1::OpenRecordset("select 班级, 星期, 节数, 科目 from 课表 where 科目<>''");
        ASSERT_TRUE(rs);
        int lessons = 0;
        QHash<QString, QStringList> chineseSlots; // class → its 语文 slots
        for (int r = 0; r < rs->RecordCount(); ++r) {
            const int period = rs->TextAt(r, 2).toInt();
            const QString taught = rs->TextAt(r, 3);
            ++lessons;
            if (taught == subject || taught == "Bio")
                EXPECT_GT(period, 5) << taught.toStdString() << " on day " << rs->TextAt(r, 1).toStdString();
            if (taught == "数学")
                EXPECT_LT(period, 7) << "数学 on day " << rs->TextAt(r, 1).toStdString();
            if (taught == "语文")
                chineseSlots[rs->TextAt(r, 0)] << rs->TextAt(r, 1) + "_" + QString::number(period);
        }
        EXPECT_EQ(lessons, 2 * 18);
        // The combined lesson puts both classes in one slot with their one teacher.
        const QStringList first = chineseSlots.value("7.1"), second = chineseSlots.value("7.2");
        EXPECT_TRUE(std::any_of(first.begin(), first.end(), [&](const QString &slot) { return second.contains(slot); }));
    }
}

// A 全校 row past the short grade's last period blocks what each day has and stops nothing.
TEST_F(ListsInARun, ABlockPastTheShortestDayDoesNotStopTheRun)
{
    school.week("高一", {8, 8, 8, 8, 8}, 4, 4)
        .week("高二", {6, 6, 6, 6, 6}, 4, 2)
        .subject("高一", "体育", 10, 0)
        .subject("高二", "体育", 10, 0)
        .teach("高一", "高一1", "体育", "甲")
        .teach("高二", "高二1", "体育", "乙")
        .blocked("全校", "全年级", "体育", 1, 5, 7, 8)
        .blocked("高一", "全年级", "体育", 1, 5, 7, 8);
    ASSERT_TRUE(school.write());
    engine::QuietReporter reporter;
    const engine::RunResult result = session::school().schedule(reporter);
    ASSERT_EQ(result.outcome, Outcome::Finished) << dialogs.messages().join(" | ").toStdString();
    EXPECT_EQ(result.lessonsInBlockedTime, 0);
    auto late = Module1::OpenRecordset("select count(*) from 课表 where 年级='高一' and 科目='体育' and 节数>=7");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->TextAt(0, 0), "0");
}
