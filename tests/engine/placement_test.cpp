#include "engine_fixture.h"

#include <QSet>

using namespace Module2;

// One class 1班 of 高一 on one day of 8 periods; 语文 taught by A (also in 2班), 数学 by B.
class LessonOnDay : public EngineFixture {
protected:
    void build(int morning, int afternoon, int evening = 0)
    {
        school.week("高一", {8}, morning, afternoon, evening)
            .subject("高一", "语文", 6, 1)
            .subject("高一", "数学", 6, 1)
            .teach("高一", "1班", "语文", "A")
            .teach("高一", "2班", "语文", "A")
            .teach("高一", "1班", "数学", "B")
            .teach("高一", "2班", "数学", "B")
            .teach("高一", "3班", "体育", "X");
        start();
    }
    // Fills every period of 1班 except the free ones with ordinary lessons of X.
    void leaveFree(std::initializer_list<int> free)
    {
        for (int p = 1; p <= 8; ++p)
            if (std::find(free.begin(), free.end(), p) == free.end())
                put("1班", 1, p, "体育_X_");
    }
    int remaining() { return s().GetRemainingPeriods("高一", "1班", "语文"); }
};

TEST_F(LessonOnDay, PairNeverCrossesTheEndOfTheMorningButMayRunIntoTheEvening)
{
    build(4, 2, 2);
    leaveFree({4, 5});
    EXPECT_TRUE(s().PlaceLessonOnDay("高一", "1班", "语文", "A", 1, 1, "连堂课"));
    EXPECT_EQ(cell("1班", 1, 4), "语文_A_连堂课");
    EXPECT_EQ(cell("1班", 1, 5), "语文_A_连堂课");
    EXPECT_EQ(remaining(), 4);

    put("1班", 1, 4, "体育_X_");
    put("1班", 1, 5, "体育_X_");
    put("1班", 1, 7, "");
    put("1班", 1, 6, "");
    EXPECT_TRUE(s().PlaceLessonOnDay("高一", "1班", "数学", "B", 1, 1, "连堂课"));
    EXPECT_EQ(day("1班", 1, 8).mid(5, 2), QStringList({"数学_B_连堂课", "数学_B_连堂课"}));
}

TEST_F(LessonOnDay, SeparatePeriodsWhenNoAdjacentPairIsOpen)
{
    school.blocked("高一", "1班", "语文", 1, 1, 6, 6);
    build(4, 4);
    leaveFree({3, 6});
    // Cells apart are two single lessons, never a double split in two; one open cell
    // takes no half of a double, which the caller would place again elsewhere.
    EXPECT_FALSE(s().PlaceLessonOnDay("高一", "1班", "语文", "A", 1, 1, "连堂课"));
    EXPECT_EQ(cell("1班", 1, 3), "");
    EXPECT_EQ(cell("1班", 1, 6), "");
    EXPECT_EQ(remaining(), 6);

    put("1班", 1, 3, "");
    EXPECT_TRUE(s().PlaceLessonOnDay("高一", "1班", "数学", "B", 1, 1, "连堂课"));
    EXPECT_EQ(cell("1班", 1, 3), "数学_B_");
    EXPECT_EQ(cell("1班", 1, 6), "数学_B_");
    EXPECT_EQ(s().GetRemainingPeriods("高一", "1班", "数学"), 4);
}

TEST_F(LessonOnDay, QuickRefusals)
{
    build(4, 4);
    leaveFree({2, 5});
    put("1班", 1, 7, "语文词_A_"); // a longer subject name is another subject
    EXPECT_EQ(s().FreePeriodsOfDay("高一", "1班", "语文", 1, 8), QList<int>({2, 5}));
    EXPECT_FALSE(s().PlaceLessonOnDay("高一", "1班", "语文", "A", 1, 2, "连堂课")); // no periods that day
    put("1班", 1, 5, "体育_X_");
    EXPECT_FALSE(s().PlaceLessonOnDay("高一", "1班", "语文", "A", 1, 1, "连堂课")); // one free period
    put("1班", 1, 8, "语文_A_");
    EXPECT_EQ(s().FreePeriodsOfDay("高一", "1班", "语文", 1, 8), QList<int>({0}));
    EXPECT_FALSE(s().PlaceLessonOnDay("高一", "1班", "语文", "A", 0, 1, ""));
    EXPECT_EQ(remaining(), 6);
}

TEST_F(LessonOnDay, SingleLessonGoesInWithAClashWhenTheTeacherIsBusyEverywhere)
{
    build(4, 4);
    leaveFree({2, 5});
    put("2班", 1, 2, "语文_A_");
    put("2班", 1, 5, "语文_A_");
    EXPECT_TRUE(s().PlaceLessonOnDay("高一", "1班", "语文", "A", 0, 1, ""));
    EXPECT_EQ(cell("1班", 1, 2), "语文_A_");
    EXPECT_EQ(remaining(), 5);
}

TEST_F(LessonOnDay, ExistingDoubleMovesToMakeRoomElseAChainStarts)
{
    build(4, 4);
    leaveFree({5, 6});
    put("1班", 1, 1, "数学_B_连堂课");
    put("1班", 1, 2, "数学_B_连堂课");
    put("2班", 1, 5, "语文_A_"); // A busy in the only free pair
    EXPECT_TRUE(s().PlaceLessonOnDay("高一", "1班", "语文", "A", 1, 1, "连堂课"));
    EXPECT_EQ(day("1班", 1, 6),
              QStringList({"语文_A_连堂课", "语文_A_连堂课", "体育_X_", "体育_X_", "数学_B_连堂课", "数学_B_连堂课"}));
    EXPECT_EQ(remaining(), 4);

    // B busy too: the pair is written without the teacher test and a chain moves A's
    // lesson in 2班 away from period 5.
    put("1班", 1, 5, "");
    put("1班", 1, 6, "");
    put("1班", 1, 1, "数学_B_连堂课");
    put("1班", 1, 2, "数学_B_连堂课");
    put("2班", 1, 6, "数学_B_");
    EXPECT_TRUE(s().PlaceLessonOnDay("高一", "1班", "语文", "A", 1, 1, "连堂课"));
    EXPECT_EQ(day("1班", 1, 6).mid(4), QStringList({"语文_A_连堂课", "语文_A_连堂课"}));
    EXPECT_EQ(remaining(), 2);
    EXPECT_EQ(cell("2班", 1, 5), "");
}

class SubjectLessons : public EngineFixture {
protected:
    void build(std::vector<int> week, int morning, int afternoon)
    {
        school.week("高一", week, morning, afternoon).subject("高一", "语文", 4, 2).subject("高一", "数学", 2, 0);
        for (const char *cls : {"1班", "2班", "3班"}) {
            school.teach("高一", cls, "语文", "A").teach("高一", cls, "数学", "B");
        }
        start();
    }
};

TEST_F(SubjectLessons, DoubleTurnsUseTwoPeriodsOfTheCount)
{
    build({8, 8, 8, 8, 8}, 4, 4);
    QStringList grades{"高一"}, classList{"1班"};
    int doubles = 2;
    s().PlaceSubjectLessons("语文", grades, classList, "A", 4, doubles, true);
    EXPECT_EQ(doubles, 0);
    EXPECT_EQ(s().GetRemainingPeriods("高一", "1班", "语文"), 0);
    int cells = 0;
    QSet<int> days;
    for (const auto &kv : grid())
        if (kv.second == "语文_A_连堂课") {
            ++cells;
            days.insert(kv.first.split('_')[2].toInt());
        }
    EXPECT_EQ(cells, 4);
    EXPECT_EQ(days.size(), 2);
}

TEST_F(SubjectLessons, StartDayIsTheFirstBestProductOfRoom)
{
    build({8, 8, 8, 8, 8}, 4, 4);
    const QStringList grades{"高一", "高一", "高一"}, classList{"1班", "2班", "3班"};
    EXPECT_EQ(s().ChooseStartDay(grades, classList, "数学", 0), 1); // all equal
    for (int p = 1; p <= 3; ++p)
        put("1班", 1, p, "体育_X_");
    put("2班", 3, 1, "体育_X_");
    put("3班", 5, 8, "体育_X_");
    EXPECT_EQ(s().ChooseStartDay(grades, classList, "数学", 0), 2); // days 2 and 4 tie
    for (int d = 1; d <= 5; ++d)
        put("3班", d, 2, "数学_B_");
    EXPECT_EQ(s().ChooseStartDay(grades, classList, "数学", 0), 1); // all scores 0
    EXPECT_FALSE(s().IsDayFeasible(grades, classList, "数学", 2, 0));
    EXPECT_TRUE(s().IsDayFeasible({"高一"}, {"1班"}, "数学", 2, 0));
}

// 25 classes with 9 free periods on day 1 and 10 on day 2: both products are far
// beyond 64 bits, and day 2's is the larger.
TEST_F(SubjectLessons, StartDayOfALargeGroupComparesTheProductsExactly)
{
    school.week("高一", {10, 10}, 5, 5).subject("高一", "数学", 2, 0);
    QStringList grades, classList;
    for (int c = 1; c <= 25; ++c) {
        grades << "高一";
        classList << QString("%1班").arg(c);
        school.teach("高一", classList.back(), "数学", "B");
    }
    start();
    for (const QString &cls : classList)
        put(cls, 1, 10, "体育_X_");
    EXPECT_EQ(s().ChooseStartDay(grades, classList, "数学", 0), 2);
    for (const QString &cls : classList) { // and the other way round
        put(cls, 1, 10, "");
        put(cls, 2, 10, "体育_X_");
    }
    EXPECT_EQ(s().ChooseStartDay(grades, classList, "数学", 0), 1);
}

TEST_F(SubjectLessons, GroupFollowsTheFirstClassOnItsDay)
{
    build({8, 8, 8, 8, 8}, 4, 4);
    for (int p = 1; p <= 8; ++p)
        if (p != 4)
            put("1班", 1, p, "体育_X_");
    QStringList grades{"高一", "高一", "高一"}, classList{"1班", "2班", "3班"};
    int doubles = 0;
    s().PlaceSubjectLessons("数学", grades, classList, "B", 1, doubles, true);
    // Day 1 scores 1·8·8, days 2..5 score 8·8·8: the turn goes to day 2 for all three.
    for (const char *cls : {"1班", "2班", "3班"}) {
        EXPECT_EQ(s().GetRemainingPeriods("高一", cls, "数学"), 1) << cls;
        EXPECT_TRUE(day(cls, 2, 8).contains("数学_B_")) << cls;
    }
}

TEST_F(SubjectLessons, UnplaceableDoubleIsForcedIntoTheFirstFreeCells)
{
    build({3, 3}, 2, 1);
    put("1班", 1, 1, "体育_X_");
    put("1班", 1, 2, "体育_X_");
    put("1班", 2, 2, "体育_X_");
    put("1班", 2, 3, "体育_X_");
    ASSERT_TRUE(s().DecrementRemaining("高一", "1班", "语文", 2)); // two periods left
    QStringList grades{"高一"}, classList{"1班"};
    int doubles = 1;
    s().PlaceSubjectLessons("语文", grades, classList, "A", 2, doubles, true);
    // Two days: two single lessons, not a double in halves.
    EXPECT_EQ(cell("1班", 1, 3), "语文_A_");
    EXPECT_EQ(cell("1班", 2, 1), "语文_A_");
    EXPECT_EQ(s().GetRemainingPeriods("高一", "1班", "语文"), 0);

    // Two free cells side by side make a double (day 2 already has 语文, so only the
    // last resort takes it).
    put("1班", 1, 3, "体育_X_");
    put("1班", 2, 2, "");
    put("1班", 2, 3, "");
    ASSERT_TRUE(s().DecrementRemaining("高一", "1班", "语文", -2));
    doubles = 1;
    s().PlaceSubjectLessons("语文", grades, classList, "A", 2, doubles, true);
    EXPECT_EQ(day("1班", 2, 3), QStringList({"语文_A_", "语文_A_连堂课", "语文_A_连堂课"}));
}

TEST_F(SubjectLessons, LastPassWrapsAfterTheSeventhDay)
{
    build({8, 8, 8, 8, 8}, 4, 4);
    for (int d = 1; d <= 5; ++d)
        put("1班", d, 1, d == 5 ? "" : "数学_B_");
    QStringList grades{"高一"}, classList{"1班"};
    int doubles = 0;
    s().PlaceSubjectLessons("数学", grades, classList, "B", 1, doubles, false);
    EXPECT_EQ(cell("1班", 5, 1), "数学_B_");
}

class FixedLessons : public EngineFixture {};

TEST_F(FixedLessons, SchoolWideRowsAndMissingTeachers)
{
    school.week("高一", {8, 8, 8, 8, 8}, 4, 4)
        .week("高二", {8, 8, 8, 8, 8}, 4, 4)
        .subject("高一", "班会", 1, 0)
        .subject("高二", "班会", 1, 0)
        .teach("高一", "1班", "班会", "A")
        .teach("高一", "2班", "语文", "B")
        .teach("高二", "1班", "班会", "C")
        .fixed("高一", "全校", 5, 8, "班会")
        .fixed("高二", "1班", 6, 1, "班会")
        .fixed("高二", "1班", 1, 1, "音乐");
    start();
    s().PlaceFixedSubjects();
    EXPECT_EQ(cell("1班", 5, 8), "班会_A_固定科目");
    EXPECT_EQ(cell("1班", 5, 8, "高二"), "班会_C_固定科目");
    EXPECT_EQ(cell("2班", 5, 8), ""); // no teacher: not written, but counted
    EXPECT_EQ(s().GetRemainingPeriods("高一", "2班", "班会"), 0);
    EXPECT_EQ(s().GetRemainingPeriods("高二", "1班", "班会"), -1);
    EXPECT_EQ(grid().KeyAt(grid().Count() - 1), "高二_1班_6_1"); // a day without lessons
    EXPECT_EQ(cell("1班", 1, 1, "高二"), "");                                   // no teacher of 音乐
}
