#include "substitutes/proposals.h"

#include "candidate_text.h"

#include <gtest/gtest.h>

using namespace substitutes;
using candidate_text::subLists;
using candidate_text::swapLists;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Substitution rows on the given weekdays (all of 1班), with empty substitute columns.
GridRows substitutionRows(const std::vector<int> &weekdays)
{
    GridRows rows{leaveHeaders(LeaveMode::Substitute)};
    for (size_t i = 0; i < weekdays.size(); ++i)
        rows.push_back({QString::number(i + 1), "高一", "1班", QString::number(weekdays[i]), "1", "张三", "语文",
                        "2014/3/10", "", "", "", ""});
    return rows;
}

QStringList column(const GridRows &rows, int col)
{
    QStringList out;
    for (size_t r = 1; r < rows.size(); ++r)
        out << rows[r][col];
    return out;
}

} // namespace

TEST(AutoSubstitute, DailyLoadLimitOfTheCommonSubstitute)
{
    // Two Monday lessons and a Tuesday one: 2 + 1 + 1 on Monday and 3 + 1 on Tuesday
    // are within the limit; 3 lessons on Monday are not.
    GridRows rows = substitutionRows({1, 1, 2});
    EXPECT_EQ(autoSubstitute(rows, subLists({"甲-1班-数学-2", "甲-1班-数学-2", "甲-2班-英语-3"})),
              SubstituteOutcome::CommonSubstitute);
    EXPECT_EQ(column(rows, 8), (QStringList{"甲", "甲", "甲"}));
    EXPECT_EQ(column(rows, 9), (QStringList{"1班", "1班", "2班"}));
    EXPECT_EQ(column(rows, 10), (QStringList{"数学", "数学", "数学"})); // the first row's subject
    EXPECT_EQ(column(rows, 11), (QStringList{"2", "2", "3"}));

    rows = substitutionRows({1, 1, 2});
    EXPECT_EQ(autoSubstitute(rows, subLists({"甲-1班-数学-3", "甲-1班-数学-3", "甲-2班-英语-0"})),
              SubstituteOutcome::FirstCandidates);
}

TEST(AutoSubstitute, TheFirstTeacherOfTheFirstListWhoIsInEveryListWins)
{
    // 甲 is missing from the second list ("甲乙" is another teacher); 乙 qualifies.
    GridRows rows = substitutionRows({1, 2});
    ASSERT_EQ(autoSubstitute(rows, subLists({"甲-1班-数学-0|乙-1班-英语-1", "甲乙-1班-体育-0|乙-3班-英语-2"})),
              SubstituteOutcome::CommonSubstitute);
    EXPECT_EQ(rows[1].mid(8), (QStringList{"乙", "1班", "英语", "1"}));
    EXPECT_EQ(rows[2].mid(8), (QStringList{"乙", "3班", "英语", "2"}));
}

TEST(AutoSubstitute, FallbackTakesEachRowsFirstCandidateAndKeepsRowsWithout)
{
    GridRows rows = substitutionRows({1, 2, 3});
    rows[2][8] = "旧";
    EXPECT_EQ(autoSubstitute(rows, subLists({"甲-1班-数学-5", "", "丙-2班-英语-1|丁-1班-数学-0"})),
              SubstituteOutcome::FirstCandidates);
    EXPECT_EQ(column(rows, 8), (QStringList{"甲", "旧", "丙"}));
    EXPECT_EQ(rows[3].mid(9), (QStringList{"2班", "英语", "1"}));
}

namespace {

struct SwapRow {
    QString cls;
    int weekday;
    QString status;
    QString date;
};

GridRows swapRows(const std::vector<SwapRow> &lessons)
{
    GridRows rows{leaveHeaders(LeaveMode::Swap)};
    for (size_t i = 0; i < lessons.size(); ++i)
        rows.push_back({QString::number(i + 1), "高一", lessons[i].cls, QString::number(lessons[i].weekday), "1", "张三",
                        "语文", lessons[i].status, lessons[i].date, "", "", "", "", ""});
    return rows;
}

const SchoolDaysOf fiveDays = [](const QString &) { return 5; };

QStringList proposal(const GridRows &rows, int r) { return rows[size_t(r)].mid(9); }

} // namespace

TEST(AutoSwap, NewDatesFallAfterTheEndOfTheLeave)
{
    struct Case {
        const char *name;
        QDate end;
        QString list;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        // Ends on Wednesday: the strict pass takes Friday, not Monday.
        {"later in the week", QDate(2014, 3, 12), "乙-英语-1-3|甲-数学-5-2", {"甲", "数学", "5", "2", "2014/3/14"}},
        // Only Monday on offer: the relaxed pass takes it, in the next week.
        {"next week", QDate(2014, 3, 12), "乙-英语-1-3", {"乙", "英语", "1", "3", "2014/3/17"}},
        // Ends on the last school day: every weekday qualifies, dates in the next week.
        {"after friday", QDate(2014, 3, 14), "乙-英语-2-3", {"乙", "英语", "2", "3", "2014/3/18"}},
        {"friday after friday", QDate(2014, 3, 14), "甲-数学-5-2", {"甲", "数学", "5", "2", "2014/3/21"}},
        // Ends on Saturday of a five-day week: the bound stays 6, the relaxed pass serves.
        {"saturday", QDate(2014, 3, 15), "甲-数学-5-2", {"甲", "数学", "5", "2", "2014/3/21"}},
    };
    for (const Case &c : cases) {
        GridRows rows = swapRows({{"1班", 3, "", "2014/3/12"}});
        autoSwap(rows, swapLists({c.list}), c.end, fiveDays);
        EXPECT_EQ(proposal(rows, 1), c.expected) << c.name;
    }
}

TEST(AutoSwap, DoubleLessonsMoveTogetherAndFirst)
{
    // Rows 2 and 3 are a double lesson on Monday; row 1 a single lesson on Monday of 2班.
    GridRows rows = swapRows(
        {{"2班", 1, "", "2014/3/10"}, {"1班", 1, "连堂课", "2014/3/10"}, {"1班", 1, "连堂课", "2014/3/10"}});
    const QStringList lists{"丙-物理-4-1|丙-物理-4-3", "甲-数学-4-1|甲-数学-4-2", "甲-数学-4-2|乙-英语-5-1"};
    autoSwap(rows, swapLists(lists), QDate(2014, 3, 10), fiveDays);
    EXPECT_EQ(proposal(rows, 2), (QStringList{"甲", "数学", "4", "1", "2014/3/13"}));
    EXPECT_EQ(proposal(rows, 3), (QStringList{"甲", "数学", "4", "2", "2014/3/13"}));
    // Thursday period 1 is the double lesson's now: 张三 cannot be in 2班 then too.
    EXPECT_EQ(proposal(rows, 1), (QStringList{"丙", "物理", "4", "3", "2014/3/13"}));
}

TEST(AutoSwap, ADoubleLessonWhoseLastEntryFitsFirstIsServedRowByRow)
{
    GridRows rows = swapRows({{"1班", 1, "连堂课", "2014/3/10"}, {"1班", 1, "连堂课", "2014/3/10"}});
    autoSwap(rows, swapLists({"甲-数学-1-3|乙-英语-4-1", "丙-物理-5-2"}), QDate(2014, 3, 10), fiveDays);
    EXPECT_EQ(proposal(rows, 1), (QStringList{"乙", "英语", "4", "1", "2014/3/13"}));
    EXPECT_EQ(proposal(rows, 2), (QStringList{"丙", "物理", "5", "2", "2014/3/14"}));
}

TEST(AutoSwap, SingleLessonsTakeOnlyTheLastOfATeachersRunAndNeverShareAWeekday)
{
    // Monday and Tuesday of 1班 in a week block that reaches Friday: once the Monday
    // row goes to Thursday, the Tuesday row cannot go there too.
    GridRows rows = swapRows(
        {{"1班", 1, "", "2014/3/10"}, {"1班", 2, "", "2014/3/11"}, {"2班", 5, "", "2014/3/14"}});
    const QStringList lists{"甲-数学-4-1|甲-数学-4-2", "乙-英语-4-3|丙-物理-5-1", ""};
    autoSwap(rows, swapLists(lists), QDate(2014, 3, 11), fiveDays);
    EXPECT_EQ(proposal(rows, 1), (QStringList{"甲", "数学", "4", "2", "2014/3/13"}));
    EXPECT_EQ(proposal(rows, 2), (QStringList{"丙", "物理", "5", "1", "2014/3/14"}));
    EXPECT_EQ(proposal(rows, 3), (QStringList{"", "", "", "", ""}));
}

TEST(AutoSwap, EveryRowIsDatedOnItsOwnPartnersWeekday)
{
    // 李四's double lesson on Monday 2-3; 钱七's two lessons lie on different days, so
    // they cannot move as one pair: each row is served alone and dated from its own day.
    const std::vector<QStringList> listsOfCases = {
        {"钱七-英语-2-1|钱七-英语-4-2", "钱七-英语-4-2"},
        {"钱七-英语-2-1|钱七-英语-2-4", "钱七-英语-2-4"},
        {"钱七-英语-2-1|钱七-英语-4-2", "钱七-英语-2-1|钱七-英语-4-2"},
    };
    for (const QStringList &lists : listsOfCases) {
        GridRows rows = swapRows({{"1班", 1, "连堂课", "2014/3/10"}, {"1班", 1, "连堂课", "2014/3/10"}});
        rows[1][col::Teacher] = rows[2][col::Teacher] = "李四";
        rows[1][col::Period] = "2";
        rows[2][col::Period] = "3";
        autoSwap(rows, swapLists(lists), QDate(2014, 3, 10), fiveDays);
        ASSERT_FALSE(rows[1][col::Partner].isEmpty()) << lists.join(" / ").toStdString();
        for (int r = 1; r <= 2; ++r) {
            if (rows[size_t(r)][col::Partner].isEmpty())
                continue;
            const QDate newDate = parseGridDate(rows[size_t(r)][col::NewDate]);
            EXPECT_EQ(newDate.dayOfWeek(), rows[size_t(r)][col::PartnerWeekday].toInt())
                << lists.join(" / ").toStdString() << " row " << r;
        }
        // Never both halves onto one partner lesson.
        EXPECT_NE(proposal(rows, 1).mid(2, 2), proposal(rows, 2).mid(2, 2));
    }
}

TEST(AutoSwap, NobodyGetsTwoLessonsAtOneTime)
{
    // Two weeks of leave: 1班 on 3/10 and 2班 on 3/17, both offered a Thursday period 2
    // lesson, which becomes 张三's on 3/20 either way: only the first row may take it.
    GridRows rows = swapRows({{"1班", 1, "", "2014/3/10"}, {"2班", 1, "", "2014/3/17"}});
    autoSwap(rows, swapLists({"甲-数学-4-2", "乙-英语-4-2|乙-英语-5-3"}), QDate(2014, 3, 18), fiveDays);
    EXPECT_EQ(proposal(rows, 1), (QStringList{"甲", "数学", "4", "2", "2014/3/20"}));
    EXPECT_EQ(proposal(rows, 2), (QStringList{"乙", "英语", "5", "3", "2014/3/21"}));

    // A partner already proposed for the same date and period in an earlier press.
    rows = swapRows({{"1班", 1, "", "2014/3/10"}, {"2班", 1, "", "2014/3/10"}});
    rows[1][col::Partner] = "甲";
    rows[1][col::PartnerWeekday] = "5";
    rows[1][col::PartnerPeriod] = "1";
    autoSwap(rows, swapLists({"", "甲-数学-4-2"}), QDate(2014, 3, 12), fiveDays);
    EXPECT_EQ(proposal(rows, 2), (QStringList{"", "", "", "", ""}));
}

TEST(FindGridSlot, BlocksRunFromTheWeeksFirstRowToTheLastSchoolDay)
{
    GridRows rows = swapRows({{"1班", 1, "", ""}, {"1班", 2, "", ""}, {"1班", 5, "", ""}, {"1班", 1, "", ""},
                              {"1班", 2, "", ""}});
    rows[1][11] = "4";
    rows[4][11] = "3";
    EXPECT_TRUE(FindGridSlot(rows, 2, 5, "1班", 4));
    EXPECT_FALSE(FindGridSlot(rows, 2, 5, "2班", 4));
    EXPECT_FALSE(FindGridSlot(rows, 2, 5, "1班", 3));
    // The second week has no Friday row: nothing is examined.
    EXPECT_FALSE(FindGridSlot(rows, 5, 5, "1班", 3));
}

TEST(HandPicks, PickedRecordsAreSpreadOverTheirColumns)
{
    // Names holding "-", blanks and date-like text stay whole: each field is one column.
    QStringList sub = substitutionRows({1})[1];
    pickSubstitute(sub, {"Jean-Luc 2", "1-2", "2026-01-05", 3});
    EXPECT_EQ(sub.mid(8), (QStringList{"Jean-Luc 2", "1-2", "2026-01-05", "3"}));

    struct Case {
        QDate end;
        int weekday;
        QString newDate;
    };
    for (const Case &c : std::vector<Case>{{QDate(2014, 3, 12), 5, "2014-3-14"},
                                           {QDate(2014, 3, 12), 3, "2014-3-19"},
                                           {QDate(2014, 3, 12), 1, "2014-3-17"},
                                           {QDate(2014, 3, 16), 1, "2014-3-17"}}) {
        QStringList row = swapRows({{"1班", 1, "", "2014/3/10"}})[1];
        pickSwapPartner(row, {"乙-1", "英-语", c.weekday, 1}, c.end);
        EXPECT_EQ(row.mid(9, 4), (QStringList{"乙-1", "英-语", QString::number(c.weekday), "1"}));
        EXPECT_EQ(row[13], c.newDate) << c.weekday;
    }
}
