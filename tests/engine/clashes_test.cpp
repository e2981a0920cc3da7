#include "engine/clashes.h"
#include "engine_fixture.h"

#include <QRandomGenerator>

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

// The pairwise scans written plainly, kept here to check the indexed ones against.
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

platform::OrderedDict<> scan(const datastore::RuleSet &rules, const datastore::Timetable &g, bool report)
{
    const std::vector<Cell> c = cells(g);
    const int n = int(c.size());
    platform::OrderedDict<> out;
    auto rec = [&](int p, const QString &code) {
        if (!out.Exists(g.KeyAt(p)))
            out.Add(g.KeyAt(p), (report ? code : QString()) + g.ItemAt(p));
    };
    auto same = [&](int a, int b) { return a >= 0 && b >= 0 && a < n && b < n && g.ItemAt(a) == g.ItemAt(b); };
    for (int i = 0; i < n; ++i) {
        const Cell ci = c[size_t(i)];
        if (!ci.lesson)
            continue;
        const int day = ci.key[2].toInt(), period = ci.key[3].toInt();
        if (rules.ViolatesTeacherExclusion(g, ci.value[1], day, period))
            rec(i, "4_");
        const QStringList t = rules.GetCombinedClasses(ci.key[0], ci.value[0], ci.key[1]);
        const bool combined = t[0] != "NULL";
        if (report && rules.IsSlotBlocked(ci.key[0], ci.key[1], ci.value[0], day, period))
            rec(i, "2_");
        if (report && rules.IsTeacherUnavailable(ci.value[1], day, period))
            rec(i, "3_");
        int o = i;
        for (int q = i + 1; q < n; ++q) {
            const Cell &cq = c[size_t(q)];
            if (cq.key[1] == ci.key[1] || cq.key[2] != ci.key[2] || cq.key[3] != ci.key[3] || !cq.lesson
                || cq.value[1] != ci.value[1])
                continue;
            if (!report && cq.value[0] == ci.value[0] && combined && t.contains(cq.key[1]))
                continue;
            if (report && combined && t.contains(ci.key[1]) && t.contains(cq.key[1]) && cq.value[0] == ci.value[0])
                continue;
            if (ci.value[2] == "连堂课" && cq.value[2] == "连堂课") {
                if (same(o + 1, o)) {
                    rec(o, "1_");
                    if (report)
                        rec(o + 1, "1_");
                    ++o;
                } else if (report && o > 0) {
                    if (same(o - 1, o))
                        rec(o - 1, "1_");
                    rec(o, "1_");
                }
                if (q != n - 1) {
                    if (same(q + 1, q)) {
                        rec(q, "1_");
                        if (report)
                            rec(q + 1, "1_");
                        ++q;
                    } else if (report) {
                        if (same(q - 1, q))
                            rec(q - 1, "1_");
                        rec(q, "1_");
                    }
                } else if (!report && same(q - 1, q)) {
                    rec(q - 1, "1_");
                }
            } else {
                rec(o, "1_");
                rec(q, "1_");
            }
        }
    }
    return out;
}

} // namespace reference

TEST_F(Clashes, IndexedScansGiveThePairwiseResultsInTheirOrder)
{
    const QStringList classList = {"1班", "2班", "3班", "11班"};
    const QStringList lessons = {"语文_A_", "语文_A_连堂课", "体育_P_", "体育_P_连堂课", "数学_F_", "数学_E_",
                                 "美术_A_", "语文_A_固定科目", "数学_F_连堂课"};
    QRandomGenerator random(20261217);
    for (int round = 0; round < 200; ++round) {
        prepare();
        for (int i = 0; i < 40; ++i) {
            const QString cls = classList[random.bounded(int(classList.size()))];
            const int day = 1 + random.bounded(2), period = 1 + random.bounded(7);
            const QString value = lessons[random.bounded(int(lessons.size()))];
            put(cls, day, period, value);
            if (value.endsWith("连堂课") && random.bounded(3))
                put(cls, day, period + 1, value);
        }
        ASSERT_EQ(FindTeacherClashes(rules(), grid()).Keys(), reference::scan(rules(), grid(), false).Keys()) << "round " << round;
        ASSERT_EQ(CheckConflicts(rules(), grid()).Keys(), reference::scan(rules(), grid(), true).Keys()) << "round " << round;
        ASSERT_EQ(CheckConflicts(rules(), grid()).Items(), reference::scan(rules(), grid(), true).Items()) << "round " << round;
    }
}
