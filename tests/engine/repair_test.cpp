#include "engine_fixture.h"

using namespace Module2;

class Repair : public EngineFixture {
protected:
    void SetUp() override
    {
        school.week("高一", {8, 8, 8}, 4, 4)
            .subject("高一", "语文", 6, 0)
            .subject("高一", "数学", 6, 1)
            .subject("高一", "英语", 6, 0);
        for (const char *cls : {"1班", "2班"})
            school.teach("高一", cls, "语文", "A").teach("高一", cls, "数学", "B").teach("高一", cls, "英语", "C");
        school.teach("高一", "3班", "数学", "D");
        start();
    }
};

TEST_F(Repair, DoubleModeExchangesWithAMorningDoubleOfAnotherSubject)
{
    put("1班", 1, 5, "数学_B_连堂课");
    put("1班", 1, 6, "数学_B_连堂课");
    put("2班", 1, 5, "数学_B_连堂课");
    put("2班", 1, 6, "数学_B_连堂课");
    put("1班", 1, 1, "英语_C_连堂课");
    put("1班", 1, 2, "英语_C_连堂课");
    put("1班", 1, 3, "数学_D_连堂课"); // the clashing subject is never a partner
    put("1班", 1, 4, "数学_D_连堂课");
    EXPECT_TRUE(s().RepairDoubleClash({"高一", "高一"}, {"1班", "2班"}, "数学", "B", 1, 5, true));
    EXPECT_EQ(day("1班", 1, 6), QStringList({"数学_B_连堂课", "数学_B_连堂课", "数学_D_连堂课", "数学_D_连堂课",
                                            "英语_C_连堂课", "英语_C_连堂课"}));
    EXPECT_EQ(day("2班", 1, 6).mid(4), QStringList({"数学_B_连堂课", "数学_B_连堂课"}));
}

TEST_F(Repair, DoubleModeWithoutPartnerChangesNothing)
{
    put("1班", 1, 5, "数学_B_连堂课");
    put("1班", 1, 6, "数学_B_连堂课");
    put("1班", 1, 1, "英语_C_");
    const QStringList before = grid().Items();
    EXPECT_FALSE(s().RepairDoubleClash({"高一"}, {"1班"}, "数学", "B", 1, 5, true));
    EXPECT_EQ(grid().Items(), before);
}

TEST_F(Repair, SingleModeSameDayThenOtherDays)
{
    put("1班", 1, 1, "语文_A_");
    put("2班", 1, 1, "语文_A_");
    put("1班", 1, 3, "英语_C_固定科目"); // fixed: never a partner
    put("1班", 1, 4, "英语_C_");
    EXPECT_TRUE(s().RepairDoubleClash({"高一", "高一"}, {"1班", "2班"}, "语文", "A", 1, 1, false));
    EXPECT_EQ(cell("1班", 1, 1), "英语_C_");
    EXPECT_EQ(cell("1班", 1, 4), "语文_A_");

    // Nothing on the day: 语文 has no doubles, so another day's lesson is taken.
    prepare();
    put("1班", 1, 1, "语文_A_");
    put("2班", 1, 1, "语文_A_");
    put("1班", 2, 7, "英语_C_");
    EXPECT_TRUE(s().RepairDoubleClash({"高一", "高一"}, {"1班", "2班"}, "语文", "A", 1, 1, false));
    EXPECT_EQ(cell("1班", 1, 1), "英语_C_");
    EXPECT_EQ(cell("1班", 2, 7), "语文_A_");
}

TEST_F(Repair, SingleModeHalfDayForASubjectWithDoubles)
{
    put("1班", 1, 6, "数学_B_");
    put("2班", 1, 6, "数学_B_");
    put("1班", 1, 7, "英语_C_连堂课"); // distance 1: refused
    put("1班", 1, 8, "英语_C_连堂课"); // distance 2: exchanged
    put("1班", 2, 1, "英语_C_");       // another day: not looked at for a subject with doubles
    EXPECT_TRUE(s().RepairDoubleClash({"高一", "高一"}, {"1班", "2班"}, "数学", "B", 1, 6, false));
    EXPECT_EQ(cell("1班", 1, 6), "英语_C_连堂课");
    EXPECT_EQ(cell("1班", 1, 8), "数学_B_");
    EXPECT_EQ(cell("1班", 2, 1), "英语_C_");
}

TEST_F(Repair, SingleModeNeverPartsTheClashCellsOwnDouble)
{
    put("1班", 1, 3, "数学_B_连堂课");
    put("1班", 1, 4, "数学_B_连堂课");
    put("2班", 1, 3, "数学_B_");
    put("1班", 1, 2, "英语_C_"); // would part the double: refused
    put("1班", 1, 5, "英语_C_"); // two away, the other half between: the pair moves on by one
    EXPECT_TRUE(s().RepairDoubleClash({"高一", "高一"}, {"1班", "2班"}, "数学", "B", 1, 3, false));
    EXPECT_EQ(day("1班", 1, 5), QStringList({"", "英语_C_", "英语_C_", "数学_B_连堂课", "数学_B_连堂课"}));

    // Without that partner nothing on the day will do, and no other day is looked at.
    prepare();
    put("1班", 1, 3, "数学_B_连堂课");
    put("1班", 1, 4, "数学_B_连堂课");
    put("2班", 1, 3, "数学_B_");
    put("1班", 1, 2, "英语_C_");
    put("1班", 2, 1, "英语_C_");
    const QStringList before = day("1班", 1, 8) + day("1班", 2, 8);
    s().RepairDoubleClash({"高一"}, {"1班"}, "数学", "B", 1, 3, false);
    EXPECT_EQ(day("1班", 1, 8) + day("1班", 2, 8), before);
}
