// Rule rows whose names all exist but that together reach no lesson of the school are
// named where they are typed (the entry save), checked (检查数据), imported and run,
// like rows that name nothing; and the run does not let them act wrongly. A tiny
// school: 高二 星期一 to 星期五 of 6 periods, 语文 6 and 化学 2 a week, 高二1班 语文 王语,
// 高二2班 语文 李语, 化学 of both 张化; 高一1班 is taught 数学 by 赵数.

#include "datastore/database.h"
#include "engine/auto_schedule.h"
#include "engine/clashes.h"
#include "engine_fixture.h"
#include "rule_paths.h"
#include "session/school.h"

#include <functional>

using namespace Module2;

namespace {

testsupport::SchoolBuilder tinySchool()
{
    testsupport::SchoolBuilder b;
    b.week("高二", {6, 6, 6, 6, 6}, 4, 2)
        .subject("高二", "语文", 6, 0)
        .subject("高二", "化学", 2, 0)
        .teach("高二", "高二1班", "语文", "王语")
        .teach("高二", "高二2班", "语文", "李语")
        .teach("高二", "高二1班", "化学", "张化")
        .teach("高二", "高二2班", "化学", "张化")
        .week("高一", {6, 6, 6, 6, 6}, 4, 2)
        .subject("高一", "数学", 4, 0)
        .teach("高一", "高一1班", "数学", "赵数");
    return b;
}

const QStringList kTables = {"每天课时", "科目课时", "教师课程", "组合科目", "合班科目",
                             "固定科目", "固定不安排", "教师特定安排", "教师互斥"};

} // namespace

class RulePaths : public EngineFixture {
protected:
    void write(const std::function<void(testsupport::SchoolBuilder &)> &rules)
    {
        for (const QString &table : kTables)
            ASSERT_TRUE(Module1::ExecuteSql("delete from " + table));
        testsupport::SchoolBuilder b = tinySchool();
        rules(b);
        ASSERT_TRUE(b.write());
        dialogs.clear();
    }
    engine::RunResult run()
    {
        engine::QuietReporter reporter;
        engine::RunResult result = session::school().schedule(reporter);
        status = engine::statusText(result);
        return result;
    }
    QString status;
};

// Each row is named with its table, row and column on every path: refused by the entry
// save, 检查数据 and the import, left out by the run, which still finishes.
TEST_F(RulePaths, RowsThatReachNoLessonAreNamedOnEveryPath)
{
    struct Case {
        const char *what;
        std::function<void(testsupport::SchoolBuilder &)> rules;
        const char *table, *named; // the named part after "第 1 行"
    } cases[] = {
        {"combined subject with a blank", [](auto &b) { b.combined("高二", "化 学", "高二1班;高二2班"); }, "合班科目",
         "“科目”：教师课程中合班的班级都没有“化 学”课"},
        {"combined subject of another grade", [](auto &b) { b.combined("高二", "数学", "高二1班;高二2班"); },
         "合班科目", "“科目”：教师课程中合班的班级都没有“数学”课"},
        {"combined list naming one class twice", [](auto &b) { b.combined("高二", "化学", "高二1班;高二1班"); },
         "合班科目", "“合班班级”：其中只有 1 个“高二”的班级（“高二1班”写了不止一次，只算一个班级），合班至少要两个班级"},
        {"fixed subject with a blank", [](auto &b) { b.fixed("高二", "高二1班", 5, 6, "化 学"); }, "固定科目",
         "“科目”：教师课程中“高二”“高二1班”没有“化 学”课，这一行固定不了任何一节课"},
        // What an entry window's subject list leaves of a name it does not hold.
        {"combined subject left blank", [](auto &b) { b.combined("高二", "", "高二1班;高二2班"); }, "合班科目",
         "“科目”：不能为空，请填写合班的科目名称"},
        {"fixed subject left blank", [](auto &b) { b.fixed("高二", "高二1班", 5, 6, ""); }, "固定科目",
         "“科目”：不能为空，请填写科目名称"},
        {"fixed subject of another grade", [](auto &b) { b.fixed("高二", "高二1班", 5, 6, "数学"); }, "固定科目",
         "“科目”：教师课程中“高二”“高二1班”没有“数学”课"},
        {"whole-school fixed subject no class is taught", [](auto &b) { b.fixed("全校", "全校", 5, 6, "化 学"); },
         "固定科目", "“科目”：教师课程中各班都没有“化 学”课"},
        {"block on days past the week", [](auto &b) { b.blocked("高二", "全年级", "化学", 6, 7, 1, 6); }, "固定不安排",
         "“星期几”：每天课时中“高二”星期六到星期日没有课，这一行禁排不到任何一节课"},
        {"block of a subject the class is not taught", [](auto &b) { b.blocked("高一", "高一1班", "化学", 1, 5, 1, 6); },
         "固定不安排", "“科目”：教师课程中“高一”“高一1班”没有“化学”课"},
        {"teacher's days past the week", [](auto &b) { b.unavailable("张化", 6, 7, 1, 6); }, "教师特定安排",
         "“星期几”：每天课时中“张化”任课的年级星期六到星期日没有课"},
        {"teacher excluded from themself", [](auto &b) { b.exclusion("张化", "张化", 1, 5, 1, 6); }, "教师互斥",
         "“教师2”：“张化”与教师1相同，一位教师不会与自己互斥"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write(c.rules);
        const QString table = QString::fromUtf8(c.table), named = QString::fromUtf8(c.named);
        const QString entry = rulepaths::entryRefusals().value(table);
        EXPECT_TRUE(entry.contains(table + "表第 1 行（编号 ") || entry.contains(table + "表第 1 行“")) << entry.toStdString();
        EXPECT_TRUE(entry.contains(named)) << entry.toStdString();
        EXPECT_TRUE(entry.endsWith("数据没有保存。")) << entry.toStdString();
        if (rulepaths::kImportedSheets.contains(table)) {
            const rulepaths::WorkbookPaths paths = rulepaths::checkAndImport(data.file("tiny.xlsx"));
            EXPECT_TRUE(paths.checked.contains(table + " 中: 第 2 行" + named)) << paths.checked.toStdString();
            const exchange::SheetImport imported = paths.imported.value(table);
            EXPECT_EQ(imported.outcome, exchange::SheetImport::Outcome::Failed);
            EXPECT_TRUE(imported.error.contains("《" + table + "》工作表第 2 行" + named)) << imported.error.toStdString();
        }
        const engine::RunResult result = run();
        ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << dialogs.messages().join('\n').toStdString();
        ASSERT_EQ(result.rulesLeftOut.size(), 1) << status.toStdString();
        EXPECT_TRUE(result.rulesLeftOut[0].startsWith(table + "表第 1 行")) << status.toStdString();
        EXPECT_TRUE(result.rulesLeftOut[0].contains(named)) << status.toStdString();
        EXPECT_TRUE(status.contains("自动排课完成!但有的排课规则没有起作用")) << status.toStdString();
        // Nothing of the row shows in the timetable, and nothing clashes.
        EXPECT_EQ(result.clashCount, 0) << status.toStdString();
        EXPECT_EQ(scalar("select count(*) from 课表 where 状态 in ('合班课', '固定科目')"), 0);
        EXPECT_EQ(scalar("select count(*) from 课表 where 班级='高二1班' and 科目='化学'"), 2);
        EXPECT_TRUE(result.gaps.empty()) << status.toStdString();
    }
}

// The same teacher in both columns of 教师互斥 excludes nobody: the run finds no clash and
// the conflict report colours none of 张化's lessons. A class named twice in a combined
// list is one class: 高二1班 and 高二2班 share one 化学 lesson, and each still gets two.
TEST_F(RulePaths, RepeatedNamesCountOnce)
{
    write([](auto &b) {
        b.exclusion("张化", "张化", 1, 5, 1, 6).combined("高二", "化学", "高二1班;高二2班;高二1班");
    });
    const engine::RunResult result = run();
    ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished);
    EXPECT_FALSE(status.contains("您的课表有冲突")) << status.toStdString();
    EXPECT_EQ(CheckConflicts(session::school().rules(), session::school().timetable()).Count(), 0);
    EXPECT_EQ(scalar("select count(*) from 课表 where 状态='合班课'"), 2) << status.toStdString();
    EXPECT_EQ(scalar("select count(*) from 课表 where 科目='化学' group by 班级 having count(*) <> 2"), -1);
    EXPECT_TRUE(result.gaps.empty()) << status.toStdString();
    EXPECT_EQ(result.rulesLeftOut.size(), 2) << status.toStdString();
}

// Three 固定科目 rows of 化学 for 高二1班, which has 化学 twice a week: the entry save,
// 检查数据 and the import refuse them as the run does, naming the rows and the count.
TEST_F(RulePaths, FixedLessonsOverTheWeeklyCountAreRefusedOnEveryPath)
{
    write([](auto &b) {
        b.fixed("高二", "高二1班", 1, 1, "化学").fixed("高二", "高二1班", 2, 1, "化学").fixed("高二", "高二1班", 3, 1, "化学");
    });
    const QString named = "第 1 行（编号 1）、第 2 行（编号 2）、第 3 行（编号 3）“科目”："
                          "高二1班每周有 3 节固定的“化学”，多于科目课时中“高二”“化学”的每周课时“2”";
    const QString entry = rulepaths::entryRefusals().value("固定科目");
    EXPECT_TRUE(entry.contains("固定科目表" + named)) << entry.toStdString();
    const rulepaths::WorkbookPaths paths = rulepaths::checkAndImport(data.file("over.xlsx"));
    const QString sheetRows = "第 2 行、第 3 行、第 4 行“科目”：高二1班每周有 3 节固定的“化学”";
    EXPECT_TRUE(paths.checked.contains("固定科目 中: 第 2 行、第 3 行、第 4 行“科目”：高二1班每周有 3 节"))
        << paths.checked.toStdString();
    EXPECT_EQ(paths.imported.value("固定科目").outcome, exchange::SheetImport::Outcome::Failed);
    EXPECT_TRUE(paths.imported.value("固定科目").error.contains("《固定科目》工作表" + sheetRows))
        << paths.imported.value("固定科目").error.toStdString();
    EXPECT_EQ(run().outcome, engine::RunResult::Outcome::Failed);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains("固定科目表" + named)) << dialogs.messages()[0].toStdString();
}

// The run's remark on periods past a day's end stands only over a row that reaches
// past one; the entry save of such a row says plainly that it was not saved and why.
TEST_F(RulePaths, PastTheDayRemarkOnlyOverRowsReachingPastADay)
{
    struct Case {
        const char *what;
        std::function<void(testsupport::SchoolBuilder &)> rules;
        bool remark;
    } cases[] = {
        {"subject with a blank", [](auto &b) { b.blocked("高二", "全年级", "化 学", 1, 5, 1, 2); }, false},
        {"teacher excluded from themself", [](auto &b) { b.exclusion("张化", "张化", 1, 5, 1, 6); }, false},
        {"block past the day", [](auto &b) { b.blocked("高二", "全年级", "化学", 1, 5, 5, 7); }, true},
    };
    const QString remark = "（超出当天节次的禁排只禁排现有的节次）";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write(c.rules);
        if (c.remark) {
            const QString entry = rulepaths::entryRefusals().value("固定不安排");
            EXPECT_FALSE(entry.contains("排课时只禁排现有的节次")) << entry.toStdString();
            EXPECT_TRUE(entry.contains("“至几节”：节次应为 1 到 6（每天课时中“高二”每天最多 6 节），“7”超出了当天的最后一节。\n数据没有保存。"))
                << entry.toStdString();
        }
        const engine::RunResult result = run();
        ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished);
        ASSERT_EQ(result.rulesLeftOut.size(), 1) << status.toStdString();
        EXPECT_TRUE(status.contains("排课时略过了下面 1 处规则中不起作用的部分")) << status.toStdString();
        EXPECT_EQ(status.contains(remark), c.remark) << status.toStdString();
    }
}

// Rows whose names all exist but that contradict the school's other rows, or that its
// weekly counts leave nothing to act on. Each is named with its table and row by the
// entry save, 检查数据 and the import; the run stops on those it cannot honour
// (refused) and names, finishing, those it passes over.
TEST_F(RulePaths, ContradictionsKnownBeforeTheRunAreNamedOnEveryPath)
{
    enum Verdict { Refused, LeftOut };
    enum Path : unsigned { Entry = 1, Workbook = 2, Run = 4, Every = 7 };
    struct Named {
        const char *table;
        int row;
        const char *words;
        unsigned paths = Every;
    };
    struct Case {
        const char *what;
        std::function<void(testsupport::SchoolBuilder &)> rules;
        Verdict verdict;
        std::vector<Named> named;
        const char *notSaid = ""; // words no path may say
        const char *then = "";    // a statement run on the stored rules before the paths
    } cases[] = {
        {"a whole-school row fixing one teacher in two classes",
         [](auto &b) { b.fixed("全校", "全校", 1, 1, "化学"); }, Refused,
         {{"固定科目", 1, "“张化”（高二1班、高二2班）在星期一第 1 节被固定在不止一个班上课"}}},
        {"two class rows fixing one teacher at one period",
         [](auto &b) { b.fixed("高二", "高二1班", 1, 1, "化学").fixed("高二", "高二2班", 1, 1, "化学"); }, Refused,
         {{"固定科目", 1, "“张化”（高二1班、高二2班）在星期一第 1 节"}}},
        {"excluded teachers both fixed at one period",
         [](auto &b) {
             b.fixed("高二", "高二1班", 1, 1, "语文").fixed("高二", "高二2班", 1, 1, "语文").exclusion("王语", "李语", 1, 5, 1, 6);
         },
         Refused,
         {{"固定科目", 1, "“王语”和“李语”在星期一第 1 节都有固定的课，而教师互斥中两人在这一节不能同时上课"},
          {"教师互斥", 1, "固定科目中“王语”和“李语”在星期一第 1 节都有固定的课"}}},
        // The entry save of 科目课时 names its own row; where the fixed rows are judged in
        // the same pass (a workbook holding both, the run), they are named.
        {"a weekly count lowered below the fixed lessons",
         [](auto &b) { b.fixed("高二", "高二1班", 1, 1, "化学").fixed("高二", "高二1班", 2, 1, "化学"); }, Refused,
         {{"科目课时", 2, "“课时”：“1”少于固定科目中高二1班每周固定的 2 节“化学”", Entry},
          {"固定科目", 1, "高二1班每周有 2 节固定的“化学”，多于科目课时中“高二”“化学”的每周课时“1”", Workbook | Run}},
         "", "update 科目课时 set 课时 = 1 where 科目 = '化学'"},
        // A subject 科目课时 leaves out has no lessons to place, as one it gives 0.
        {"a fixed lesson of a subject without a weekly count",
         [](auto &b) { b.teach("高二", "高二1班", "体育", "刘体").fixed("高二", "高二1班", 1, 1, "体育"); }, Refused,
         {{"固定科目", 1, "高二1班每周有 1 节固定的“体育”，而科目课时中没有“高二”“体育”的每周课时"}}},
        {"a fixed lesson of a subject of 0 a week",
         [](auto &b) {
             b.subject("高二", "体育", 0, 0).teach("高二", "高二1班", "体育", "刘体").fixed("高二", "高二1班", 1, 1, "体育");
         },
         Refused, {{"固定科目", 1, "高二1班每周有 1 节固定的“体育”，多于科目课时中“高二”“体育”的每周课时“0”"}}},
        {"a whole-school row and a class row on one period",
         [](auto &b) { b.fixed("全校", "全校", 2, 1, "语文").fixed("高二", "高二1班", 2, 1, "化学"); }, Refused,
         {{"固定科目", 1, "高二1班的星期二第 1 节固定了两门课（“语文”和“化学”），排课时后一行会替换前一行"}}},
        {"a combined row whose week fixed lessons took",
         [](auto &b) {
             b.fixed("高二", "高二1班", 1, 1, "化学").fixed("高二", "高二1班", 2, 1, "化学").combined("高二", "化学", "高二1班;高二2班");
         },
         LeftOut, {{"合班科目", 1, "“高二”“化学”每周 2 节，“高二1班”（固定科目 2 节）的课时已被占满，这一行合不了任何一节课"}}},
        {"a combined row of a subject all in doubles",
         [](auto &b) {
             b.subject("高二", "体育", 2, 1).teach("高二", "高二1班", "体育", "刘体").teach("高二", "高二2班", "体育", "刘体")
                 .combined("高二", "体育", "高二1班;高二2班");
         },
         LeftOut, {{"合班科目", 1, "“高二1班”（连堂课 2 节）、“高二2班”（连堂课 2 节）的课时已被占满"}}},
        {"a third combined row where the week holds two",
         [](auto &b) {
             for (int i = 0; i < 3; ++i)
                 b.combined("高二", "化学", "高二1班;高二2班");
         },
         LeftOut, {{"合班科目", 3, "“高二1班”（前面的合班科目 2 节）、“高二2班”（前面的合班科目 2 节）的课时已被占满"}}},
        {"a block of a subject without weekly lessons",
         [](auto &b) { b.teach("高二", "高二1班", "体育", "刘体").blocked("高二", "全年级", "体育", 1, 5, 1, 1); }, LeftOut,
         {{"固定不安排", 1, "科目课时中“高二”的“体育”每周没有课时，这一行禁排不到任何一节课"}}},
        {"a combined row of a subject of 0 a week",
         [](auto &b) {
             b.subject("高二", "体育", 0, 0).teach("高二", "高二1班", "体育", "刘体").teach("高二", "高二2班", "体育", "刘体")
                 .combined("高二", "体育", "高二1班;高二2班");
         },
         LeftOut, {{"合班科目", 1, "科目课时中“高二”的“体育”每周没有课时，这一行合不了任何一节课"}}},
        {"away time and exclusion of a teacher without weekly lessons",
         [](auto &b) {
             b.teach("高二", "高二1班", "体育", "刘体").unavailable("刘体", 1, 5, 1, 2).exclusion("刘体", "张化", 1, 5, 1, 6);
         },
         LeftOut,
         {{"教师特定安排", 1, "科目课时中“刘体”任课的科目每周都没有课时"}, {"教师互斥", 1, "“教师1”：科目课时中“刘体”任课的科目"}}},
        {"an exclusion on a day only one teacher's grade lacks",
         [](auto &b) {
             b.day("高二", 6, 4, 4, 0).subject("高一", "体育", 2, 0).teach("高一", "高一1班", "体育", "孙体")
                 .exclusion("孙体", "张化", 6, 6, 1, 4);
         },
         LeftOut, {{"教师互斥", 1, "“星期几”：每天课时中“孙体”任课的年级星期六没有课"}}, "“张化”任课的年级"},
        {"a grade spelt otherwise in 教师课程",
         [](auto &b) {
             b.week("高三", {6, 6, 6, 6, 6}, 4, 2).subject("高三", "语文", 4, 0).teach("高3", "高3 1班", "语文", "钱语");
         },
         LeftOut,
         {{"每天课时", 11, "教师课程中没有“高三”的班级，这个年级的每天课时排不到任何一个班（“高三”共 5 行）"},
          {"科目课时", 4, "教师课程中没有“高三”的班级"},
          {"教师课程", 6, "每天课时和科目课时中没有“高3”，这个年级的班级（高3 1班）排不了课"}}},
        // The run goes ahead without such days: a whole-school lesson on a day they lack
        // reaches every class there is.
        {"days of a grade no class has beside a whole-school lesson",
         [](auto &b) { b.day("高三", 1, 4, 2, 0).fixed("全校", "全校", 5, 1, "语文"); }, LeftOut,
         {{"每天课时", 11, "教师课程中没有“高三”的班级，这个年级的每天课时排不到任何一个班"}}, "有的年级星期五没有课"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write(c.rules);
        if (*c.then)
            ASSERT_TRUE(Module1::ExecuteSql(QString::fromUtf8(c.then)));
        QStringList tables;
        for (const Named &n : c.named)
            tables << QString::fromUtf8(n.table);
        const QMap<QString, QString> entry = rulepaths::entryRefusals(tables);
        const QMap<QString, QString> remarks = rulepaths::entryRemarks(tables);
        const rulepaths::WorkbookPaths paths = rulepaths::checkAndImport(data.file("contradiction.xlsx"));
        const engine::RunResult result = run();
        const QString refusal = dialogs.messages().join('\n');
        const QString notSaid = QString::fromUtf8(c.notSaid);
        for (const Named &n : c.named) {
            const QString table = QString::fromUtf8(n.table), words = QString::fromUtf8(n.words);
            const QString place = QStringLiteral("%1表第 %2 行").arg(table).arg(n.row);
            SCOPED_TRACE(place.toStdString());
            // Days and counts of a grade no class has yet are saved and named: a grade
            // renamed table by table passes through that state.
            const bool saved = c.verdict == LeftOut && (table == "每天课时" || table == "科目课时");
            const QString said = (saved ? remarks : entry).value(table);
            if (n.paths & Entry)
                EXPECT_TRUE(said.contains(place) && said.contains(words)) << said.toStdString();
            if (saved)
                EXPECT_EQ(entry.value(table), "");
            if ((n.paths & Workbook) && rulepaths::kImportedSheets.contains(table)
                && !(table == "固定科目" && tables.contains("教师互斥"))) {
                EXPECT_TRUE(paths.checked.contains(QStringLiteral("%1 中: 第 %2 行").arg(table).arg(n.row + 1)))
                    << paths.checked.toStdString();
                EXPECT_TRUE(paths.checked.contains(words)) << paths.checked.toStdString();
                EXPECT_EQ(paths.imported.value(table).outcome, exchange::SheetImport::Outcome::Failed);
                EXPECT_TRUE(paths.imported.value(table).error.contains(words))
                    << paths.imported.value(table).error.toStdString();
            }
            if (!(n.paths & Run))
                continue;
            if (c.verdict == Refused) {
                EXPECT_EQ(result.outcome, engine::RunResult::Outcome::Failed) << status.toStdString();
                // Said once, on the fixed lessons, when both tables are judged together.
                if (table == "固定科目" || !tables.contains("固定科目"))
                    EXPECT_TRUE(refusal.contains(place) && refusal.contains(words)) << refusal.toStdString();
                continue;
            }
            ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << refusal.toStdString();
            EXPECT_TRUE(status.contains("自动排课完成!但有的排课规则没有起作用")) << status.toStdString();
            const QStringList &left = result.rulesLeftOut;
            EXPECT_TRUE(std::any_of(left.begin(), left.end(),
                                    [&](const QString &line) { return line.startsWith(place) && line.contains(words); }))
                << status.toStdString();
        }
        if (!notSaid.isEmpty()) {
            EXPECT_FALSE(entry.value("教师互斥").contains(notSaid)) << entry.value("教师互斥").toStdString();
            EXPECT_FALSE(status.contains(notSaid)) << status.toStdString();
        }
    }
}

// A workbook whose 科目课时 alone is imported is judged beside the fixed lessons the
// school keeps: 检查数据 and the import refuse a count below them, naming its row.
TEST_F(RulePaths, AWeeklyCountImportedBelowTheKeptFixedLessonsIsRefused)
{
    write([](auto &b) { b.fixed("高二", "高二1班", 1, 1, "化学").fixed("高二", "高二1班", 2, 1, "化学"); });
    ASSERT_TRUE(Module1::ExecuteSql("update 科目课时 set 课时 = 1 where 科目 = '化学'"));
    platform::WorkbookReader book;
    ASSERT_TRUE(book.open(rulepaths::schoolWorkbook(data.file("lowered.xlsx"))));
    ASSERT_TRUE(Module1::ExecuteSql("update 科目课时 set 课时 = 2 where 科目 = '化学'"));
    const QString named = "第 3 行“课时”：“1”少于固定科目中高二1班每周固定的 2 节“化学”";
    const QStringList alone{"科目课时"};
    const QString checked = exchange::checkWorkbook(book, {}, alone).text();
    EXPECT_TRUE(checked.contains("科目课时 中: " + named)) << checked.toStdString();
    const exchange::SheetImport imported = exchange::importSheet(book, 1, {}, alone);
    EXPECT_EQ(imported.outcome, exchange::SheetImport::Outcome::Failed);
    EXPECT_TRUE(imported.error.contains("《科目课时》工作表" + named)) << imported.error.toStdString();
    EXPECT_EQ(scalar("select 课时 from 科目课时 where 科目 = '化学'"), 2);
    // With the fixed lessons in the same import, they are named there instead.
    const QString whole = exchange::checkWorkbook(book).text();
    EXPECT_TRUE(whole.contains("固定科目 中: 第 2 行、第 3 行“科目”：高二1班每周有 2 节固定的“化学”")) << whole.toStdString();
}

// 科目顺序 names each subject of the school once, under a number of its own: a
// subject named twice, one the school lacks and a number given twice are named by
// 检查数据, the import and the run, which goes on without those rows (no window
// edits the table).
TEST_F(RulePaths, SubjectOrderNamesEachSubjectOnceOnEveryPath)
{
    write([](auto &) {});
    ASSERT_TRUE(Module1::ExecuteSql("delete from 科目顺序"));
    const struct {
        int number;
        const char *subject;
    } rows[] = {{1, "语文"}, {2, "化学"}, {3, "语文"}, {4, "体育"}, {2, "数学"}};
    for (const auto &r : rows)
        ASSERT_TRUE(Module1::ExecuteSql("insert into 科目顺序 values (?, ?)", {r.number, r.subject}));
    const QStringList named = {"第 3 行“科目”：“语文”已在第 1 行", "第 4 行“科目”：“体育”不是科目课时或教师课程中的科目",
                               "第 5 行“order_no”：顺序号“2”已在第 2 行"};

    QString error;
    platform::WorkbookWriter book;
    platform::SheetWriter &sheet = book.addSheet("科目顺序");
    sheet.setText(1, 1, "order_no");
    sheet.setText(1, 2, "科目");
    for (int r = 0; r < int(std::size(rows)); ++r) {
        sheet.setNumber(r + 2, 1, rows[r].number);
        sheet.setText(r + 2, 2, QString::fromUtf8(rows[r].subject));
    }
    ASSERT_TRUE(book.save(data.file("order.xlsx"), &error)) << error.toStdString();
    platform::WorkbookReader workbook;
    ASSERT_TRUE(workbook.open(data.file("order.xlsx")));
    const QString checked = exchange::checkWorkbook(workbook, {}, QStringList{"科目顺序"}).text();
    int orderSheet = 0;
    while (exchange::importSheets()[size_t(orderSheet)].name != "科目顺序")
        ++orderSheet;
    const exchange::SheetImport imported = exchange::importSheet(workbook, orderSheet);
    EXPECT_EQ(imported.outcome, exchange::SheetImport::Outcome::Failed);

    const engine::RunResult result = run();
    ASSERT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << dialogs.messages().join('\n').toStdString();
    for (const QString &line : named) {
        // The workbook's rows are one further down: its first row is the header.
        QString sheetLine = line;
        for (int n = 5; n >= 1; --n)
            sheetLine.replace(QStringLiteral("第 %1 行").arg(n), QStringLiteral("第 %1 行").arg(n + 1));
        EXPECT_TRUE(checked.contains("科目顺序 中: " + sheetLine)) << checked.toStdString();
        EXPECT_TRUE(imported.error.contains("《科目顺序》工作表" + sheetLine)) << imported.error.toStdString();
        EXPECT_TRUE(result.rulesLeftOut.join('\n').contains("科目顺序表" + line)) << status.toStdString();
    }
    EXPECT_EQ(result.rulesLeftOut.size(), 3) << status.toStdString();
}

// A class, subject or teacher of 教师课程 spelt in compatibility forms beside its plain
// spelling (full-width letters and digits, a bracketed or circled digit) reads as the
// same name but would be another to the program: named on every path at the row of
// the spelling fewer rows give, and the run does not start. Classes that differ in
// blanks alone stay two classes.
TEST_F(RulePaths, NamesSpeltAlikeInCompatibilityFormsAreNamedOnEveryPath)
{
    struct Case {
        const char *what;
        std::function<void(testsupport::SchoolBuilder &)> rules;
        const char *column, *named; // on the last row of 教师课程; named "" when nothing is
    } cases[] = {
        {"full-width digit in a class", [](auto &b) { b.teach("高二", "高二１班", "数学", "赵数"); }, "班级",
         "“高二１班”与第 %1 行的“高二1班”读起来一样"},
        {"bracketed digit in a class", [](auto &b) { b.teach("高二", "高二⑵班", "数学", "赵数"); }, "班级",
         "“高二⑵班”与第 %2 行的“高二2班”读起来一样"},
        {"circled digit in a class", [](auto &b) { b.teach("高二", "高二②班", "数学", "赵数"); }, "班级",
         "“高二②班”与第 %2 行的“高二2班”读起来一样"},
        {"full-width letters in a subject",
         [](auto &b) { b.subject("高二", "IT", 1, 0).teach("高二", "高二1班", "IT", "王语").teach("高二", "高二2班", "ＩＴ", "李语"); },
         "科目", "“ＩＴ”与第 %6 行的“IT”读起来一样"},
        {"full-width letters in a teacher",
         [](auto &b) {
             b.subject("高二", "英语", 1, 0).teach("高二", "高二1班", "英语", "Ann").teach("高二", "高二2班", "英语", "Ａｎｎ");
         },
         "教师", "“Ａｎｎ”与第 %6 行的“Ann”读起来一样"},
        {"a teacher with a blank inside", [](auto &b) { b.teach("高一", "高一1班", "语文", "赵 数"); }, "教师",
         "“赵 数”与第 %5 行的“赵数”只差空格"},
        {"classes that differ in blanks alone", [](auto &b) { b.teach("高二", "高二 1班", "数学", "赵数"); }, "班级", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write([&](testsupport::SchoolBuilder &b) {
            b.subject("高二", "数学", 2, 0).subject("高一", "语文", 2, 0);
            c.rules(b);
        });
        const QString entry = rulepaths::entryRefusals({"教师课程"}).value("教师课程");
        const rulepaths::WorkbookPaths paths = rulepaths::checkAndImport(data.file("alike.xlsx"));
        const exchange::SheetImport imported = paths.imported.value("教师课程");
        const engine::RunResult result = run();
        const QString told = dialogs.messages().join('\n');
        if (!*c.named) {
            EXPECT_EQ(entry, "");
            EXPECT_NE(imported.outcome, exchange::SheetImport::Outcome::Failed) << imported.error.toStdString();
            EXPECT_EQ(result.outcome, engine::RunResult::Outcome::Finished) << told.toStdString();
            continue;
        }
        // "%N" is row N of the table; the workbook's rows are one further down.
        const int last = scalar("select count(*) from 教师课程");
        const auto line = [&](int shift) {
            QString named = QString::fromUtf8(c.named);
            for (int n = 1; n <= 9; ++n)
                named.replace(QStringLiteral("%%1").arg(n), QString::number(n + shift));
            return std::pair{QStringLiteral("第 %1 行").arg(last + shift), QStringLiteral("“%1”：").arg(c.column) + named};
        };
        const auto [tableRow, tableWhat] = line(0);
        const QString id = QStringLiteral("（编号 %1）").arg(last);
        EXPECT_TRUE(entry.contains("教师课程表" + tableRow + id + tableWhat)) << entry.toStdString();
        EXPECT_TRUE(told.contains("教师课程表" + tableRow + id + tableWhat)) << told.toStdString();
        EXPECT_NE(result.outcome, engine::RunResult::Outcome::Finished);
        const auto [sheetRow, sheetWhat] = line(1);
        EXPECT_TRUE(paths.checked.contains("教师课程 中: " + sheetRow + sheetWhat)) << paths.checked.toStdString();
        EXPECT_EQ(imported.outcome, exchange::SheetImport::Outcome::Failed);
        EXPECT_TRUE(imported.error.contains("《教师课程》工作表" + sheetRow + sheetWhat)) << imported.error.toStdString();
    }
}
