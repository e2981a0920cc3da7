/*
 * Pins down the date arithmetic and text forms used by the picker: month lengths, weekday
 * numbering, stored and displayed dates, and a number read off the front of a text. The checks
 * call plain functions with fixed dates, so no widget takes part.
 */
#include "controls/datepicker/calendar_rules.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace datepicker;

TEST(CalendarRules, DaysInMonthFollowsTheLeapYearRule)
{
    // The century years carry the rule: 1900 and 2100 divide by 100 but not by 400 and get 28
    // days, while 2000 gets 29.
    struct Case {
        int month, year, days;
    } cases[] = {{2, 2000, 29}, {2, 2016, 29}, {2, 1900, 28}, {2, 2015, 28}, {2, 2100, 28},
                 {1, 2015, 31}, {4, 2015, 30}, {9, 2015, 30}, {12, 2015, 31}, {11, 2015, 30}};
    for (const Case &c : cases)
        EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.year << "-" << c.month;
}

TEST(CalendarRules, WeekdayCountsFromTheGivenFirstDay)
{
    const QDate sunday(2014, 3, 9), monday(2014, 3, 10), saturday(2014, 3, 15);
    struct Case {
        QDate date;
        int first, expected;
    } cases[] = {{sunday, 2, 7}, {monday, 2, 1}, {sunday, 1, 1}, {monday, 1, 2},
                 {saturday, 7, 1}, {saturday, 1, 7}, {sunday, 7, 2}};
    // Days are numbered from Sunday as 1 to Saturday as 7, and the first day itself counts as 1.
    // Sunday counted from Monday (2) is therefore 7.
    for (const Case &c : cases)
        EXPECT_EQ(WeekdayFrom(c.date, c.first), c.expected) << c.date.toString().toStdString() << " from " << c.first;

    // Qt numbers Monday 1 to Sunday 7, so this turns Sunday into 1 and Monday into 2. The
    // arguments 0 and 9 lie outside 1 to 7 and fall back on this locale day.
    const int systemFirst = QLocale().firstDayOfWeek() % 7 + 1;
    EXPECT_EQ(WeekdayFrom(monday, 0), WeekdayFrom(monday, systemFirst));
    EXPECT_EQ(WeekdayFrom(monday, 9), WeekdayFrom(monday, systemFirst));
}

TEST(CalendarRules, StoredFormsReadBackAsTheSameDate)
{
    EXPECT_EQ(PaddedDateText(QDate(2014, 5, 7)), "2014-05-07");
    EXPECT_EQ(PickedDateText(2014, 5, 7), "2014-5-7");
    EXPECT_EQ(ParseStoredDate("2014-5-7"), QDate(2014, 5, 7));
    EXPECT_EQ(ParseStoredDate("2014-05-07"), QDate(2014, 5, 7));
    EXPECT_FALSE(ParseStoredDate("").isValid());
    EXPECT_FALSE(ParseStoredDate("2014-13-01").isValid());
}

TEST(CalendarRules, BoxTextAddsTwoSpacesAndTheWeekdayCharacter)
{
    EXPECT_EQ(BoxText(QDate(2014, 3, 10), false), "2014-03-10");
    EXPECT_EQ(BoxText(QDate(2014, 3, 10), true), "2014-03-10  星期一");
    EXPECT_EQ(BoxText(QDate(2014, 3, 9), true), "2014-03-09  星期日");
}

TEST(CalendarRules, LeadingNumberReadsTheDigitsAtTheStart)
{
    EXPECT_EQ(LeadingNumber("2014"), 2014);
    EXPECT_EQ(LeadingNumber(" 2014年"), 2014);
    EXPECT_EQ(LeadingNumber("年"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
}
