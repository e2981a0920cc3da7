#pragma once
// Date arithmetic and texts of the date picker, without widgets.

#include <QDate>
#include <QString>
#include <QStringList>

namespace datepicker {

// Weekday numbers here run 1 (Sunday) to 7 (Saturday), as the calendar's columns do.
int SundayBasedWeekday(const QDate &date);

// The weekday of date counted from firstDayOfWeek (1 Sunday first, 2 Monday first …
// 7 Saturday first; 0 or any other number the system's first day): 1 to 7.
int WeekdayFrom(const QDate &date, int firstDayOfWeek);

// 28 to 31; the leap-year rule of the Gregorian calendar.
int DaysInMonth(int month, int year);

// What the text box shows: "YYYY-MM-DD", with "  星期" and the weekday character
// ("一" … "日") when the weekday is wanted.
QString BoxText(const QDate &date, bool withWeekday);

// The stored forms of a date: "YYYY-MM-DD" when written by a host or the today label,
// "Y-M-D" without leading zeros when picked in the calendar.
QString PaddedDateText(const QDate &date);
QString PickedDateText(int year, int month, int day);
// Either stored form read back as a date (invalid when it is neither). Years before
// 1000 may have fewer than four digits, as a pick in such a year stores them.
QDate ParseStoredDate(const QString &text);

// A date as people type it: "2026-12-21", "2026/12/21", "2026.12.21", "20261221",
// "2026年12月21日", with or without leading zeros, or a month and day alone ("12-21",
// "12/21", "12.21", "12月21日") in `yearShown`. A weekday after the date is ignored.
// Invalid when the text is none of these or names no day of the calendar.
QDate ParseTypedDate(const QString &text, int yearShown);
// The message that names the forms ParseTypedDate takes.
QString TypedDateForms();

// The whole number at the start of a text, 0 when there is none.
int LeadingNumber(const QString &text);

// "一月" … "十二月".
const QStringList &MonthNames();
// "星期日" … "星期六", Sunday first.
const QStringList &FooterWeekdayNames();
// "周日" … "周六", Sunday first.
const QStringList &ColumnWeekdayNames();

// Years the calendar can show: the range of dates a value may hold.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

// Today's date; tests may fix it (an invalid date returns to the clock).
QDate Today();
void SetTodayForTests(const QDate &date);

} // namespace datepicker
