// Rule rows the run could not honour as the user meant them are refused by the
// catalogue's checks, which the entry save, the import and the run's own check share.

#include "datastore/catalogue/row_checks.h"
#include "datastore/catalogue/rule_row_checks.h"

#include <gtest/gtest.h>

using namespace catalogue;

namespace {

// 高一: 8 periods Monday to Thursday, 6 on Friday; 高二: 7 every weekday.
PeriodLimits twoGrades()
{
    PeriodLimits limits;
    for (int day = 1; day <= 5; ++day) {
        limits.add(QStringLiteral("高一"), day, day == 5 ? 6 : 8);
        limits.add(QStringLiteral("高二"), day, 7);
    }
    return limits;
}

QStringList check(const char *table, const QVariantList &row, const PeriodLimits &limits = twoGrades())
{
    RowsToCheck rows{find(table), {row}, {3}, QString::fromUtf8(table) + QStringLiteral("表"), {"7"}};
    return checkRows(rows, limits);
}

} // namespace

TEST(RuleRowChecks, RowsTheRunCannotHonourAreNamedOnTheirCell)
{
    struct Case {
        const char *what, *table;
        QVariantList row;
        const char *expected; // "" when the row passes
    } cases[] = {
        {"more doubles than lessons", "科目课时", {7, "高三", "物理", 5, 3, "主"},
         "科目课时表第 3 行（编号 7）“连堂次数”：3 次连堂要上 6 节课，多于每周课时“5”。连堂次数最多为 2"},
        {"doubles filling the week", "科目课时", {7, "高三", "物理", 6, 3, "主"}, ""},
        {"fixed lesson after Friday's last period", "固定科目", {7, "高一", "1班", 5, 7, "语文"},
         "固定科目表第 3 行（编号 7）“节次”：每天课时中“高一”星期五只有 6 节，第 7 节在当天最后一节之后"},
        {"fixed lesson in Friday's last period", "固定科目", {7, "高一", "1班", 5, 6, "语文"}, ""},
        {"fixed lesson on a day without lessons", "固定科目", {7, "高一", "1班", 6, 1, "语文"},
         "“星期”：每天课时中“高一”星期六没有课"},
        {"blocked on days off only", "固定不安排", {7, "高二", "1班", 6, 7, 1, 1, "体育"}, ""},
        {"whole-school lesson after the shortest grade's day", "固定科目", {7, "全校", "全校", 2, 8, "班会"},
         "“节次”：每天课时中有的年级星期二只有 7 节"},
        {"whole-school lesson every grade has", "固定科目", {7, "全校", "全校", 2, 7, "班会"}, ""},
        // It blocks the periods the day has; what it names past them harms nothing.
        {"blocked after the range's longest day", "固定不安排", {7, "高一", "全年级", 5, 5, 7, 8, "体育"}, ""},
        {"blocked range reaching into a longer day", "固定不安排", {7, "高一", "全年级", 4, 5, 7, 8, "体育"}, ""},
        {"blocked days backwards", "固定不安排", {7, "高一", "全年级", 6, 5, 1, 2, "体育"},
         "“至星期几”：“5”在星期几“6”之前，这个范围里没有一天"},
        {"blocked periods backwards", "固定不安排", {7, "高一", "全年级", 1, 5, 4, 3, "体育"},
         "“至几节”：“3”在第几节“4”之前，这个范围里没有一节"},
        {"teacher days backwards", "教师特定安排", {7, "甲", 4, 3, 1, 2}, "“至星期几”：“3”在星期几“4”之前"},
        {"teacher with open bounds", "教师特定安排", {7, "甲", 4, QVariant(), QVariant(), 2}, ""},
        {"exclusion periods backwards", "教师互斥", {7, "甲", "乙", 1, 5, 6, 2}, "“至几节”：“2”在第几节“6”之前"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList problems = check(c.table, c.row);
        if (QByteArray(c.expected).isEmpty()) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
        EXPECT_TRUE(problems[0].contains(QString::fromUtf8(c.expected))) << problems[0].toStdString();
    }
}

// Asked by the import's check, rows next to each other whose empty cells give one
// problem word for word are one line, so that a sheet of thousands of blank rows gives
// a line per column; a lone row keeps its own. Other callers name every row.
TEST(RuleRowChecks, RowsNextToEachOtherWithOneEmptyCellProblemAreOneLineWhenAsked)
{
    RowsToCheck rows{find("教师课程"),
                     {{1, "", "1班", "语文", "甲"},
                      {2, "", "2班", "语文", "乙"},
                      {3, "", "3班", "语文", "丙"},
                      {4, "高一", "4班", "语文", "丁"},
                      {5, "", "5班", "语文", "戊"}},
                     {2, 3, 4, 5, 6},
                     QStringLiteral("教师课程表")};
    EXPECT_EQ(checkRows(rows, twoGrades()).size(), 4);
    rows.emptyRunsAsOne = true;
    EXPECT_EQ(checkRows(rows, twoGrades()), (QStringList{"教师课程表第 2–4 行“年级”：不能为空，请填写。",
                                                        "教师课程表第 6 行“年级”：不能为空，请填写。"}));
    rows.rowNumbers = {2, 3, 5, 6, 7}; // rows the user counts apart are named apart
    EXPECT_EQ(checkRows(rows, twoGrades()).size(), 3);
}

TEST(RuleRowChecks, WithoutWeekdaysTheGradesLongestDayDecides)
{
    PeriodLimits byGrade; // as a caller that knows no weekdays fills it
    byGrade.add(QStringLiteral("高一"), 8);
    EXPECT_EQ(byGrade.dayLimit(QStringLiteral("高一"), 5), -1);
    EXPECT_TRUE(check("固定科目", {1, "高一", "1班", 5, 7, "语文"}, byGrade).isEmpty());
    EXPECT_EQ(check("固定科目", {1, "高一", "1班", 5, 9, "语文"}, byGrade).size(), 1);
}

// A list is read against the school's names: a separator inside a known name is part
// of it; anything else separates, and a piece that names nothing is named by the check.
TEST(RuleRowChecks, ListsAreReadAsTheKnownNamesTheyHold)
{
    KnownNames known;
    for (const char *name : {"通用.技术", "音/美", "音。美", "音\\美", "Ed.fiz", "Bio.", "Bio", "Chim.", "Beg. Blaes",
                             "物理", "化学", "政治", "历史", "A", "A.B", "B.C"})
        known.subjects.insert(QString::fromUtf8(name));
    for (const char *name : {"7.1", "7.2", "7/3", "1班", "2班", "3班", "3.1班"})
        known.classes.insert(QString::fromUtf8(name));
    const Column &subjects = find("组合科目")->columns[2];
    const Column &classes = find("合班科目")->columns[4];
    const struct {
        const Column &column;
        const char *typed, *stored, *unknown; // unknown: the pieces named, joined by "|"
    } cases[] = {
        {subjects, "通用.技术", "通用.技术", ""},
        {subjects, "音/美,音。美;音\\美", "音/美,音。美,音\\美", ""},
        {subjects, "Ed.fiz,Bio", "Ed.fiz,Bio", ""},
        {subjects, "Bio.,Chim.", "Bio.,Chim.", ""},
        {subjects, "Bio./Chim.", "Bio.,Chim.", ""},
        {subjects, "Beg. Blaes", "Beg. Blaes", ""},
        {subjects, "Bio.,Bio", "Bio.,Bio", ""},
        {subjects, "Bio,Bio.", "Bio,Bio.", ""},
        {subjects, "A.B.C", "A,B.C", ""}, // the reading that leaves nothing unknown
        {subjects, "物理, 化学", "物理,化学", ""},
        {subjects, "物理;化学", "物理,化学", ""},
        {subjects, "物理、化学", "物理,化学", ""},
        {subjects, " 政治 ，历史 ", "政治,历史", ""},
        {subjects, "物理,,化学,", "物理,化学", ""},
        {subjects, "通用.技木", "通用.技木", "通用.技木"},
        {subjects, "物理,生物、地理", "物理,生物,地理", "生物|地理"},
        {subjects, "物理,化学_", "物理,化学_", "化学_"},
        {classes, "7.1;7.2", "7.1;7.2", ""},
        {classes, "7.1/7.2、7/3", "7.1;7.2;7/3", ""},
        {classes, "1班，2班、3班", "1班;2班;3班", ""},
        {classes, "3.1班 ; 1班", "3.1班;1班", ""},
        {classes, "1班;;2班", "1班;2班", ""},
        {classes, "1班；2班", "1班;2班", ""},
        {classes, "1班/2班\\3班", "1班;2班;3班", ""},
        {classes, ";1班", "1班", ""},
        {classes, "1班 , 2班", "1班;2班", ""},
        {classes, "1班。2班", "1班;2班", ""},
        {classes, " 1班； 2班 ", "1班;2班", ""},
        {classes, "", "", ""},
        {classes, "1班;4班", "1班;4班", "4班"},
    };
    for (const auto &c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(storedText(c.column, typed, known), QString::fromUtf8(c.stored));
        const QStringList unknown = QString::fromUtf8(c.unknown).split('|', Qt::SkipEmptyParts);
        const bool isClasses = &c.column == &classes;
        RowsToCheck rows{find(isClasses ? "合班科目" : "组合科目"),
                         {isClasses ? QVariantList{1, "高一", "体育", 2, typed} : QVariantList{1, "G", typed}},
                         {1}, "表", {}, &known};
        const QStringList problems = checkRows(rows, {});
        ASSERT_EQ(problems.size(), unknown.isEmpty() ? 0 : 1) << problems.join('\n').toStdString();
        for (const QString &piece : unknown)
            EXPECT_TRUE(problems[0].contains("“" + piece + "”")) << problems[0].toStdString();
        if (!unknown.isEmpty())
            EXPECT_TRUE(problems[0].contains(isClasses ? "不是教师课程中的班级" : "不是科目课时或教师课程中的科目"))
                << problems[0].toStdString();
    }
}

// The row a user has just typed a class into is the one named, with advice that fits
// the class's name.
TEST(RuleRowChecks, AClassInTwoGradesIsNamedOnTheRowOfTheWrongGrade)
{
    RowsToCheck rows{find("教师课程"), {}, {}, "教师课程表", {}};
    auto add = [&rows](const char *grade, const char *cls) {
        const int n = int(rows.rows.size()) + 1;
        rows.rows.push_back({n, grade, cls, "语文", QStringLiteral("师%1").arg(n)});
        rows.rowNumbers.push_back(n);
        rows.ids.push_back(QString::number(n + 100));
    };
    add("高一", "高一1班");
    add("高一", "高二1班"); // typed into the 高一 block
    add("高二", "高二1班");
    add("高二", "高二2班");
    add("高一", "1班");
    add("高二", "1班");
    const QStringList problems = checkRows(rows, PeriodLimits());
    ASSERT_EQ(problems.size(), 2) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].startsWith("教师课程表第 2 行（编号 102）“班级”：班级“高二1班”已在“高二”（第 3 行）中，"
                                       "这一行的年级却是“高一”"))
        << problems[0].toStdString();
    EXPECT_TRUE(problems[0].endsWith("请把年级改为“高二”。")) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].startsWith("教师课程表第 6 行（编号 106）“班级”")) << problems[1].toStdString();
    EXPECT_TRUE(problems[1].contains("如“高一1班”、“高二1班”")) << problems[1].toStdString();
}

// Fixed lessons that fall on a class, counted against its grade's weekly lessons of the
// subject: 高一 语文 1 a week, 高一 班会 without a count; 1班 and 2班 taught 语文,
// only 1班 taught 班会.
TEST(RuleRowChecks, FixedLessonsBeyondTheWeeklyCountAreNamedWithTheirRows)
{
    KnownNames school;
    school.addWeekly("高一", "数学", "5");
    school.addWeekly("高一", "语文", "1");
    school.addTeaching("高一", "1班", "语文", "甲");
    school.addTeaching("高一", "2班", "语文", "乙");
    school.addTeaching("高一", "1班", "班会", "甲");
    struct Case {
        const char *what;
        std::vector<QVariantList> fixed;
        QStringList expected;
    } cases[] = {
        {"one a week, fixed once", {{4, "高一", "1班", 1, 1, "语文"}}, {}},
        {"two rows on one class",
         {{4, "高一", "全校", 2, 1, "语文"}, {9, "全校", "全校", 1, 1, "语文"}},
         {"固定科目表第 1 行（编号 4）、第 2 行（编号 9）“科目”：高一1班、高一2班每周有 2 节固定的“语文”，"
          "多于科目课时中“高一”“语文”的每周课时“1”。请删去多余的固定科目或改正课时。"}},
        {"a class row and a whole-school row",
         {{4, "高一", "1班", 1, 1, "语文"}, {5, "全校", "全校", 2, 1, "语文"}},
         {"固定科目表第 1 行（编号 4）、第 2 行（编号 5）“科目”：高一1班每周有 2 节固定的“语文”"}},
        {"two rows on one period give one lesson", {{4, "高一", "1班", 1, 1, "语文"}, {5, "全校", "全校", 1, 1, "语文"}}, {}},
        // A subject 科目课时 leaves out has no lessons to place, as one it gives 0.
        {"no weekly count at all", {{4, "高一", "1班", 1, 1, "班会"}, {5, "高一", "1班", 2, 1, "班会"}},
         {"固定科目表第 1 行（编号 4）、第 2 行（编号 5）“科目”：高一1班每周有 2 节固定的“班会”，"
          "而科目课时中没有“高一”“班会”的每周课时。请删去这些固定科目，或在科目课时中填上课时。"}},
        {"a class the school lacks", {{4, "高一", "3班", 1, 1, "语文"}, {5, "高一", "3班", 2, 1, "语文"}},
         {"固定科目表第 1 行（编号 4）“班级”：“3班”不是教师课程中“高一”的班级",
          "固定科目表第 2 行（编号 5）“班级”：“3班”不是教师课程中“高一”的班级"}},
        {"a period that is not a number", {{4, "高一", "1班", 1, 1, "语文"}, {5, "高一", "1班", 2, "x", "语文"}},
         {"固定科目表第 2 行（编号 5）“节次”：“x”不是整数"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RowsToCheck fixed{find("固定科目"), c.fixed, {}, "固定科目表", {}, &school};
        for (std::size_t r = 0; r < c.fixed.size(); ++r) {
            fixed.rowNumbers.push_back(int(r) + 1);
            fixed.ids.push_back(c.fixed[r].value(0).toString());
        }
        const QStringList problems = checkRows(fixed, {});
        ASSERT_EQ(problems.size(), c.expected.size()) << problems.join('\n').toStdString();
        for (qsizetype i = 0; i < problems.size(); ++i)
            EXPECT_TRUE(problems[i].startsWith(c.expected[i])) << problems[i].toStdString();
    }
}

// Rows judged against the school: 高一 and 高二, classes 1班 and 2班 each, 数学 and 物理
// taught (化学 only in 科目课时), days of 6 periods. A row that names nothing of the
// school cannot act: a writer refuses it, the run goes ahead without it; both name it.
TEST(RuleRowChecks, RowsThatNameNothingOfTheSchoolAreNamed)
{
    KnownNames school;
    PeriodLimits limits;
    for (const char *grade : {"高一", "高二"}) {
        for (int day = 1; day <= 5; ++day)
            limits.add(grade, day, 6);
        for (const char *cls : {"1班", "2班"}) {
            school.addTeaching(grade, cls, "数学", QStringLiteral("数学%1%2").arg(grade, cls));
            school.addTeaching(grade, cls, "物理", "甲");
        }
        school.addWeekly(grade, "数学", "5");
        school.addWeekly(grade, "物理", "3");
    }
    school.subjects.insert("化学");
    school.groups.insert("理科", {"物理,化学"});
    school.groups.insert("文科", {"历史"});
    school.groups.insert("空组", {",、/"});
    enum Verdict { Acts, LeftOut, Refused };
    struct Case {
        const char *what, *table;
        QVariantList row;
        Verdict verdict;
        const char *expected; // the named part, after the row's place
    } cases[] = {
        {"block of the school", "固定不安排", {1, "高一", "全年级", 1, 5, 1, 2, "数学"}, Acts, ""},
        {"block of a group", "固定不安排", {1, "高二", "2班", 1, 5, 1, 2, "理科"}, Acts, ""},
        {"whole-school marker as grade", "固定不安排", {1, "全校", "全年级", 1, 5, 1, 2, "数学"}, LeftOut,
         "“年级”：“全校”只用于固定科目，这里请填写年级名称"},
        {"whole-school marker as class", "固定不安排", {1, "高一", "全校", 1, 5, 1, 2, "数学"}, LeftOut,
         "“班级”：“全校”只用于固定科目，这里请填写“全年级”或“高一”的班级名称"},
        {"unknown grade", "固定不安排", {1, "高四", "全年级", 1, 5, 1, 2, "数学"}, LeftOut,
         "“年级”：“高四”不是教师课程中的年级"},
        {"subject with a blank", "固定不安排", {1, "高一", "全年级", 1, 5, 1, 2, "数 学"}, LeftOut,
         "“科目”：“数 学”既不是科目课时或教师课程中的科目，也不是组合科目中的组合名称"},
        {"class of no grade", "固定不安排", {1, "高一", "高二1班", 1, 5, 1, 2, "数学"}, LeftOut,
         "“班级”：“高二1班”不是教师课程中“高一”的班级"},
        {"group of unknown subjects", "固定不安排", {1, "高一", "1班", 1, 5, 1, 2, "文科"}, LeftOut,
         "“科目”：组合“文科”中没有科目课时或教师课程中的科目"},
        {"group of separators only", "固定不安排", {1, "高一", "1班", 1, 5, 1, 2, "空组"}, LeftOut,
         "“科目”：组合“空组”中没有"},
        {"block past the longest day", "固定不安排", {1, "高一", "全年级", 1, 5, 5, 7, "数学"}, LeftOut,
         "“至几节”：节次应为 1 到 6（每天课时中“高一”每天最多 6 节），“7”超出了当天的最后一节"},
        {"block running backwards", "固定不安排", {1, "高一", "全年级", 5, 1, 1, 2, "数学"}, Refused, "“至星期几”"},
        {"teacher typo", "教师特定安排", {1, "数学高一1斑", 1, 5, 1, 2}, LeftOut,
         "“教师”：“数学高一1斑”不是教师课程中的教师"},
        {"teacher of the school", "教师特定安排", {1, "数学高一1班", 1, 5, 1, 2}, Acts, ""},
        {"exclusion with a typo", "教师互斥", {1, "甲", "乙", 1, 5, 1, 2}, LeftOut, "“教师2”：“乙”不是教师课程中的教师"},
        {"group of separators", "组合科目", {1, "空组", ",、/"}, LeftOut, "“科目”：没有填写科目"},
        {"empty group", "组合科目", {1, "空组", ""}, LeftOut, "“科目”：没有填写科目"},
        {"group with an unknown piece", "组合科目", {1, "文科", "物理,历史"}, LeftOut,
         "“科目”：“历史”不是科目课时或教师课程中的科目"},
        {"combined classes", "合班科目", {1, "高一", "数学", 2, "1班;2班"}, Acts, ""},
        {"combined with an unknown class", "合班科目", {1, "高一", "数学", 2, "1班;2班;9班"}, LeftOut,
         "“合班班级”：“9班”不是教师课程中的班级"},
        {"combined with one class", "合班科目", {1, "高二", "数学", 2, "1班"}, LeftOut,
         "“合班班级”：其中只有 1 个“高二”的班级，合班至少要两个班级"},
        {"combined of an unknown grade", "合班科目", {1, "全校", "数学", 2, "1班;2班"}, LeftOut, "“年级”：“全校”只用于固定科目"},
        {"fixed lesson of the whole school", "固定科目", {1, "全校", "全校", 1, 1, "数学"}, Acts, ""},
        {"whole-school lesson of one teacher", "固定科目", {1, "全校", "全校", 1, 1, "物理"}, Refused,
         "“节次”：“甲”（高一1班、高一2班、高二1班、高二2班）在星期一第 1 节被固定在不止一个班上课"},
        {"fixed lesson of no class", "固定科目", {1, "高一", "3班", 1, 1, "数学"}, LeftOut, "“班级”：“3班”不是教师课程中“高一”的班级"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const RowsToCheck rows{find(c.table), {c.row}, {3}, QString::fromUtf8(c.table) + "表", {}, &school};
        const RowJudgement judged = judgeRows(rows, limits);
        const QStringList problems = checkRows(rows, limits);
        const QStringList &named = c.verdict == LeftOut ? judged.leftOut : judged.refused;
        const QString expected = QString::fromUtf8(c.table) + "表第 3 行" + QString::fromUtf8(c.expected);
        if (c.verdict == Acts) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            continue;
        }
        // Every writer refuses what the run leaves out.
        EXPECT_EQ(problems, judged.refused + judged.leftOut);
        ASSERT_EQ(named.size(), 1) << problems.join('\n').toStdString();
        EXPECT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
        EXPECT_TRUE(named[0].startsWith(expected)) << named[0].toStdString();
    }
}

// Fixed lessons judged together, as the run writes them: 高一 1班 and 2班 taught 语文 by
// 甲 and 数学 by their own teachers; 乙 teaches 高二 1班 数学.
TEST(RuleRowChecks, FixedLessonsThatCannotAllStandAreNamedTogether)
{
    KnownNames base;
    for (const char *cls : {"1班", "2班"}) {
        base.addTeaching("高一", cls, "语文", "甲");
        base.addTeaching("高一", cls, "数学", QStringLiteral("数%1").arg(cls));
    }
    base.addTeaching("高二", "1班", "数学", "乙");
    for (const char *grade : {"高一", "高二"})
        for (const char *subject : {"语文", "数学"})
            base.addWeekly(grade, subject, "5");
    struct Case {
        const char *what;
        std::vector<QVariantList> fixed;
        std::vector<KnownNames::CombinedRow> combined;
        QStringList exclusion; // 教师1, 教师2 and the four bounds
        const char *expected;  // the line's start after "固定科目表"; "" when the rows stand
    } cases[] = {
        {"one teacher in two classes", {{1, "全校", "全校", 1, 1, "语文"}}, {}, {},
         "第 1 行（编号 1）“节次”：“甲”（高一1班、高一2班）在星期一第 1 节被固定在不止一个班上课"},
        {"the two classes combined for that subject", {{1, "全校", "全校", 1, 1, "语文"}}, {{"高一", "语文", "1班;2班"}}, {},
         ""},
        {"the two classes combined for another subject", {{1, "全校", "全校", 1, 1, "语文"}},
         {{"高一", "数学", "1班;2班"}}, {}, "第 1 行（编号 1）“节次”：“甲”"},
        {"each class its own teacher", {{1, "全校", "全校", 1, 1, "数学"}}, {}, {}, ""},
        {"a grade row and a class row of one subject", {{1, "高一", "全校", 1, 1, "数学"}, {2, "高一", "1班", 1, 1, "数学"}},
         {}, {}, ""},
        {"a grade row and a class row of two subjects",
         {{1, "高一", "全校", 2, 3, "数学"}, {2, "高一", "1班", 2, 3, "语文"}}, {}, {},
         "第 1 行（编号 1）、第 2 行（编号 2）“节次”：高一1班的星期二第 3 节固定了两门课（“数学”和“语文”）"},
        {"excluded teachers fixed together", {{1, "高一", "1班", 1, 2, "数学"}, {2, "高二", "1班", 1, 2, "数学"}}, {},
         {"数1班", "乙", "", "", "", ""}, "第 1 行（编号 1）、第 2 行（编号 2）“节次”：“数1班”和“乙”在星期一第 2 节都有固定的课"},
        {"excluded elsewhere in the week", {{1, "高一", "1班", 1, 2, "数学"}, {2, "高二", "1班", 1, 2, "数学"}}, {},
         {"数1班", "乙", "2", "5", "", ""}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        KnownNames school = base;
        school.combinedRows = c.combined;
        if (!c.exclusion.isEmpty())
            school.addExclusion(c.exclusion);
        RowsToCheck fixed{find("固定科目"), c.fixed, {}, "固定科目表", {}, &school};
        for (std::size_t r = 0; r < c.fixed.size(); ++r) {
            fixed.rowNumbers.push_back(int(r) + 1);
            fixed.ids.push_back(c.fixed[r].value(0).toString());
        }
        const QStringList problems = checkRows(fixed, {});
        if (!*c.expected) {
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(problems.size(), 1) << problems.join('\n').toStdString();
        EXPECT_TRUE(problems[0].startsWith(QStringLiteral("固定科目表") + QString::fromUtf8(c.expected)))
            << problems[0].toStdString();
        // The run stops on them: it could honour none as written.
        EXPECT_EQ(judgeRows(fixed, {}).refused, problems);
    }
}

// 科目顺序 orders the workload lists by subject: a subject named twice would list its
// teachers under another subject, and a subject the school lacks orders nothing.
TEST(RuleRowChecks, SubjectOrderNamesEachSubjectOfTheSchoolOnce)
{
    KnownNames school;
    school.addTeaching("高一", "1班", "数学", "甲");
    school.addTeaching("高一", "1班", "班会", "甲");
    school.subjects.insert("语文");
    const RowsToCheck rows{find("科目顺序"),
                           {{1, "语文"}, {2, "数学"}, {3, "数学"}, {4, "体育"}, {5, "班会"}},
                           {2, 3, 4, 5, 6},
                           "《科目顺序》工作表",
                           {},
                           &school};
    const RowJudgement judged = judgeRows(rows, PeriodLimits());
    EXPECT_TRUE(judged.refused.isEmpty()) << judged.refused.join('\n').toStdString();
    EXPECT_EQ(judged.leftOut,
              QStringList({"《科目顺序》工作表第 4 行“科目”：“数学”已在第 3 行，每个科目只能排一次顺序，请删去其中一行。",
                           "《科目顺序》工作表第 5 行“科目”：“体育”不是科目课时或教师课程中的科目，请改正科目名称或删去这一行。"}));
    EXPECT_EQ(checkRows(rows, PeriodLimits()), judged.leftOut) << "every writer refuses it";
}
