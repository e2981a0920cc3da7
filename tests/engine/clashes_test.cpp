#include "engine/clashes.h"
#include "engine_fixture.h"

#include <QRandomGenerator>
#include <QSet>

using namespace Module2;

class Clashes : public EngineFixture {
protected:
    void SetUp() override
    {
        school.week("高一", {8, 8}, 4, 4)
            .week("高二", {8, 8}, 4, 4)
            .combined("高一", "体育", "1班;2班")
            .exclusion("E", "F", 1, 1, 1, 8)
            .blocked("高一", "1班", "美术", 2, 2, 1, 8)
            .unavailable("A", 2, 2, 1, 8);
        for (const char *cls : {"1班", "2班", "3班", "11班"})
            school.teach("高一", cls, "语文", "A").teach("高一", cls, "体育", "P").teach("高一", cls, "数学", "F");
        school.teach("高二", "1班", "语文", "A").teach("高一", "3班", "化学", "E");
        start();
    }
    QStringList keysOf(const platform::OrderedDict<> &m) const { return m.Keys(); }
};

TEST_F(Clashes, TeacherClashesInKeyOrder)
{
    EXPECT_TRUE(FindTeacherClashes(rules(), grid()).isEmpty());
    put("3班", 1, 1, "语文_A_");
    put("1班", 1, 1, "语文_A_");
    put("2班", 1, 1, "数学_A_");
    put("1班", 1, 2, "语文_A_", "高二"); // same class name in another grade: no clash
    put("1班", 1, 2, "语文_A_");
    put("1班", 1, 3, "体育_P_");         // combined for 体育
    put("2班", 1, 3, "体育_P_");
    put("1班", 1, 4, "体育_P_");         // combined, but another subject
    put("3班", 1, 4, "语文_P_");
    put("2班", 1, 5, "语文_A;B_");       // a different teacher text
    put("3班", 1, 5, "语文_A_");
    put("11班", 1, 6, "数学_F_");        // breaks the exclusion with E
    put("3班", 1, 6, "数学_E_");
    // Grid order: classes in the natural order of their names, 11班 last.
    EXPECT_EQ(keysOf(FindTeacherClashes(rules(), grid())),
              QStringList({"高一_1班_1_1", "高一_2班_1_1", "高一_3班_1_1", "高一_1班_1_4", "高一_3班_1_4",
                           "高一_3班_1_6", "高一_11班_1_6"}));
    EXPECT_EQ(FindTeacherClashes(rules(), grid()).Item("高一_1班_1_4"), "体育_P_");
}

TEST_F(Clashes, DoubleLessonsOnTheSamePeriods)
{
    put("1班", 1, 3, "语文_A_连堂课");
    put("1班", 1, 4, "语文_A_连堂课");
    put("2班", 1, 3, "语文_A_连堂课");
    put("2班", 1, 4, "语文_A_连堂课");
    EXPECT_EQ(keysOf(FindTeacherClashes(rules(), grid())), QStringList({"高一_1班_1_3", "高一_2班_1_3"}));
    const auto report = CheckConflicts(rules(), grid());
    EXPECT_EQ(keysOf(report), QStringList({"高一_1班_1_3", "高一_1班_1_4", "高一_2班_1_3", "高一_2班_1_4"}));
    for (const auto &kv : report)
        EXPECT_EQ(kv.second, "1_语文_A_连堂课");
}

// 1班's double meets 2班's double on its first half; its second half meets 3班's
// single lesson, which no other cell clashes with.
TEST_F(Clashes, SecondHalfOfADoubleClashesWithALaterClass)
{
    put("1班", 1, 2, "语文_A_连堂课");
    put("1班", 1, 3, "语文_A_连堂课");
    put("2班", 1, 1, "语文_A_连堂课");
    put("2班", 1, 2, "语文_A_连堂课");
    put("3班", 1, 3, "语文_A_");
    EXPECT_TRUE(FindTeacherClashes(rules(), grid()).Exists("高一_3班_1_3"));
    const auto report = CheckConflicts(rules(), grid());
    EXPECT_EQ(keysOf(report), QStringList({"高一_1班_1_2", "高一_1班_1_3", "高一_2班_1_1", "高一_2班_1_2",
                                           "高一_3班_1_3"}));
    EXPECT_EQ(report.Item("高一_3班_1_3"), "1_语文_A_");
}

// What a finished run counts: every cell the report colours for a clash or an
// exclusion, the halves of a double met on its second period and clash cells in a
// blocked or unavailable time too.
TEST_F(Clashes, ClashCellsAreEveryCellTheReportColoursForAClash)
{
    struct Put {
        const char *cls;
        int day, period;
        const char *value;
    };
    struct Case {
        std::vector<Put> cells;
        QStringList expected;
    } cases[] = {
        {{{"1班", 1, 2, "语文_A_连堂课"}, {"1班", 1, 3, "语文_A_连堂课"}, {"2班", 1, 1, "语文_A_连堂课"},
          {"2班", 1, 2, "语文_A_连堂课"}, {"3班", 1, 3, "语文_A_"}},
         {"高一_1班_1_2", "高一_1班_1_3", "高一_2班_1_1", "高一_2班_1_2", "高一_3班_1_3"}},
        {{{"1班", 1, 2, "语文_A_连堂课"}, {"1班", 1, 3, "语文_A_连堂课"}, {"2班", 1, 3, "语文_A_连堂课"},
          {"2班", 1, 4, "语文_A_连堂课"}},
         {"高一_1班_1_2", "高一_1班_1_3", "高一_2班_1_3", "高一_2班_1_4"}},
        {{{"1班", 2, 1, "美术_M_"}, {"3班", 2, 1, "语文_M_"}}, {"高一_1班_2_1", "高一_3班_2_1"}},
        {{{"2班", 2, 3, "语文_A_"}, {"3班", 2, 3, "语文_A_"}}, {"高一_2班_2_3", "高一_3班_2_3"}},
        {{{"11班", 1, 6, "数学_F_"}, {"3班", 1, 6, "数学_E_"}}, {"高一_3班_1_6", "高一_11班_1_6"}},
    };
    for (const Case &c : cases) {
        for (const Put &p : c.cells)
            put(p.cls, p.day, p.period, p.value);
        const QStringList found = keysOf(ClashCells(rules(), grid()));
        EXPECT_EQ(found, c.expected);
        for (const QString &key : found)
            EXPECT_TRUE(CheckConflicts(rules(), grid()).Exists(key)) << key.toStdString();
        for (const Put &p : c.cells)
            put(p.cls, p.day, p.period, "");
    }
}

// A lesson typed without a teacher (自习) has nobody, whatever blanks its 教师 holds:
// it clashes with nothing and keeps nobody busy, in combined classes and as a double
// lesson too.
TEST_F(Clashes, LessonsWithoutATeacherNeverClash)
{
    put("1班", 1, 1, "自习__");
    put("2班", 1, 1, "自习__");
    put("1班", 1, 2, "自习_ _");
    put("2班", 1, 2, "自习_ _");
    put("3班", 1, 2, "自习_\u3000_");
    for (const char *cls : {"1班", "2班"}) {
        put(cls, 1, 3, "自习__连堂课");
        put(cls, 1, 4, "自习__连堂课");
        put(cls, 1, 5, "体育__合班课");
    }
    put("3班", 1, 5, "体育__");
    EXPECT_TRUE(FindTeacherClashes(rules(), grid()).isEmpty());
    EXPECT_TRUE(ClashCells(rules(), grid()).isEmpty());
    EXPECT_TRUE(CheckConflicts(rules(), grid()).isEmpty());
    EXPECT_FALSE(rules().SharesCombinedLesson(grid(), grid().classes().find("高一", "1班"), 1, 5));
    for (const char *nobody : {"", " "})
        EXPECT_FALSE(rules().IsTeacherBusyInWeek(grid(), "自习", nobody, 1, 1)) << "a swap may bring it anywhere";
}

// A run of equal double lessons in a class's day is doubles two by two from its first
// period: a clash colours a double with its own other half, never with an equal
// neighbour of the next double.
TEST_F(Clashes, ADoubleIsColouredWithItsOwnOtherHalfOnly)
{
    struct Case {
        const char *what;
        int run;                 // 1班: 数学_Q_连堂课 in periods 1..run
        int otherFrom, otherTo;  // 2班: 数学_Q_连堂课 in these periods, 语文_W_ in the others of 1..4
        QStringList expected;
    } cases[] = {
        {"two doubles back to back, the first met", 4, 1, 2, {"高一_1班_1_1", "高一_1班_1_2", "高一_2班_1_1", "高一_2班_1_2"}},
        {"two doubles back to back, the second met", 4, 3, 4, {"高一_1班_1_3", "高一_1班_1_4", "高一_2班_1_3", "高一_2班_1_4"}},
        {"a double and a lone half, the half met", 3, 3, 4, {"高一_1班_1_3", "高一_2班_1_3", "高一_2班_1_4"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        for (int p = 1; p <= 4; ++p) {
            if (p <= c.run)
                put("1班", 1, p, "数学_Q_连堂课");
            put("2班", 1, p, p >= c.otherFrom && p <= c.otherTo ? "数学_Q_连堂课" : "语文_W_");
        }
        QStringList counted = ClashCells(rules(), grid()).Keys(), coloured = CheckConflicts(rules(), grid()).Keys();
        counted.sort();
        coloured.sort();
        EXPECT_EQ(counted, c.expected);
        EXPECT_EQ(coloured, c.expected);
    }
}

// 1班 and 2班 are combined for 体育 only: P teaching 体育 in one and 数学 in the other
// at once is a clash.
TEST_F(Clashes, CombinedClassesShareTheTeacherOnlyInTheirSubject)
{
    put("1班", 1, 1, "体育_P_合班课");
    put("2班", 1, 1, "体育_P_合班课");
    put("1班", 1, 2, "体育_P_");
    put("2班", 1, 2, "数学_P_");
    EXPECT_EQ(keysOf(FindTeacherClashes(rules(), grid())), QStringList({"高一_1班_1_2", "高一_2班_1_2"}));
    EXPECT_EQ(keysOf(CheckConflicts(rules(), grid())), QStringList({"高一_1班_1_2", "高一_2班_1_2"}));
}

TEST_F(Clashes, ConflictCodesAndTheirPrecedence)
{
    put("1班", 2, 1, "美术_A_");   // blocked and unavailable: 2_
    put("1班", 1, 5, "数学_F_");   // exclusion and clash: 4_
    put("3班", 1, 6, "数学_E_");
    put("2班", 2, 3, "语文_A_");   // unavailable, clashes with a later cell: 3_
    put("3班", 2, 3, "语文_A_");   // clash recorded by the earlier cell first: 1_
    put("1班", 2, 8, "语文_B__");  // free forms never reported
    put("2班", 2, 8, "");
    put("3班", 2, 8, "");
    put("11班", 1, 6, "数学_F_");
    const auto report = CheckConflicts(rules(), grid());
    EXPECT_EQ(report.Item("高一_1班_2_1"), "2_美术_A_");
    EXPECT_EQ(report.Item("高一_2班_2_3"), "3_语文_A_");
    EXPECT_EQ(report.Item("高一_3班_2_3"), "1_语文_A_");
    EXPECT_EQ(report.Item("高一_11班_1_6"), "4_数学_F_");
    EXPECT_FALSE(report.Exists("高一_2班_2_8"));
    EXPECT_FALSE(report.Exists("高一_1班_2_8"));
}

// The repairs' pairwise scan and the report's clash cells written plainly, kept here
// to check the indexed scans against.
namespace reference {

struct Cell {
    QStringList key, value;
    bool lesson;
};

std::vector<Cell> cells(const datastore::Timetable &grid)
{
    std::vector<Cell> out;
    for (const auto &kv : grid)
        out.push_back({kv.first.split('_'), kv.second.isEmpty() ? QStringList{"", "", ""} : kv.second.split('_'),
                       !datastore::isFreeCell(kv.second)});
    return out;
}

platform::OrderedDict<> scan(const datastore::RuleSet &rules, const datastore::Timetable &g)
{
    const std::vector<Cell> c = cells(g);
    const int n = int(c.size());
    platform::OrderedDict<> out;
    auto rec = [&](int p) {
        if (!out.Exists(g.KeyAt(p)))
            out.Add(g.KeyAt(p), g.ItemAt(p));
    };
    auto same = [&](int a, int b) { return a >= 0 && b >= 0 && a < n && b < n && g.ItemAt(a) == g.ItemAt(b); };
    for (int i = 0; i < n; ++i) {
        const Cell ci = c[size_t(i)];
        if (!ci.lesson || ci.value[1].trimmed().isEmpty())
            continue;
        const int day = ci.key[2].toInt(), period = ci.key[3].toInt();
        if (rules.ViolatesTeacherExclusion(g, ci.value[1], day, period))
            rec(i);
        const QStringList t = rules.GetCombinedClasses(ci.key[0], ci.value[0], ci.key[1]);
        const bool combined = t[0] != "NULL";
        int o = i;
        for (int q = i + 1; q < n; ++q) {
            const Cell &cq = c[size_t(q)];
            if (cq.key[1] == ci.key[1] || cq.key[2] != ci.key[2] || cq.key[3] != ci.key[3] || !cq.lesson
                || cq.value[1] != ci.value[1])
                continue;
            if (cq.key[0] == ci.key[0] && cq.value[0] == ci.value[0] && combined && t.contains(cq.key[1]))
                continue;
            if (ci.value[2] == "连堂课" && cq.value[2] == "连堂课") {
                if (same(o + 1, o)) {
                    rec(o);
                    ++o;
                }
                if (q != n - 1) {
                    if (same(q + 1, q)) {
                        rec(q);
                        ++q;
                    }
                } else if (same(q - 1, q)) {
                    rec(q - 1);
                }
            } else {
                rec(o);
                rec(q);
            }
        }
    }
    return out;
}

// The cell holding the other half of a double lesson, or nullptr: equal double cells
// of a class's day in periods one after the other pair off two by two from the first.
const Cell *otherHalf(const std::vector<Cell> &c, const Cell &a)
{
    auto equalAt = [&](int period) -> const Cell * {
        for (const Cell &d : c)
            if (d.key[0] == a.key[0] && d.key[1] == a.key[1] && d.key[2] == a.key[2] && d.key[3].toInt() == period)
                return d.value == a.value ? &d : nullptr;
        return nullptr;
    };
    int before = 0; // equal cells right before this one
    while (equalAt(a.key[3].toInt() - before - 1))
        ++before;
    return before % 2 == 1 ? equalAt(a.key[3].toInt() - 1) : equalAt(a.key[3].toInt() + 1);
}

// The fixture's rules: 1班 and 2班 combined for 体育, E and F excluded on day 1. A
// clash cell: its teacher (somebody) in another class at the same time outside the
// combined lesson, or an excluded colleague teaching then; two double lessons that
// meet are taken whole, each with its other half.
QSet<QString> clashCells(const datastore::Timetable &g)
{
    const std::vector<Cell> c = cells(g);
    QSet<QString> out;
    auto sameTime = [](const Cell &a, const Cell &b) { return a.key[2] == b.key[2] && a.key[3] == b.key[3]; };
    for (const Cell &a : c) {
        if (!a.lesson || a.value[1].trimmed().isEmpty())
            continue;
        for (const Cell &b : c) {
            if (!b.lesson || !sameTime(a, b))
                continue;
            const QStringList together = {"1班", "2班"};
            const bool combined = a.key[0] == "高一" && b.key[0] == "高一" && a.value[0] == "体育" && b.value[0] == "体育"
                                  && together.contains(a.key[1]) && together.contains(b.key[1]);
            if (b.value[1] == a.value[1] && (a.key[0] != b.key[0] || a.key[1] != b.key[1]) && !combined) {
                out.insert(a.key.join('_'));
                if (a.value[2] == "连堂课" && b.value[2] == "连堂课")
                    if (const Cell *half = otherHalf(c, a))
                        out.insert(half->key.join('_'));
            }
            const QString partner = a.value[1] == "E" ? "F" : a.value[1] == "F" ? "E" : "";
            if (a.key[2] == "1" && !partner.isEmpty() && b.value[1] == partner)
                out.insert(a.key.join('_'));
        }
    }
    return out;
}

} // namespace reference

TEST_F(Clashes, IndexedScansGiveThePairwiseResultsInTheirOrder)
{
    const QStringList classList = {"1班", "2班", "3班", "11班"};
    const QStringList lessons = {"语文_A_", "语文_A_连堂课", "体育_P_", "体育_P_连堂课", "数学_F_", "数学_E_",
                                 "美术_A_", "语文_A_固定科目", "数学_F_连堂课", "自习__", "自习_ _连堂课"};
    QRandomGenerator random(20261217);
    for (int round = 0; round < 200; ++round) {
        prepare();
        for (int i = 0; i < 40; ++i) {
            const QString cls = classList[random.bounded(int(classList.size()))];
            const QString grade = cls == "1班" && random.bounded(4) == 0 ? "高二" : "高一";
            const int day = 1 + random.bounded(2), period = 1 + random.bounded(7);
            const QString value = lessons[random.bounded(int(lessons.size()))];
            put(cls, day, period, value, grade);
            if (value.endsWith("连堂课") && random.bounded(3))
                put(cls, day, period + 1, value, grade);
        }
        ASSERT_EQ(FindTeacherClashes(rules(), grid()).Keys(), reference::scan(rules(), grid()).Keys()) << "round " << round;
        const QStringList counted = ClashCells(rules(), grid()).Keys();
        ASSERT_EQ(QSet<QString>(counted.cbegin(), counted.cend()), reference::clashCells(grid())) << "round " << round;
        // The report adds the lessons in a blocked or unavailable time.
        QStringList expected = counted;
        for (const auto &kv : grid()) {
            const QStringList k = kv.first.split('_');
            const QString subject = kv.second.section('_', 0, 0), teacher = kv.second.section('_', 1, 1);
            if (!kv.second.isEmpty() && !expected.contains(kv.first)
                && (rules().IsSlotBlocked(k[0], k[1], subject, k[2].toInt(), k[3].toInt())
                    || rules().IsTeacherUnavailable(teacher, k[2].toInt(), k[3].toInt())))
                expected << kv.first;
        }
        QStringList coloured = CheckConflicts(rules(), grid()).Keys();
        coloured.sort();
        expected.sort();
        ASSERT_EQ(coloured, expected) << "round " << round;
    }
}

// A week of two days of three periods: 李数 and 赵数 may not teach at once on 星期二,
// 英语 has two 合班 rows sharing 1班 and 3班, and 高二 has a 1班 of its own.
class ReportedClashes : public EngineFixture {
protected:
    void SetUp() override
    {
        school.week("高一", {3, 3}, 2, 1)
            .week("高二", {3, 3}, 2, 1)
            .combined("高一", "英语", "1班;3班")
            .combined("高一", "英语", "1班;2班;3班")
            .exclusion("李数", "赵数", 2, 2, 1, 3)
            .teach("高一", "1班", "语文", "张语")
            .teach("高一", "2班", "语文", "王语")
            .teach("高一", "1班", "数学", "李数")
            .teach("高一", "2班", "数学", "李数")
            .teach("高一", "3班", "数学", "赵数")
            .teach("高二", "1班", "语文", "张语");
        for (const char *cls : {"1班", "2班", "3班", "4班"})
            school.teach("高一", cls, "英语", "英");
        start();
    }
};

// Every cell the report colours for a clash, and only those: a teacher in two
// classes at one time outside one combined lesson of any 合班 row, or a lesson while
// an excluded colleague teaches, however the lessons were entered.
TEST_F(ReportedClashes, TheReportColoursRealClashesOnly)
{
    struct Put {
        const char *grade, *cls;
        int day, period;
        const char *value;
    };
    struct Case {
        const char *what;
        std::vector<Put> cells;
        QStringList expected; // all with the case's code
        QString code;
    } cases[] = {
        {"a clashing double ends 星期一 and the class starts 星期二 with the same double",
         {{"高一", "1班", 1, 1, "语文_张语_"}, {"高一", "1班", 1, 2, "数学_李数_连堂课"}, {"高一", "1班", 1, 3, "数学_李数_连堂课"},
          {"高一", "1班", 2, 1, "数学_李数_连堂课"}, {"高一", "1班", 2, 2, "数学_李数_连堂课"}, {"高一", "1班", 2, 3, "语文_张语_"},
          {"高一", "2班", 1, 1, "语文_王语_"}, {"高一", "2班", 1, 2, "数学_李数_连堂课"}, {"高一", "2班", 1, 3, "数学_李数_连堂课"},
          {"高一", "2班", 2, 1, "语文_王语_"}, {"高一", "2班", 2, 2, "语文_王语_"}, {"高一", "2班", 2, 3, "数学_赵数_"}},
         {"高一_1班_1_2", "高一_1班_1_3", "高一_2班_1_2", "高一_2班_1_3"},
         "1_"},
        {"a clashing double ends a class's week and the next class starts with the same double",
         {{"高一", "1班", 2, 2, "数学_李数_连堂课"}, {"高一", "1班", 2, 3, "数学_李数_连堂课"}, {"高一", "2班", 2, 2, "数学_李数_连堂课"},
          {"高一", "2班", 2, 3, "数学_李数_连堂课"}, {"高一", "2班", 1, 1, "数学_李数_连堂课"}, {"高一", "2班", 1, 2, "数学_李数_连堂课"}},
         {"高一_1班_2_2", "高一_1班_2_3", "高一_2班_2_2", "高一_2班_2_3"},
         "1_"},
        {"the combined lesson of the second 合班 row naming 1班",
         {{"高一", "1班", 1, 1, "英语_英_合班课"}, {"高一", "2班", 1, 1, "英语_英_合班课"}, {"高一", "3班", 1, 1, "英语_英_合班课"}},
         {},
         "1_"},
        {"the same lesson typed without its status",
         {{"高一", "1班", 1, 1, "英语_英_"}, {"高一", "2班", 1, 1, "英语_英_"}},
         {},
         "1_"},
        {"a class of no 合班 row beside a combined lesson",
         {{"高一", "2班", 1, 1, "英语_英_合班课"}, {"高一", "3班", 1, 1, "英语_英_合班课"}, {"高一", "4班", 1, 1, "英语_英_"}},
         {"高一_2班_1_1", "高一_3班_1_1", "高一_4班_1_1"},
         "1_"},
        {"one class name in two grades is two classes",
         {{"高一", "1班", 1, 1, "语文_张语_"}, {"高二", "1班", 1, 1, "语文_张语_"}},
         {"高一_1班_1_1", "高二_1班_1_1"},
         "1_"},
        {"both excluded teachers typed into classes they do not teach",
         {{"高一", "3班", 2, 1, "数学_李数_"}, {"高一", "4班", 2, 1, "数学_赵数_"}},
         {"高一_3班_2_1", "高一_4班_2_1"},
         "4_"},
        {"one excluded teacher in their own class, the other typed in",
         {{"高一", "1班", 2, 1, "数学_李数_"}, {"高一", "4班", 2, 1, "数学_赵数_"}},
         {"高一_1班_2_1", "高一_4班_2_1"},
         "4_"},
        {"the exclusion holds on 星期二 only",
         {{"高一", "3班", 1, 1, "数学_李数_"}, {"高一", "4班", 1, 1, "数学_赵数_"}},
         {},
         "4_"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const Put &p : c.cells)
            put(p.cls, p.day, p.period, p.value, p.grade);
        QStringList expected = c.expected;
        expected.sort();
        QStringList counted = ClashCells(rules(), grid()).Keys();
        counted.sort();
        EXPECT_EQ(counted, expected);
        const auto report = CheckConflicts(rules(), grid());
        QStringList coloured = report.Keys();
        coloured.sort();
        EXPECT_EQ(coloured, expected);
        for (const QString &key : report.Keys())
            EXPECT_TRUE(report.Item(key).startsWith(c.code)) << key.toStdString() << " " << report.Item(key).toStdString();
        for (const Put &p : c.cells)
            put(p.cls, p.day, p.period, "", p.grade);
    }
}
