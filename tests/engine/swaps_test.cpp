/*
 * Exercises the steps that exchange lessons in the timetable grid: a plain swap of two cells, a
 * move of one teacher's lesson within a day, and the chain that follows this teacher into another
 * class. A fixture describes a small school and calls start() before its tests place lessons with
 * put(). Cell values join subject, teacher and state with “_”. SwapWithinDay can answer OK without
 * moving a lesson, so the tests compare the cells as well.
 */
#include "engine_fixture.h"

using namespace Module2;

class Swaps : public EngineFixture {
protected:
    void SetUp() override
    {
        school.week("高一", {4, 4}, 2, 2)
            .subject("高一", "语文", 2, 0)
            .teach("高一", "1班", "语文", "A")
            .teach("高一", "2班", "语文", "A");
        start();
    }
};

TEST_F(Swaps, SwapCellsExchangesExactlyTwoValues)
{
    put("1班", 1, 1, "语文_A_");
    put("1班", 2, 3, "数学_B_连堂课");
    const QStringList before = grid().Items();
    s().SwapCells("高一", "1班", 1, 1, 1, 1);
    EXPECT_EQ(grid().Items(), before);
    s().SwapCells("高一", "1班", 1, 1, 2, 3);
    EXPECT_EQ(cell("1班", 1, 1), "数学_B_连堂课");
    EXPECT_EQ(cell("1班", 2, 3), "语文_A_");
    s().SwapCells("高一", "1班", 1, 1, 1, 2); // with a free cell
    EXPECT_EQ(cell("1班", 1, 1), "");
    EXPECT_EQ(cell("1班", 1, 2), "数学_B_连堂课");
    // Counted before the last swap: a lookup that inserted the missing key for day 6 would leave
    // the visible cells right and still grow the grid.
    const int count = grid().Count();
    s().SwapCells("高一", "1班", 1, 2, 6, 1); // a cell the grid does not hold: nothing moves
    EXPECT_EQ(cell("1班", 1, 2), "数学_B_连堂课");
    EXPECT_EQ(grid().Count(), count);
}

TEST(WeekdayNumber, NamesAndNonNames)
{
    // The match is exact: a blank on either side of the name gives 0, and so does 星期天, although
    // 星期日 is 7.
    const std::pair<QString, int> cases[] = {
        {"星期一", 1}, {"星期三", 3}, {"星期日", 7}, {"周一", 0}, {"", 0}, {" 星期一", 0}, {"星期一 ", 0}, {"星期天", 0},
    };
    for (const auto &[name, number] : cases)
        EXPECT_EQ(WeekdayNumber(name), number) << name.toStdString();
}

class Chains : public EngineFixture {
protected:
    void SetUp() override
    {
        school.week("高一", {8}, 4, 4)
            .teach("高一", "1班", "美术", "Z")
            .teach("高一", "2班", "语文", "A")
            .teach("高一", "3班", "体育", "X")
            .teach("高一", "4班", "数学", "B");
        start();
    }
};

TEST_F(Chains, DoubleSwapAtThePeriodBeforeRotatesThreeCells)
{
    // With periods 1 to 4 fixed, the double at 6 and 7 moves one period earlier. The single lesson
    // at 5 must then pass over both halves to 7; trading with 6 would split the double.
    for (int p = 1; p <= 4; ++p)
        put("1班", 1, p, "美术_Z_固定科目");
    put("1班", 1, 5, "体育_X_");
    put("1班", 1, 6, "语文_A_连堂课");
    put("1班", 1, 7, "语文_A_连堂课");
    EXPECT_EQ(s().SwapWithinDay("高一", "1班", "语文", "A", 1, 6, 8, true), QStringList({"OK", ""}));
    EXPECT_EQ(day("1班", 1, 8).mid(4),
              QStringList({"语文_A_连堂课", "语文_A_连堂课", "体育_X_", ""}));
}

TEST_F(Chains, SingleMoveNeverUsesTheLastPeriodAndLocksDoublesAndFixed)
{
    put("1班", 1, 1, "语文_A_");
    // Periods 2, 4 and 6 hold doubles and 3, 5 and 7 fixed lessons, so the free period 8 is the
    // one place left, and the move must refuse it as the day's last.
    for (int p = 2; p <= 7; ++p)
        put("1班", 1, p, p % 2 ? "美术_Z_固定科目" : "数学_B_连堂课");
    const QStringList before = day("1班", 1, 8);
    EXPECT_EQ(s().SwapWithinDay("高一", "1班", "语文", "A", 1, 1, 8, false), QStringList({"OK", ""}));
    EXPECT_EQ(day("1班", 1, 8), before);
    // A combined-class lesson is not locked: it changes places.
    put("1班", 1, 2, "体育_X_合班课");
    EXPECT_EQ(s().SwapWithinDay("高一", "1班", "语文", "A", 1, 1, 8, false), QStringList({"OK", ""}));
    EXPECT_EQ(cell("1班", 1, 1), "体育_X_合班课");
    EXPECT_EQ(cell("1班", 1, 2), "语文_A_");
}

TEST_F(Chains, ChainEndsWithoutLinkAndStopsAtItsDepthLimit)
{
    QStringList chain{"1班"};
    int depth = 0;
    bool success = false;
    // A's only other class has none of his lessons that day.
    EXPECT_TRUE(s().RepairChain("高一", chain, "语文", "A", 1, 1, 8, false, depth, success));
    EXPECT_TRUE(success);
    EXPECT_EQ(depth, 1);
    depth = 11;
    // Gives the chain a link to follow, so the refusal comes from the depth passed in. success is
    // still true from the first call, so the check below proves that it is reset.
    put("2班", 1, 3, "语文_A_");
    EXPECT_FALSE(s().RepairChain("高一", chain, "语文", "A", 1, 1, 8, false, depth, success));
    EXPECT_FALSE(success);
    EXPECT_EQ(cell("2班", 1, 3), "语文_A_");
    EXPECT_EQ(chain, QStringList{"1班"});
}

TEST_F(Chains, LinksMatchTheTeacherAsAWholeNameAndSkipVisitedClasses)
{
    put("2班", 1, 4, "体育_AB_");
    put("2班", 1, 6, "数学_A_");
    // Period 4 is passed over because AB merely contains A. Period 6 is taken although it holds 数学
    // and not the 语文 asked for. The answer is grade, class and period.
    EXPECT_EQ(s().FindChainLink("A", "语文", {"1班"}, 1, 8), QStringList({"高一", "2班", "6"}));
    EXPECT_EQ(s().FindChainLink("A", "语文", {"2班"}, 1, 8), QStringList({"NULL", "", ""}));
    EXPECT_EQ(s().FindChainLink("Q", "语文", {}, 1, 8), QStringList({"NULL", "", ""}));
}

TEST_F(Chains, LockedCells)
{
    put("1班", 1, 1, "语文_A_固定科目");
    put("1班", 1, 2, "语文_A_连堂课");
    put("1班", 1, 3, "语文_A_合班课");
    const QStringList doubleLocks{"固定科目"}, singleLocks{"固定科目", "连堂课"};
    EXPECT_TRUE(s().IsCellLocked("高一", "1班", 1, 1, doubleLocks));
    EXPECT_FALSE(s().IsCellLocked("高一", "1班", 1, 2, doubleLocks));
    EXPECT_TRUE(s().IsCellLocked("高一", "1班", 1, 2, singleLocks));
    EXPECT_FALSE(s().IsCellLocked("高一", "1班", 1, 3, singleLocks));
    EXPECT_FALSE(s().IsCellLocked("高一", "1班", 1, 4, singleLocks));
    EXPECT_TRUE(s().IsCellLocked("高一", "1班", 9, 9, singleLocks)) << "a period the grade lacks";
    // Asking about a missing cell must not add it to the grid.
    EXPECT_FALSE(grid().Exists("高一_1班_9_9"));
}

// 高一 has 8 periods, 高二 7; A teaches 语文 in 高一1 and 高二1.
class ChainsAcrossGrades : public EngineFixture {
protected:
    void SetUp() override
    {
        school.week("高一", {8}, 4, 4)
            .week("高二", {7}, 4, 3)
            .teach("高一", "高一1", "语文", "A")
            .teach("高二", "高二1", "语文", "A")
            .teach("高二", "高二1", "数学", "B");
        start();
    }
    void fixAllBut(const QString &grade, const QString &cls, int periods, std::initializer_list<int> open)
    {
        for (int p = 1; p <= periods; ++p)
            if (std::find(open.begin(), open.end(), p) == open.end())
                put(cls, 1, p, "美术_Z_固定科目", grade);
    }
};

TEST_F(ChainsAcrossGrades, APeriodTheGradeLacksIsNoRoomForAHalf)
{
    fixAllBut("高二", "高二1", 7, {2, 3, 7});
    put("高二1", 1, 2, "语文_A_连堂课", "高二");
    put("高二1", 1, 3, "语文_A_连堂课", "高二");
    const QStringList before = day("高二1", 1, 7, "高二");
    QStringList chain{"高一1"};
    int depth = 0;
    bool success = false;
    // The chain starts in 高一 with 8 periods, but 高二 ends at 7, so its free period 7 has no partner
    // for the second half of a double. Counting with the caller's 8 would write a cell 8.
    s().RepairChain("高一", chain, "语文", "A", 1, 2, 8, true, depth, success);
    EXPECT_EQ(day("高二1", 1, 7, "高二"), before);
    EXPECT_FALSE(grid().Exists("高二_高二1_1_8"));
}

TEST_F(ChainsAcrossGrades, ADoubleMovesOnlyOntoCellsThatKeepOtherDoublesWhole)
{
    // Free period 5 would take A's first half and push B's first half to period 3.
    fixAllBut("高二", "高二1", 7, {2, 3, 5, 6, 7});
    put("高二1", 1, 2, "语文_A_连堂课", "高二");
    put("高二1", 1, 3, "语文_A_连堂课", "高二");
    put("高二1", 1, 6, "数学_B_连堂课", "高二");
    put("高二1", 1, 7, "数学_B_连堂课", "高二");
    s().SwapWithinDay("高二", "高二1", "语文", "A", 1, 2, 7, true);
    // A's double and B's double trade places as wholes, and period 5 stays free between them.
    EXPECT_EQ(day("高二1", 1, 7, "高二").mid(1),
              QStringList({"数学_B_连堂课", "数学_B_连堂课", "美术_Z_固定科目", "", "语文_A_连堂课", "语文_A_连堂课"}));
}
