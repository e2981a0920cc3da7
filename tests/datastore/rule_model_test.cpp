/*
 * Checks what a loaded rule set answers about periods, weekly lessons, assignments, blocked times,
 * teacher limits and the empty timetable grid. A test describes rows through `school`, calls
 * load() to write them and build the rule set, then asks rules(); tests that need a grid call
 * prepare() after load() and place lessons in it. Answers come from what was read at load time, so
 * a later change to the tables shows up after reload(). Expected key lists spell out order and
 * numbering, because a repeated key gets the suffixes _1, _2 and so on.
 */
#include "datastore/database.h"
#include "datastore/timetable.h"
#include "rule_fixture.h"
#include "session/school.h"

#include <QFile>
#include <functional>

using namespace Module2;

// TEST_F takes the suite name from the fixture class, so an empty subclass gives these tests a
// name of their own while keeping the shared helpers.
class PeriodTables : public RuleFixture {};

TEST_F(PeriodTables, GetPeriodInfoByKind)
{
    // Seven daily counts from Monday on, then the three parts of a day, which kinds 2, 3 and 4
    // give back as 5, 3 and 1.
    school.week("高一", {8, 8, 8, 8, 6, 0, 0}, 5, 3, 1);
    load();
    // Out-of-range input gives 0 instead of failing: day 9, kind 6 and kind -1. Kind 5 differs for
    // a grade without rows: 高二 gets 7 there and 0 for the other kinds tried, while 高一 gets 5,
    // matching its five days with lessons.
    struct Case { QString grade; int day, kind, expected; } cases[] = {
        {"高一", 1, 0, 8}, {"高一", 5, 1, 6}, {"高一", 2, 2, 5}, {"高一", 2, 3, 3}, {"高一", 2, 4, 1},
        {"高一", 1, 5, 5}, {"高一", 6, 1, 0}, {"高一", 9, 1, 0}, {"高一", 1, 6, 0}, {"高一", 1, -1, 0},
        {"高二", 1, 0, 0}, {"高二", 1, 1, 0}, {"高二", 1, 4, 0}, {"高二", 1, 5, 7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rules().GetPeriodInfo(c.grade, c.day, c.kind), c.expected)
            << c.grade.toStdString() << " day " << c.day << " kind " << c.kind;
    // The parts are halved separately and rounded down, 2 + 1. Halving the sum of 8 would give 4,
    // a double running across the break between them.
    EXPECT_EQ(rules().DoubleSlotsPerDay(), 3); // 5/2 + 3/2; the evening is not counted
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PeriodTables, EmptyPeriodTableReportsOnceAndDoesNotReloadOnEveryLookup)
{
    load();
    EXPECT_EQ(messages().size(), 1);
    // A lookup that tried to load the empty table again would show its message again, so the count
    // after the loop must still be 1.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(rules().GetPeriodInfo("高一", 1, 0), 0);
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(PeriodTables, RemainingPeriodsCountDownWithoutLowerBound)
{
    // 语文 has one weekly lesson and no doubles, 音乐 two lessons and one double. The stored text
    // keeps lessons, doubles and the mark in that order, so 语文 starts as "1_0_".
    school.week("高一", {8}, 4, 4)
        .subject("高一", "语文", 1, 0, "")
        .subject("高一", "音乐", 2, 1, "副")
        .teach("高一", "1班", "语文", "张");
    load();
    // Every subject of the grade, also one the class has no teacher for.
    EXPECT_EQ(rules().RemainingPeriods().Keys(), QStringList({"高一_1班_音乐", "高一_1班_语文"}));
    // A run counts down its own copy; the rule set keeps the weekly lessons.
    rules::RemainingTable remaining = rules().RemainingTable();
    // 2班 has no teacher row and so no entry. The call reports that with false, and the count of 2
    // below shows that the miss did not add one.
    EXPECT_FALSE(remaining.decrement("高一", "2班", "语文", 1));
    EXPECT_EQ(remaining.map.Count(), 2);
    // Taking 2 from 1 leaves -1: the count is not stopped at 0, and the call still returns true
    // because the entry exists.
    EXPECT_TRUE(remaining.decrement("高一", "1班", "语文", 2));
    EXPECT_EQ(remaining.map.Item("高一_1班_语文"), "-1_0_");
    EXPECT_EQ(remaining.count("高一", "1班", "语文"), -1);
    EXPECT_EQ(remaining.count("高一", "1班", "音乐"), 2);
    // A missing entry reads as 0, the same as one that is used up, so count() cannot tell the two
    // apart.
    EXPECT_EQ(remaining.count("高一", "9班", "音乐"), 0);
    EXPECT_EQ(rules().GetRemainingPeriods("高一", "1班", "语文"), 1);
    EXPECT_EQ(rules().RemainingPeriods().Item("高一_1班_语文"), "1_0_");
}

class Assignments : public RuleFixture {};

TEST_F(Assignments, NumberedPerTeacherAndSubject)
{
    school.week("高一", {8}, 4, 4)
        .teach("高一", "1班", "数学", "王")
        .teach("高一", "2班", "数学", "王")
        .teach("高一", "2班", "物理", "王")
        .teach("高一", "3班", "数学", "王")
        .teach("高一", "3班", "数学", "王");
    load();
    // The suffix counts earlier rows with the same teacher and subject. 物理 therefore starts
    // without one between two 数学 entries, and the repeated 3班 row is kept as an entry of its own,
    // giving _2 and _3 the same class.
    EXPECT_EQ(rules().TeacherAssignments().Keys(),
              QStringList({"王_数学", "王_数学_1", "王_物理", "王_数学_2", "王_数学_3"}));
    EXPECT_EQ(rules().TeacherAssignments().Item("王_数学_3"), "高一_3班");
    EXPECT_EQ(rules().TeacherAssignments().Item("王_数学_2"), "高一_3班");
}

TEST_F(Assignments, DuplicateFixedLessonFailsAloneAndSchoolWideKeyIsKept)
{
    school.week("高一", {8}, 4, 4)
        .teach("高一", "1班", "数学", "王")
        .fixed("全校", "全校", 5, 8, "班会")
        .fixed("高一", "1班", 1, 1, "数学")
        .fixed("高一", "1班", 1, 1, "语文");
    load();
    EXPECT_EQ(messages().size(), 1);
    // The second row for 高一_1班_1_1 costs one message and adds nothing; the rows before it stay,
    // and the teacher table is still read, as the next check shows.
    EXPECT_EQ(rules().FixedSubjects().Keys(), QStringList({"全校_全校_5_8", "高一_1班_1_1"}));
    EXPECT_EQ(rules().TeacherAssignments().Count(), 1);
}

// A loader failure names the table and the key or row, and says what to do.
class LoaderMessages : public RuleFixture {};

TEST_F(LoaderMessages, NameTableAndKeyAndSayWhatToDo)
{
    struct Case {
        const char *what;
        std::function<void(testsupport::SchoolBuilder &)> build;
        QString message;
    } cases[] = {
        {"two period rows for a grade and weekday",
         [](auto &s) { s.week("高一", {8, 8}, 4, 4).day("高一", 2, 6, 4, 2); },
         "每天课时表中年级“高一”星期2有两行，无法读取排课规则。请打开每天课时，删去或改正其中一行后再试。"},
        {"two fixed lessons in one slot",
         [](auto &s) { s.week("高一", {8}, 4, 4).fixed("高一", "1班", 1, 2, "数学").fixed("高一", "1班", 1, 2, "语文"); },
         "固定科目表中年级“高一”班级“1班”星期1第2节有两行，无法读取排课规则。请打开固定科目，删去或改正其中一行后再试。"},
        {"two subject rows for a grade",
         [](auto &s) {
             // The teacher row supplies the class. Weekly lessons are keyed by grade, class and
             // subject, so the two 语文 rows meet on 高一_1班_语文.
             s.week("高一", {8}, 4, 4).subject("高一", "语文", 5, 0).subject("高一", "语文", 6, 1).teach("高一", "1班", "语文", "王");
         },
         "科目课时表中年级“高一”科目“语文”有两行，无法读取排课规则。请打开科目课时，删去或改正其中一行后再试。"
         "（也请查看教师课程中该年级的班级是否有空白或写法不一）"},
        {"empty school", [](auto &) {},
         "每天课时表中没有数据，读不到各年级每天的节数。请先录入基础数据：在每天课时中填写各年级每天的节数。"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database, so rows of the previous case would add problems of their
        // own. These are the tables the cases write to; a case that fills another one needs it
        // listed here.
        for (const char *table : {"每天课时", "科目课时", "教师课程", "固定科目"})
            ASSERT_TRUE(Module1::ExecuteSql(QStringLiteral("delete from ") + table));
        school = {};
        c.build(school);
        // Messages add up over the fixture's life, and the check below compares the whole list
        // with a single text.
        dialogs.clear();
        load();
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(rules().LoadFailures(), 1);
    }
}

TEST_F(LoaderMessages, AnUnreadableDatabaseGivesOneMessage)
{
    load();
    // The connection has to go first: Windows refuses to delete an open file, and elsewhere an
    // open handle could go on reading the deleted one.
    session::school().closeDatabase();
    ASSERT_TRUE(QFile::remove(Module1::DatabasePath()));
    // Drops the message that load() shows for a school without period rows, so that what is
    // counted below comes from reload().
    dialogs.clear();
    reload();
    EXPECT_EQ(messages().size(), 1) << messages().join(" | ").toStdString();
    // The user must see exactly one message, but the number of failures behind it is left open.
    EXPECT_GE(rules().LoadFailures(), 1);
}

class Blocked : public RuleFixture {
protected:
    // Only describes the school. Tests add their own rows first and then call load(), which writes
    // everything together.
    void SetUp() override
    {
        school.week("高一", {8, 8, 8, 8, 8}, 4, 4);
        // 11班 is there for the ordering check: plain text order would put it before 1班 and 2班.
        for (const char *cls : {"1班", "2班", "11班"})
            school.teach("高一", cls, "语文", "张");
    }
};

TEST_F(Blocked, GradeAndGroupExpansionWithNumbering)
{
    // A group list with blanks after the commas names the same subjects.
    school.group("艺术", "音乐,美术")
        .group("空白", "音乐, 美术")
        .blocked("高二", "全年级", "体育", 1, 5, 1, 1)  // no classes: nothing
        .blocked("高一", "1班", "音乐", 1, 1, 1, 1)
        .blocked("高一", "1班", "音乐", 2, 2, 2, 2)
        .blocked("高一", "1班", "音乐", 3, 3, 3, 3)
        .blocked("高一", "全年级", "艺术", 4, 5, 6, 8)
        .blocked("高一", "2班", "空白", 1, 1, 1, 1);
    load();
    // Classes of "全年级" come in the natural order of the names (2班 before 11班).
    EXPECT_EQ(rules().BlockedTimes().Keys(),
              QStringList({"高一_1班_音乐", "高一_1班_音乐_1", "高一_1班_音乐_2", "高一_1班_音乐_3", "高一_1班_美术",
                           "高一_2班_音乐", "高一_2班_美术", "高一_11班_音乐", "高一_11班_美术", "高一_2班_音乐_1",
                           "高一_2班_美术_1"}));
    // Three 音乐 rows for 1班 come first, so the one expanded from the group is the fourth and gets
    // _3. The value holds first day, last day, first period, last period.
    EXPECT_EQ(rules().BlockedTimes().Item("高一_1班_音乐_3"), "4_5_6_8");
    // Both ends of a range count: 5/8 is blocked by days 4 to 5 and periods 6 to 8, while 4/5 is
    // not. For 1班, 4/6 is found only in entry _3, so a lookup must go through the numbered
    // entries. A group's own name blocks nothing, and a subject asked for with a leading blank
    // does not match the stored one.
    struct Case { QString cls, subject; int day, period; bool blocked; } cases[] = {
        {"1班", "音乐", 1, 1, true},  {"1班", "音乐", 2, 2, true},  {"1班", "音乐", 2, 1, false},
        {"1班", "音乐", 4, 6, true},  {"1班", "音乐", 5, 8, true},  {"1班", "音乐", 3, 8, false},
        {"1班", "音乐", 4, 5, false}, {"11班", "美术", 5, 7, true}, {"2班", " 美术", 1, 1, false},
        {"2班", "美术", 1, 1, true}, {"1班", "艺术", 4, 6, false}, {"3班", "音乐", 4, 6, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rules().IsSlotBlocked("高一", c.cls, c.subject, c.day, c.period), c.blocked)
            << c.cls.toStdString() << c.subject.toStdString() << c.day << "/" << c.period;
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(Blocked, EmptyBoundEndsTheLoadOnceAndKeepsEarlierRows)
{
    // The null cell is in the second row. Loading stops there, so 音乐 before it is kept and 体育
    // after it is missing, although that row is complete.
    school.blocked("高一", "1班", "音乐", 1, 1, 1, 1)
        .blocked("高一", "1班", "美术", 1, 1, 1, QVariant())
        .blocked("高一", "1班", "体育", 1, 1, 1, 1);
    load();
    EXPECT_EQ(rules().BlockedTimes().Keys(), QStringList({"高一_1班_音乐"}));
    EXPECT_EQ(messages(), QStringList({"固定不安排表第 2 行的“至几节”为空，无法读取排课规则。"
                                       "请在固定不安排中填写 1 到 7 的星期或当天的节次。"}));
    EXPECT_EQ(dialogs.asked().back().title, "出错啦");
    EXPECT_FALSE(rules().IsSlotBlocked("高一", "1班", "体育", 1, 1));
    EXPECT_EQ(messages().size(), 1);
}

TEST_F(Blocked, EmptyTableIsNotReloadedOnEveryLookup)
{
    load();
    EXPECT_FALSE(rules().IsSlotBlocked("高一", "1班", "音乐", 1, 1));
    // Goes straight to the table, past the builder, so a lookup that read the database again would
    // find the row.
    ASSERT_TRUE(Module1::ExecuteSql("insert into 固定不安排 (年级,班级,科目,星期几,至星期几,第几节,至几节) "
                                    "values ('高一','1班','音乐',1,1,1,1)"));
    EXPECT_FALSE(rules().IsSlotBlocked("高一", "1班", "音乐", 1, 1));
    reload();
    EXPECT_TRUE(rules().IsSlotBlocked("高一", "1班", "音乐", 1, 1));
}

class TeacherRules : public RuleFixture {
protected:
    void SetUp() override
    {
        // B teaches two subjects, and BB contains B's name, so matching by subject or by part of a
        // name would give wrong answers in the tests below.
        school.week("高一", {8, 8, 8, 8, 8}, 4, 4)
            .teach("高一", "1班", "语文", "A")
            .teach("高一", "2班", "数学", "B")
            .teach("高一", "3班", "语文", "B")
            .teach("高一", "4班", "语文", "C")
            .teach("高一", "5班", "语文", "BB");
    }
    // Writes the cell text as it is, in the form subject_teacher_mark, without checking that the
    // teacher has that class. Call it after prepare(), which builds the grid anew.
    void put(const QString &cls, int day, int period, const QString &value)
    {
        grid().SetItem(datastore::Timetable::makeKey("高一", cls, day, period), value);
    }
};

TEST_F(TeacherRules, UnavailableRectanglesAndOpenBounds)
{
    school.unavailable("A", 1, 1, 1, 2)
        .unavailable("A", 2, 2, 3, 3)
        .unavailable("A", 5, 5, 8, 8)
        .unavailable("B", 1, 5, QVariant(), QVariant())
        .unavailable("C", QVariant(), QVariant(), 3, 4);
    load();
    EXPECT_EQ(rules().TeacherSpecificTimes().Keys(), QStringList({"A", "A_1", "A_2", "B", "C"}));
    // An empty bound leaves that side open: B is away from Monday to Friday in whatever period, C
    // in periods 3 and 4 even on day 7. Bounds of different rows do not mix: A is free at 1/3,
    // though one row names day 1 and another period 3.
    struct Case { QString teacher; int day, period; bool unavailable; } cases[] = {
        {"A", 1, 1, true},  {"A", 1, 2, true},  {"A", 1, 3, false}, {"A", 2, 3, true}, {"A", 5, 8, true},
        {"A", 3, 1, false}, {"B", 1, 8, true},  {"B", 5, 1, true},  {"B", 6, 1, false}, {"C", 7, 3, true},
        {"C", 1, 4, true},  {"C", 1, 5, false}, {"D", 1, 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rules().IsTeacherUnavailable(c.teacher, c.day, c.period), c.unavailable)
            << c.teacher.toStdString() << c.day << "/" << c.period;
}

TEST_F(TeacherRules, ExclusionHoldsBothWaysWithinItsRange)
{
    school.exclusion("A", "B", 1, 5, 1, 2).exclusion("A", "C", QVariant(), QVariant(), 1, 2);
    load();
    // Each row is filed under both teachers, which is what makes it hold both ways; A's second row
    // becomes A_1.
    EXPECT_EQ(rules().TeacherExclusions().Keys(), QStringList({"A", "B", "A_1", "C"}));
    prepare();
    EXPECT_FALSE(rules().ViolatesTeacherExclusion(grid(), "A", 3, 2)); // nothing placed yet
    put("2班", 3, 2, "数学_B_");                        // B's lesson in another subject
    put("1班", 3, 2, "语文_A_");
    put("5班", 4, 1, "语文_BB_");                       // a longer name is another teacher
    put("4班", 7, 1, "语文_C_");
    put("3班", 5, 3, "语文_B_");
    // What counts is the partner's lesson at that time, not the teacher's own: C at 7/1 is fine
    // because A has nothing there. At 5/3 B does have a lesson, but period 3 lies outside the
    // range of 1 to 2.
    struct Case { QString teacher; int day, period; bool violates; } cases[] = {
        {"A", 3, 2, true}, {"B", 3, 2, true}, {"A", 4, 1, false}, {"A", 7, 1, true}, {"A", 5, 3, false},
        {"C", 7, 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rules().ViolatesTeacherExclusion(grid(), c.teacher, c.day, c.period), c.violates)
            << c.teacher.toStdString() << c.day << "/" << c.period;
}

TEST_F(TeacherRules, CombinedClassesAreMatchedAsWholeNames)
{
    school.combined("高一", "体育", "1班;2班;3班")
        .combined("高二", "体育", "1班")
        .combined("高一", "体育", "")
        .combined("高一", "体育", "11班; 12班 ")
        .combined("高一", "美术", "4班;5班");
    load();
    // Keys come out by grade and subject, not in row order, so 高二 moves to the end. The empty list
    // still takes number _1, and the search for 12班 below has to get past it to reach _2.
    EXPECT_EQ(rules().CombinedClasses().Keys(),
              QStringList({"高一_体育", "高一_体育_1", "高一_体育_2", "高一_美术", "高二_体育"}));
    EXPECT_EQ(rules().GetCombinedClasses("高一", "体育", "2班"), QStringList({"1班", "2班", "3班"}));
    EXPECT_EQ(rules().GetCombinedClasses("高一", "体育", "12班"), QStringList({"11班", "12班"}));
    // No match is a list holding the one text "NULL", not an empty list, so a caller cannot test
    // with isEmpty(). 4班 is combined for 美术 but not for 体育.
    EXPECT_EQ(rules().GetCombinedClasses("高一", "体育", "4班"), QStringList({"NULL"}));
    EXPECT_EQ(rules().GetCombinedClasses("高一", "体育", "班"), QStringList({"NULL"}));
    EXPECT_EQ(rules().GetCombinedClasses("高一", "音乐", "1班"), QStringList({"NULL"}));
}

TEST_F(TeacherRules, BusyTest)
{
    school.teach("高一", "6班", "语文", "A")
        .teach("高一", "11班", "语文", "A")
        .teach("高一", "2班", "数学", "A")
        .teach("高一", "7班", "语文", "F")
        .teach("高一", "8班", "语文", "F")
        .teach("高一", "9班", "语文", "F")
        .combined("高一", "语文", "1班;6班")
        .combined("高一", "语文", "8班;9班")
        .unavailable("A", 2, 2, 1, 1)
        .exclusion("A", "C", 4, 4, 1, 8)
        .day("高二", 1, 7, 4, 3)
        .teach("高二", "1班", "历史", "E");
    load();
    prepare();
    put("6班", 1, 1, "语文_A_");   // combined with 1班: still a lesson at that time
    put("11班", 1, 2, "语文_A_");
    put("3班", 1, 3, "语文_B_");
    put("2班", 1, 4, "数学_A_");   // A in another subject is busy for 语文 too
    put("8班", 2, 3, "语文_F_合班课"); // F's combined lesson, not with F's first class
    put("9班", 2, 3, "语文_F_合班课");
    put("4班", 4, 5, "语文_C_");
    put("1班", 1, 6, "");
    // The busy cases have four causes: a lesson of the teacher in whatever class or subject, an
    // unavailable time (A at 2/1), an excluded partner's lesson (A at 4/5 through C), and a period
    // after the day's end. For the last, E teaches in 高二 with 7 periods, so 1/8 is busy although
    // 高一 has 8.
    struct Case { QString subject, teacher; int day, period; bool busy; } cases[] = {
        {"语文", "A", 1, 1, true},  {"语文", "A", 1, 2, true},  {"语文", "A", 1, 3, false},
        {"语文", "A", 1, 4, true},  {"数学", "A", 1, 2, true},  {"语文", "F", 2, 3, true},
        {"语文", "F", 2, 4, false}, {"语文", "A", 1, 6, false}, {"语文", "A", 2, 1, true},
        {"语文", "A", 4, 5, true},  {"语文", "A", 3, 5, false}, {"物理", "A", 1, 1, true},
        {"历史", "E", 1, 7, false}, {"历史", "E", 1, 8, true},  {"语文", "B", 1, 3, true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rules().IsTeacherBusy(grid(), c.subject, c.teacher, c.day, c.period), c.busy)
            << c.subject.toStdString() << c.teacher.toStdString() << c.day << "/" << c.period;
}

class Grid : public RuleFixture {};

TEST_F(Grid, PrepareRunBuildsFreeCellsInGridOrderAndReloadsFromTable)
{
    school.week("高一", {8, 8, 8, 8, 6}, 4, 4)
        .week("", {8}, 4, 4)
        .subject("高一", "语文", 6, 1)
        .subject("高一", "数学", 6, 0)
        .teach("高一", "2班", "语文", "A")
        .teach("高一", "1班", "语文", "A")
        .teach("高一", "1班", "数学", "B")
        .teach("高三", "1班", "语文", "C")  // no 每天课时 rows: no cells
        .teach("", "1班", "语文", "D");     // empty grade: no cells
    load();
    prepare();
    const datastore::Timetable &grid = this->grid();
    // 2 classes × 5 days × 8 periods. The longest day sets the height for the whole week, so
    // Friday gets 8 cells despite its 6 periods, and index 39 is 高一_1班_5_8. 1班 comes first
    // although 2班 was entered before it.
    ASSERT_EQ(grid.Count(), 80);
    EXPECT_EQ(grid.KeyAt(0), "高一_1班_1_1");
    EXPECT_EQ(grid.KeyAt(7), "高一_1班_1_8");
    EXPECT_EQ(grid.KeyAt(8), "高一_1班_2_1");
    EXPECT_EQ(grid.KeyAt(39), "高一_1班_5_8");
    EXPECT_EQ(grid.KeyAt(40), "高一_2班_1_1");
    for (const auto &kv : grid)
        EXPECT_EQ(kv.second, "");
    auto rs = Module1::OpenRecordset("select count(*) from 临时课时");
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->Text(0), "4"); // 2 classes × 2 subjects of 高一

    const QStringList keys = grid.Keys();
    this->grid().SetItem("高一_1班_1_1", "语文_A_连堂课");
    for (int i = 0; i < keys.size(); ++i) {
        const QStringList k = keys[i].split('_');
        // Splitting an empty text gives one piece, so a free cell needs its three empty columns
        // spelled out; v[1] and v[2] would otherwise be out of range.
        const QStringList v = grid.Item(keys[i]).isEmpty() ? QStringList{"", "", ""} : grid.Item(keys[i]).split('_');
        ASSERT_TRUE(Module1::ExecuteSql("insert into 课表 values (?,?,?,?,?,?,?,?)",
                                        {i + 1, k[0], k[1], k[2].toInt(), k[3].toInt(), v[0], v[1], v[2]}));
    }
    datastore::Timetable loaded;
    ASSERT_TRUE(LoadTimetableGrid(Module1::SharedDatabase(), loaded));
    EXPECT_EQ(loaded.Keys(), keys);
    EXPECT_EQ(loaded.ItemAt(0), "语文_A_连堂课");
    EXPECT_EQ(loaded.ItemAt(1), "") << "a free row reads as the free cell a run makes";
    // Each class takes 40 cells, so index 41 is the second cell of the second class: day 1, period
    // 2. Find() must lead back from those three values to the same index.
    const datastore::Timetable::CellRef ref = loaded.RefAt(41);
    EXPECT_EQ(loaded.classes().byId(ref.classId).cls, "2班");
    EXPECT_EQ(ref.day, 1);
    EXPECT_EQ(ref.period, 2);
    EXPECT_EQ(loaded.Find(ref.classId, 1, 2), 41);
}
